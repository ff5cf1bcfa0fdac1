/*
 * Tracks progress as a season, counted from 1, and a stage within it, counted from 0, and maps a
 * season to its level-table row. Both numbers are stored through PlayerPrefsManager and read back
 * on each use, so the order of writes matters to the methods that follow them. A finished race
 * enters through OnGameFinished: a win completes the stage and, after the last one, opens the next
 * season.
 */
#include "game/core/SeasonManager.h"

#include "engine/core/Log.h"
#include "game/core/GameManager.h"
#include "game/data/DataManager.h"
#include "game/data/PlayerPrefsManager.h"
#include "game/shared/GameSettingManager.h"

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

int SeasonManager::StageNumber() {
    return CurrentSeason() * 10 + CurrentStage();
}

std::shared_ptr<const RecordList<LevelData>> SeasonManager::LevelTable() {
    if (GameManager* gm = GameManager::Instance()) {
        if (!gm->levelDataList || gm->levelDataList->empty())
            gm->levelDataList = DataManager::GetLevelDataList();
        return gm->levelDataList;
    }
    return DataManager::GetLevelDataList();
}

int SeasonManager::LevelTableSize() {
    auto table = LevelTable();
    return table ? int(table->size()) : 0;
}

Record<LevelData> SeasonManager::CalSeasonLevelData(int curLevelnum) {
    auto table = LevelTable();
    const int n = table ? int(table->size()) : 0;
    if (n == 0) {
        qv::Log::Error("The level table is empty; season " + std::to_string(curLevelnum) + " has no level");
        return nullptr;
    }
    const int i = curLevelnum - 1;
    int row = 0;
    if (i < 0) {
        row = 0;  // seasons count from 1; a lower one reads the first row
    } else if (i < n) {
        row = i;
    } else {
        const int loop = n - GameDefine::LevelLoopStartIndex;
        // Seasons past the table repeat its tail. If there were 10 rows and the loop began at
        // index 4, season 11 (i = 10) would read row 4, season 12 row 5 and season 17 row 4 again.
        // Without a tail to repeat, the last row serves.
        row = loop > 0 ? GameDefine::LevelLoopStartIndex + (i - n) % loop : n - 1;
    }
    return (*table)[std::size_t(row)];
}

int SeasonManager::GetSubLevelCount(int level) {
    auto table = LevelTable();
    return LevelData::StageCount(table.get(), level);
}

bool SeasonManager::HaveBonusLevel(int callevel) {
    GameSettingManager* settings = GameSettingManager::Instance();
    const int frequency = settings ? settings->BonusModeFrequency : 3;
    // This also keeps the remainder below from dividing by zero. A frequency of 3 gives seasons 3,
    // 6 and 9.
    if (frequency <= 0)
        return false;
    return callevel >= 2 && callevel % frequency == 0;
}

void SeasonManager::CheckSeasonState() {
    if (CurrentStage() >= StageEndInCurrentSeason()) {
        SetCurrentSeason(CurrentSeason() + 1);
        SetCurrentStage(0);
    }
}

int SeasonManager::StageCountInCurrentSeason() {
    return GetSubLevelCount(CurrentSeason());
}

int SeasonManager::StageCountInLastSeason() {
    return GetSubLevelCount(CurrentSeason() - 1);
}

int SeasonManager::StageEndInCurrentSeason() {
    const int season = CurrentSeason();
    // The bonus race counts as one more stage: after 5 ordinary stages it has number 5, and the
    // end moves from 5 to 6.
    return GetSubLevelCount(season) + (HaveBonusLevel(season) ? 1 : 0);
}

void SeasonManager::OnGameFinished(GameDefine::GameMode gameMode, int rank) {
    (void)gameMode;
    if (rank != 1) {
        GameFinishState = ::quorvex::GameFinishState::Failed;
        return;
    }
    // The stage goes up before the test: with 5 stages and no bonus, winning stage 4 stores 5,
    // which completes the season.
    CompleteStage();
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
    // The season goes back first because the stage count is read for the stored season; the stage
    // then lies just past the ordinary ones, where the bonus race is.
    SetCurrentSeason(CurrentSeason() - 1);
    SetCurrentStage(StageCountInCurrentSeason());
}

void SeasonManager::CompleteStage() {
    const int stage = CurrentStage() + 1;
    SetCurrentStage(stage);
    OnStageCompleted.Invoke(stage);
}

}  // namespace quorvex
