#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/racer/IStopControl.h"

namespace quorvex {

class PlayerController;
class Swing;

/// The racer's swing controller (on the racer's root beside PlayerController). Hangs the racer on
/// a swing's hang point — the racer's object becomes a child of `Swing::SwingPoint` and moves with
/// it — and takes it off again on a tap (JumpManager then throws it with GetExitForce()).
///
/// While the racer hangs, every physics step puts it back exactly on the hang point at rest, so
/// that contacts cannot make it drift from the seat.
class SwingControl : public qv::Component, public IStopControl {
    QV_COMPONENT(SwingControl)
  public:
    /// The racer (found on the same object at creation).
    qv::Ref<PlayerController> control;
    /// Copies of the held swing's exitForce and exitGravity.
    glm::vec3 exitForce{0.0f};
    float exitGravity = 0.0f;
    /// The swing held; null when not on a swing.
    qv::Ref<Swing> CurSwing;

    /// Finds the racer on the same object.
    void Awake() override;
    /// Keeps a hanging racer on its hang point (see the class comment).
    void FixedUpdate() override;

    /// Attach (the trigger handler calls it, after Swing::StartSwing, on every physics step the
    /// racer is inside the swing's volume while not OnSwing). Refused, with nothing changed, when
    /// `swing` is null or has no hang point, `canInteraction` is off or the swing is the racer's
    /// `lastPlatform`. On success: the exit values copied; an applied area force removed; velocity
    /// 0; state OnSwing; "OnAir" false; the extra jump available again; "OnSwing" true;
    /// `lastPlatform` = the swing; the visual depth offset reduced; `CurSwing` = the swing; the
    /// hang point's local x mirrored when it lies on the exit side; the racer made a child of the
    /// hang point at local position and rotation zero (its world scale kept). Returns true when the
    /// racer attached.
    bool StartSwing(Swing* swing);
    /// Let go (a tap; JumpManager follows with SwingJump(GetExitForce())): the racer goes back under
    /// the parent it had before attaching, world pose kept; routines stopped; visual depth offset
    /// restored; z = 0; world rotation back to none; "OnSwing" false; state OnAir; forward drive
    /// suspended with the swing's `exitGravity` until landing; `CurSwing` cleared. Does nothing
    /// unless the racer is OnSwing.
    void ExitSwing();
    /// The held swing's exit impulse (N·s), as copied when the racer attached.
    glm::vec3 GetExitForce() const { return exitForce; }
    /// The racer's reset: routines stopped, the racer's world rotation set to none and `CurSwing`
    /// cleared. The reset itself puts the racer back under its own parent. Safe when idle.
    void StopControl() override;

  private:
    qv::Ref<qv::GameObject> homeParent;  // where the racer lived before it was hung on the swing
    bool homeIsRoot = true;
};

}  // namespace quorvex
