#pragma once
#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"

namespace quorvex {

/// What an opponent should do inside one hint volume (a trigger on layer 15 placed by the level
/// designer, piece Prefabs/Pieces/OpponentHint). Pure data: the brain (AIPlayerNew) reads it when
/// the racer's trigger body enters the volume. Every flag is designer-set; all false is a plain
/// "jump as soon as possible".
class TriggerInfo : public qv::Component {
    QV_COMPONENT(TriggerInfo)
  public:
    /// A shortcut that a weaker opponent may skip.
    bool isOptional = false;
    /// Jump after a normal reaction delay instead of at once.
    bool isDelayedJump = false;
    /// A climbing section: keep tapping while inside the volume.
    bool isClimbingUp = false;
    /// Climb with no delay between taps.
    bool isPerfectClimbingUp = false;
    /// The best line: taken with a hardness-dependent chance.
    bool isBestWay = false;
    /// A double jump is needed.
    bool isDoubleJump = false;
    /// The first jump of the double jump comes almost at once (0..0.05 s).
    bool suddenFirstJumpWhenDoubleJump = false;
    /// A swing: jump off after a reaction delay, at most once per 10 s for the same volume.
    bool isSwing = false;

    /// Designer fields for templates (the names above).
    static void DescribeFields(qv::FieldTableBuilder<TriggerInfo>& b);
};

}  // namespace quorvex
