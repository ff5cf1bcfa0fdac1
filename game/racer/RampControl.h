#pragma once
#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/racer/IStopControl.h"

namespace quorvex {

class PlayerController;

/// The racer's ramp controller, on the racer's root beside PlayerController. The state OnRamp
/// itself is entered by the trigger handler when the racer's trigger volume enters a ramp volume;
/// this controller switches the ramp look on when the racer touches the ramp's riding surface and
/// brings the racer back to free flight when it leaves the volume.
class RampControl : public qv::Component, public IStopControl {
    QV_COMPONENT(RampControl)
  public:
    /// The racer (found on the same object at creation).
    qv::Ref<PlayerController> control;

    /// No designer fields.
    static void DescribeFields(qv::FieldTableBuilder<RampControl>& b);

    /// Finds the racer on the same object.
    void Awake() override;

    /// The racer's bike touched a ramp's riding surface. Only in OnRamp (otherwise nothing):
    /// animator "OnRamp" = true and "OnGround", "OnAir", "OnWall", "isJumped" = false; ramp smoke on.
    void StartRamp();
    /// The racer's trigger volume left the ramp volume. Only in OnRamp (otherwise nothing): routines
    /// stopped, "OnRamp" = false, state OnAir, ramp smoke off. The caller switches the bike collider
    /// back on and clears `lastPlatform`.
    void ExitRamp();
    /// Stops the controller's routines (the racer's full reset calls it). Safe when idle.
    void StopControl() override;
};

}  // namespace quorvex
