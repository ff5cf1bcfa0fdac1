/*
 * Moves the player's season and stage without keeping a copy of either: getters read
 * PlayerPrefsManager and setters write to it, so the next call sees a move at once. A finished
 * race enters through OnGameFinished, which advances the stage before comparing it with the
 * season's end and leaves the outcome in GameFinishState.
 */
#include "game/core/SeasonManager.h"

#include "game/core/GameManager.h"
#include "game/data/PlayerPrefsManager.h"

namespace quorvex {

void SeasonManager::DescribeFields(qv::FieldTableBuilder<SeasonManager>& b) {
    b.Name("SeasonManager");
}

int SeasonManager::CurrentSeason() {
    return PlayerPrefsManager::GetCurSeason();
}

void SeasonManager::SetCurrentSeason(int value) {
    PlayerPrefsManager::SetCurSeason(value);
}

int SeasonManager::CurrentStage() {
    return PlayerPrefsManager::GetCurStage();
}

void SeasonManager::SetCurrentStage(int value) {
    PlayerPrefsManager::SetCurStage(value);
}

int SeasonManager::StageCountInCurrentSeason() {
    return GameManager::GetSubLevelCount(CurrentSeason());
}

int SeasonManager::StageCountInLastSeason() {
    return GameManager::GetSubLevelCount(CurrentSeason() - 1);
}

int SeasonManager::StageEndInCurrentSeason() {
    const int season = CurrentSeason();
    return GameManager::GetSubLevelCount(season) + (GameManager::HaveBonusLevel(season) ? 1 : 0);
}

void SeasonManager::OnGameFinished(GameDefine::GameMode gameMode, int rank) {
    (void)gameMode;
    if (rank != 1) {
        GameFinishState = ::quorvex::GameFinishState::Failed;
        return;
    }
    // OnStageCompleted listeners run inside this call, so they still see the previous
    // GameFinishState and the old season.
    CompleteStage();
    // The stage is already advanced here. With 3 stages plus a bonus level the end is 4: winning
    // stage 2 gives 3, LevelCompleted; winning the bonus race gives 4, SeasonCompleted.
    if (CurrentStage() < StageEndInCurrentSeason()) {
        GameFinishState = ::quorvex::GameFinishState::LevelCompleted;
    } else {
        GameFinishState = ::quorvex::GameFinishState::SeasonCompleted;
        NextSeason();
    }
}

void SeasonManager::NextSeason() {
    SetCurrentStage(0);
    SetCurrentSeason(CurrentSeason() + 1);
}

void SeasonManager::DelOneStage() {
    const int stage = CurrentStage();
    if (stage > 0)
        SetCurrentStage(stage - 1);
}

void SeasonManager::FinishStage() {
    SetCurrentStage(StageCountInCurrentSeason());
}

void SeasonManager::RestartBonus() {
    // The season goes back first, because the stage count below is taken from the stored season.
    SetCurrentSeason(CurrentSeason() - 1);
    SetCurrentStage(StageCountInCurrentSeason());
}

void SeasonManager::CompleteStage() {
    const int stage = CurrentStage() + 1;
    SetCurrentStage(stage);
    OnStageCompleted.Invoke(stage);
}

}  // namespace quorvex
