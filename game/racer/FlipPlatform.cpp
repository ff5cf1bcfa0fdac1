/*
 * Binds the platform's tuning values to designer field names, which are separate strings, so
 * renaming a member leaves them unchanged.
 */
#include "game/racer/FlipPlatform.h"

namespace quorvex {

void FlipPlatform::DescribeFields(qv::FieldTableBuilder<FlipPlatform>& b) {
    b.Name("FlipPlatform")
        .Field("speedMultiplier", &FlipPlatform::speedMultiplier)
        .Field("MoveDirection", &FlipPlatform::MoveDirection)
        .Field("IsRamp", &FlipPlatform::IsRamp)
        .Field("jumpMultiplier", &FlipPlatform::jumpMultiplier);
}

}  // namespace quorvex
