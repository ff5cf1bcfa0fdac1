#pragma once
#include <glm/vec3.hpp>

#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"

namespace quorvex {

/// A solid platform that sets the direction and speed of the racers riding on it — and, as the
/// riding surface of a ramp (`IsRamp`), their jump power. The racer's bike contact handler
/// (CollisionManager) applies the factors when the contact begins and divides them out when it
/// ends, so riding over a flip platform leaves the racer's factors as they were. The state machine
/// treats it as ground, never as a wall.
///
/// Template piece: assets/Prefabs/Pieces/FlipPlatform.json; the ramp's surface in
/// assets/Prefabs/Pieces/Ramp.json (docs/racer-triggers.md).
class FlipPlatform : public qv::Component {
    QV_COMPONENT(FlipPlatform)
  public:
    /// Speed factor while in contact. 0 is refused by the contact handler (it could never be divided
    /// out again).
    float speedMultiplier = 2.0f;
    /// Direction forced on the racer.
    glm::vec3 MoveDirection{1.0f, 0.0f, 0.0f};
    /// The platform is the riding surface of a ramp.
    bool IsRamp = false;
    /// Jump factor while in contact (ramp platforms only).
    float jumpMultiplier = 1.0f;

    /// Designer fields, under the names above.
    static void DescribeFields(qv::FieldTableBuilder<FlipPlatform>& b);

    /// `speedMultiplier`.
    float GetSpeedMultipler() const { return speedMultiplier; }
    /// `jumpMultiplier`.
    float GetJumpPower() const { return jumpMultiplier; }
};

}  // namespace quorvex
