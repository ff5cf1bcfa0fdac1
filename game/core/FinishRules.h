#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineScheduler.h"

namespace quorvex {

class GameManager;
class PlayerController;

/// The finish rules of each game mode, one part of GameManager: every completed lap is judged by
/// the rule of the race's mode (elimination, fixed laps, tutorial), the order of finished racers is
/// kept, and the celebration or the defeat is staged until GameFinishedEvent. It works on its
/// manager's race state; GameManager's operations of the same names forward here.
///
/// A lap reaches OnPlayerFinished from PlayerController::LapFinishedEvent, which the racer raises
/// when its finish-line crossing counts a lap (PlayerController::OnLapFinished). Same-step crossings
/// arrive one after the other in the order the physics step reported them.
///
/// Lives inside its GameManager and dies with it; its routines run on the manager's component.
/// Main thread only.
class FinishRules {
  public:
    explicit FinishRules(GameManager& owner) : gm(owner) {}
    FinishRules(const FinishRules&) = delete;
    FinishRules& operator=(const FinishRules&) = delete;

    /// See GameManager::OnPlayerFinished.
    void OnPlayerFinished(PlayerController* player);
    /// See GameManager::BattleRoyaleFinish.
    void BattleRoyaleFinish(PlayerController* curFinishPlayer);
    /// See GameManager::FixedLapFinish.
    void FixedLapFinish(PlayerController* collisionPlayer);
    /// See GameManager::TutorialFinish.
    void TutorialFinish(PlayerController* collisionPlayer);
    /// See GameManager::UpdateFinishedPlayers.
    void UpdateFinishedPlayers(PlayerController* finishedPlayer);
    /// See GameManager::FinishGame.
    void FinishGame(PlayerController* player, bool winState, int rank);
    /// See GameManager::AIFinishGame.
    void AIFinishGame(PlayerController* curplayer);
    /// Stops the running celebrations (a new level is built: they must not reach into its racers).
    void StopCelebrations();

  private:
    /// The fixed-lap and tutorial rule: a racer on its last lap is listed as finished; the human
    /// then wins with rank 1. True when the human's race was decided.
    bool FinishOnLastLap(PlayerController* player);
    qv::Routine FinishGameRoutine(qv::Ref<PlayerController> player, bool winState, int rank);
    qv::Routine AIFinishGameRoutine(qv::Ref<PlayerController> curplayer);
    /// Height of the level's start marker (the celebration waits for the racer to be down there).
    float StartHeight() const;
    void ShowSuccessEffect(PlayerController& player);

    GameManager& gm;
    std::vector<qv::RoutineId> finishRoutines;
};

}  // namespace quorvex
