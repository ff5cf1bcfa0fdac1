#pragma once
#include <glm/vec3.hpp>

#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"

namespace quorvex {

class PlayerController;

/// A slow zone: a trigger volume that forces a direction on the racer and puts its speed and jump
/// factors on it (PlayerController::ApplyAreaForce: applied once, no jump in the air, 1.1 s jump
/// lock after a jump, optional hand-over-hand animation). The racer's trigger handler calls
/// ApplyAreaForce on entering and on every physics step inside. Leaving the volume does not remove
/// the factors: they stay until the racer lands outside any force area (or another rule removes
/// them, see PlayerController::ResetAreaForce).
///
/// Template piece: assets/Prefabs/Pieces/ForceArea.json (docs/racer-triggers.md).
class ForceArea : public qv::Component {
    QV_COMPONENT(ForceArea)
  public:
    /// Passed unchanged to the racer as `wallDirectionUpdate`: under this area the racer still turns
    /// round at the foot of a wall, and loses the area when it meets a wall within 0.2 s of a jump.
    bool disableWallDirection = false;
    /// Play the hand-over-hand animation ("RunType" 1, "CaHan" every 3 s).
    bool IsShowForceAnima = false;
    /// Speed factor inside.
    float speedMultiplier = 0.3f;
    /// Jump factor inside.
    float jumpMultiplier = 0.7f;
    /// Direction forced on the racer.
    glm::vec3 MoveDirection{1.0f, 0.0f, 0.0f};

    /// Designer fields, under the names above.
    static void DescribeFields(qv::FieldTableBuilder<ForceArea>& b);

    /// The racer takes `MoveDirection` if it moves otherwise, then gets this area's factors
    /// (ignored by the racer while an area force is already applied, so calling it every step is
    /// safe). An unusable area (see IsUsable) does nothing.
    void ApplyAreaForce(PlayerController& player) const;
    /// False, with one warning per area, when `speedMultiplier` is not above 0 or a factor is not
    /// finite: such an area is refused (racers pass through it untouched) rather than stopping a
    /// racer for good.
    bool IsUsable() const;

  private:
    mutable bool reportedFactor = false;
};

}  // namespace quorvex
