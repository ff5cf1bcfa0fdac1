#pragma once
#include "engine/assets/FieldTable.h"
#include "engine/core/Event.h"
#include "game/core/GameDefine.h"
#include "game/core/GameFinishState.h"
#include "game/core/SceneSingleton.h"

namespace quorvex {

/// The player's position in the seasons: the stored current season (from 1) and stage (from 0),
/// and every move of that position. A season has GameManager::GetSubLevelCount(season) elimination
/// stages, 0 … c − 1; a season with a bonus level (GameManager::HaveBonusLevel) has stage c as its
/// bonus race. Winning a stage moves on, losing repeats it; the season is complete when the stage
/// reaches c (c + 1 with a bonus level), and the next season starts at stage 0.
///
/// Scene singleton of the game scene. The position lives in the progress store and every move is
/// written at once (PlayerPrefsManager). Main thread only.
class SeasonManager : public SceneSingleton<SeasonManager> {
    QV_COMPONENT(SeasonManager)
  public:
    /// Raised with the new stage after CompleteStage.
    static inline qv::Event<int> OnStageCompleted;
    /// Declared for a failed season; the game's flow never raises it.
    static inline qv::Event<int> OnSeasonFailed;

    /// Outcome of the last finished race for the season (OnGameFinished, or the result screen's
    /// pass button); read by the result screen and by GameManager::SetUserActionOnFinish.
    ::quorvex::GameFinishState GameFinishState = ::quorvex::GameFinishState::Failed;

    /// No designer fields.
    static void DescribeFields(qv::FieldTableBuilder<SeasonManager>& b);

    /// The stored current season, counted from 1.
    static int CurrentSeason();
    /// Stores the current season.
    static void SetCurrentSeason(int value);
    /// The stored current stage, counted from 0.
    static int CurrentStage();
    /// Stores the current stage.
    static void SetCurrentStage(int value);

    /// Stages of the current season (GameManager::GetSubLevelCount(CurrentSeason)).
    static int StageCountInCurrentSeason();
    /// Stages of the previous season (GameManager::GetSubLevelCount(CurrentSeason − 1)).
    static int StageCountInLastSeason();
    /// Stage index at which the current season is complete: its stage count, plus one when it ends
    /// with a bonus level.
    static int StageEndInCurrentSeason();

    /// Applies a finished race (elimination or bonus; the tutorial does not call it): rank 1
    /// completes the stage and sets LevelCompleted, or SeasonCompleted and moves to the next season
    /// when that was the season's last stage; any other rank sets Failed and keeps the stage.
    void OnGameFinished(GameDefine::GameMode gameMode, int rank);
    /// Stage 0 of the next season.
    static void NextSeason();
    /// One stage back, never below 0 (leaving the result screen after a loss).
    static void DelOneStage();
    /// Jumps to the season's bonus level: stage := the season's stage count.
    static void FinishStage();
    /// Back to the bonus level of the previous season: season − 1, stage := its stage count.
    static void RestartBonus();
    /// Stage + 1, then OnStageCompleted(stage).
    static void CompleteStage();
};

}  // namespace quorvex
