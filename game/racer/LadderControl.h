#pragma once
#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace quorvex {

class LadderPlatform;
class PlayerController;

/// The racer's ladder controller (on the racer's root beside PlayerController). Attaches the racer
/// below a ladder's line and lets go of it; while the racer is OnLadder, PlayerController's physics
/// step drives it along the ladder direction at `moveSpeed` × its speed multiplier, without
/// gravity. It runs no routines of its own, so the racer's reset has nothing to stop here (the
/// reset puts the speed multiplier back to 1 itself).
class LadderControl : public qv::Component {
    QV_COMPONENT(LadderControl)
  public:
    /// The racer (found on the same object at creation).
    qv::Ref<PlayerController> control;
    /// Speed factor of the ladder being ridden, divided out again on leaving.
    float multiplier = 1.0f;
    /// Distance of the racer's feet from the ladder line while hanging (designer-set on the racer
    /// template).
    float offSet = 2.5f;

    /// "offSet".
    static void DescribeFields(qv::FieldTableBuilder<LadderControl>& b);

    /// Finds the racer on the same object.
    void Awake() override;

    /// Attach (the trigger handler calls it on every physics step the racer's volume overlaps the
    /// ladder's while the racer is not OnLadder). Refused, with nothing changed, when `ladder` is
    /// null, the racer's `canInteraction` is off, the ladder is the racer's `lastPlatform`, the
    /// racer is above the line or less than 1.5 from it, or the ladder is broken (no line, factor
    /// not > 0). On success: velocity 0, speed multiplier × the ladder's factor, state OnLadder,
    /// move direction = the ladder direction, facing updated, "OnLadder" true, `lastPlatform` =
    /// the ladder, an applied area force removed, and the racer put exactly `offSet` from the line
    /// on the side it came from (z = 0). Returns true when the racer attached.
    bool StartLadder(LadderPlatform* ladder);
    /// Let go (a tap, or the ladder's exit volume): state OnAir, "OnLadder" false, the ladder's
    /// factor divided out, "isJumped" true, "Jump Start" from its middle. No impulse: the racer
    /// keeps the velocity it had. Does nothing unless the racer is OnLadder.
    void ExitLadder();
};

}  // namespace quorvex
