/*
 * Gives a new entry usable laps before the first pass measures it.
 */
#include "game/opponents/RankData.h"

#include "game/racer/PlayerController.h"

namespace quorvex {

RankData::RankData(PlayerController* player)
    : playerMotor(player), lapCount(player ? player->GetLapCount() : 0) {}

}  // namespace quorvex
