#pragma once
#include <glm/vec3.hpp>

#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"

namespace quorvex {

/// Base of every track object that a racer rides on or attaches to (ladder, pole, rope, swing,
/// zipline, ramp, trampoline, slide platform). The racer remembers the last one it attached to
/// (PlayerController::lastPlatform) and is not attached to the same one again until that is
/// cleared (landing, wall contact, leaving a ramp).
///
/// Deriving: declare QV_COMPONENT with the derived type's name and a DescribeFields of your own that starts with
/// `PlatformBase::DescribeBaseFields(b);` — a derived type without its own DescribeFields gets no
/// fields at all from templates.
class PlatformBase : public qv::Component {
    QV_COMPONENT(PlatformBase)
  public:
    /// After this obstacle the racer's forward drive is suspended until it lands (trampoline, pole,
    /// rope); on a ramp, a tap does nothing.
    bool disabledXVelocity = false;
    /// The racer's move direction after leaving (pole, rope, swing); normally (±1, 0, 0).
    glm::vec3 exitDirection{1.0f, 0.0f, 0.0f};

    /// The move direction a racer takes when it leaves this obstacle.
    glm::vec3 GetExitDirection() const { return exitDirection; }

    /// Adds "disabledXVelocity" and "exitDirection" to a derived type's field table.
    template <class T>
    static void DescribeBaseFields(qv::FieldTableBuilder<T>& b) {
        b.Field("disabledXVelocity", &PlatformBase::disabledXVelocity)
            .Field("exitDirection", &PlatformBase::exitDirection);
    }
    /// Field table of the base itself (templates may place a bare PlatformBase as a marker).
    static void DescribeFields(qv::FieldTableBuilder<PlatformBase>& b) {
        b.Name("PlatformBase");
        DescribeBaseFields(b);
    }
};

}  // namespace quorvex
