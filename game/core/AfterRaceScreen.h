#pragma once
#include <cstdint>

namespace quorvex {

/// The screens that may follow a race, in the order the after-race step offers them
/// (GameManager::OnRaceFinished, GameManager::OnRewardScreenClosed).
enum class AfterRaceScreen : std::int32_t {
    /// The tutorial is over: back to the main menu (no result screen, no map progress).
    Menu = 0,
    /// The bonus-level result.
    BonusResult = 1,
    /// The gift box as a reward, not doubled.
    GiftBox = 2,
    /// The chest room (three keys held).
    ChestRoom = 3,
    /// The level-reward bar.
    LevelReward = 4,
    /// The result screen.
    Result = 5,
};

}  // namespace quorvex
