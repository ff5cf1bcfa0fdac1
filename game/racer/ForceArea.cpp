#include "game/racer/ForceArea.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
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

bool ForceArea::IsUsable() const {
    // A racer slowed by a factor of 0 would stand in the area for good: its factors only come off
    // when it lands outside an area, and it never gets there.
    if (speedMultiplier > 0.0f && std::isfinite(speedMultiplier) && std::isfinite(jumpMultiplier))
        return true;
    if (!reportedFactor) {
        reportedFactor = true;
        qv::Log::Warning("ForceArea '" + GetGameObject().Path() + "': speedMultiplier " +
                         std::to_string(speedMultiplier) + ", jumpMultiplier " +
                         std::to_string(jumpMultiplier) +
                         ": the speed factor must be above 0 and both finite; racers pass through unslowed");
    }
    return false;
}

void ForceArea::ApplyAreaForce(PlayerController& player) const {
    if (!IsUsable())
        return;
    if (!DirectionCheck::SameDirection(player.GetMoveDirection(), MoveDirection))
        player.SetMoveDirection(MoveDirection);
    player.ApplyAreaForce(speedMultiplier, jumpMultiplier, disableWallDirection, IsShowForceAnima);
}

}  // namespace quorvex
