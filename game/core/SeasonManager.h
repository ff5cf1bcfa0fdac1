#pragma once
#include "engine/assets/FieldTable.h"
#include "engine/core/Event.h"
#include "game/data/DataReader.h"
#include "game/data/LevelData.h"
#include "game/shared/GameDefine.h"
#include "game/shared/GameFinishState.h"
#include "game/shared/ComponentSingleton.h"

namespace quorvex {

/// The player's position in the seasons: the stored current season (from 1) and stage (from 0),
/// every move of that position, and the arithmetic of seasons on the level table. A season has
/// GetSubLevelCount(season) elimination stages, 0 … c − 1; a season with a bonus level
/// (HaveBonusLevel) has stage c as its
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

    /// Stage code of the current position: season × 10 + stage (reward and analytics markers).
    static int StageNumber();

    // --- the level table's arithmetic (GameManager's operations of the same names forward here) ---
    /// The level table as the seasons see it: the race manager's copy when there is one (fetched on
    /// its first need), else the data manager's. May be null or empty.
    static std::shared_ptr<const RecordList<LevelData>> LevelTable();
    /// Rows of the level table (0 without one).
    static int LevelTableSize();
    /// The level-table row of season `curLevelnum` (from 1): row n − 1 inside the table, beyond it
    /// the rows from LevelLoopStartIndex on in a loop. Null (with an error line) when the table is
    /// empty.
    static Record<LevelData> CalSeasonLevelData(int curLevelnum);
    /// Stages of season `level`: its row's mSublevel_count inside the table, else 3.
    static int GetSubLevelCount(int level);
    /// Season `callevel` ends with a bonus level: callevel ≥ 2 and a multiple of BonusModeFrequency.
    static bool HaveBonusLevel(int callevel);
    /// Start-up repair: a season whose stages are all done moves on to the next season, stage 0.
    static void CheckSeasonState();

    /// Stages of the current season (GetSubLevelCount(CurrentSeason)).
    static int StageCountInCurrentSeason();
    /// Stages of the previous season (GetSubLevelCount(CurrentSeason − 1)).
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
