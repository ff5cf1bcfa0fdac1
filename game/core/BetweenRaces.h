#pragma once
#include <vector>

#include "engine/core/Routine.h"
#include "game/core/AfterRaceScreen.h"
#include "game/shared/GameDefine.h"
#include "game/shared/UserActionOnFinish.h"

namespace quorvex {

class GameManager;

/// The flow between two races, one part of GameManager: the after-race step (which screens follow
/// a race, the season's outcome), the reward-screen and daily-bonus decisions, and the player's
/// choice on the result screen. GameManager's operations of the same names forward here.
///
/// The after-race step is the one place where a race's result reaches the season: the screen
/// manager calls OnRaceFinished when GameFinishedEvent arrives and OnRewardScreenClosed whenever a
/// reward screen closes; a run without screens calls ApplyRaceResult, which does the same at once.
/// The reward decisions read the stage that was just played, so the season moves only when the
/// step answers BonusResult or Result.
///
/// Lives inside its GameManager; its routines run on the manager's component. Main thread only.
class BetweenRaces {
  public:
    using GameMode = GameDefine::GameMode;

    explicit BetweenRaces(GameManager& owner) : gm(owner) {}
    BetweenRaces(const BetweenRaces&) = delete;
    BetweenRaces& operator=(const BetweenRaces&) = delete;

    /// See GameManager::OnRaceFinished.
    AfterRaceScreen OnRaceFinished(GameMode mode, int rank);
    /// See GameManager::OnRewardScreenClosed.
    AfterRaceScreen OnRewardScreenClosed(AfterRaceScreen closed);
    /// See GameManager::ApplyRaceResult.
    std::vector<AfterRaceScreen> ApplyRaceResult(GameMode mode, int rank);
    /// Mode of the race that finished last.
    GameMode LastMode() const { return lastMode; }
    /// The player's rank in that race (1 = first); −1 before the first race ended.
    int LastRank() const { return lastRank; }

    /// See GameManager::SetUserActionOnFinish.
    void SetUserActionOnFinish(UserActionOnFinish userAction);
    /// See GameManager::TryAgain.
    void TryAgain();
    /// See GameManager::ActionExit (NextLevel does the same).
    void ActionExit();
    /// The player's last choice on the result screen.
    UserActionOnFinish LastUserAction() const { return userActionOnFinish; }

    /// See GameManager::CheckShowBoxReward.
    bool CheckShowBoxReward() const;
    /// See GameManager::CheckShowChestRoom.
    bool CheckShowChestRoom();
    /// See GameManager::CheckShowRewardProgress.
    bool CheckShowRewardProgress();
    /// See GameManager::CheckBonusShow.
    bool CheckBonusShow() const;
    /// See GameManager::GetTodayBonus.
    static void GetTodayBonus();

  private:
    /// The first due reward screen after `closed` (Result when none is due; Result applies the
    /// season's outcome first).
    AfterRaceScreen NextAfter(AfterRaceScreen closed);
    /// SeasonManager::OnGameFinished with the recorded mode and rank.
    void ApplySeasonResult();
    void DelayShow(void (GameManager::*callback)());
    qv::Routine DelayShowRoutine(void (GameManager::*callback)());

    GameManager& gm;
    GameMode lastMode = GameMode::battleRoyale;
    int lastRank = -1;
    UserActionOnFinish userActionOnFinish = UserActionOnFinish::Nothing;
};

}  // namespace quorvex
