#pragma once
#include <glm/vec3.hpp>

#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"

namespace quorvex {

/// A marker on a trigger volume or on a piece of ground: every racer touching it must move in
/// `MoveDirection`. The racer's trigger handler applies it on entering and on every physics step
/// inside (unless the racer rides a zipline), and the state machine does not turn a racer round at
/// the foot of a wall when the floor carries one.
///
/// Template piece: assets/Prefabs/Pieces/DirectionMarker.json (docs/racer-triggers.md).
class DirectionCheck : public qv::Component {
    QV_COMPONENT(DirectionCheck)
  public:
    /// The direction forced on racers, set in the level; normally (±1, 0, 0). Keep it a unit vector:
    /// it becomes the racer's move direction as it is.
    glm::vec3 MoveDirection{1.0f, 0.0f, 0.0f};

    /// Designer fields ("MoveDirection").
    static void DescribeFields(qv::FieldTableBuilder<DirectionCheck>& b);

    /// True when two move directions count as the same. Directions are authored numbers and copied
    /// about, so the test allows a difference of length up to 1e-5 (float noise); anything larger is
    /// a different direction.
    static bool SameDirection(const glm::vec3& a, const glm::vec3& b);
};

}  // namespace quorvex
