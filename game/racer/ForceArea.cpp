/*
 * Exposes the zone's tuning values as designer fields and hands them to a touching racer, the
 * direction before the factors.
 */
#include "game/racer/ForceArea.h"

#include "game/racer/DirectionCheck.h"
#include "game/racer/PlayerController.h"

namespace quorvex {

void ForceArea::DescribeFields(qv::FieldTableBuilder<ForceArea>& b) {
    b.Name("ForceArea")
        .Field("disableWallDirection", &ForceArea::disableWallDirection)
        .Field("IsShowForceAnima", &ForceArea::IsShowForceAnima)
        .Field("speedMultiplier", &ForceArea::speedMultiplier)
        .Field("jumpMultiplier", &ForceArea::jumpMultiplier)
        .Field("MoveDirection", &ForceArea::MoveDirection);
}

void ForceArea::ApplyAreaForce(PlayerController& player) const {
    // Repeated calls skip the setter while the racer already moves this way; a difference of 1e-5
    // or more writes it again.
    if (!DirectionCheck::SameDirection(player.GetMoveDirection(), MoveDirection))
        player.SetMoveDirection(MoveDirection);
    player.ApplyAreaForce(speedMultiplier, jumpMultiplier, disableWallDirection, IsShowForceAnima);
}

}  // namespace quorvex
