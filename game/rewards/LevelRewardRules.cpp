/*
 * Advances the level-reward bar after a won stage and grants the bike it leads to. Open returns a
 * snapshot for the screen and stores the next state in the same call, so afterwards the store can
 * already point at the following row. GrantBike must therefore be given the row from the snapshot,
 * not the stored one.
 */
#include "game/rewards/LevelRewardRules.h"

#include <algorithm>

#include "game/data/DataManager.h"
#include "game/data/PlayerPrefsManager.h"
#include "game/shared/GameDefine.h"

namespace quorvex {

namespace {

// Empty for a missing table, a row outside it, a null record or a record without a reward ID; both
// callers take empty as "no such row" and write nothing.
std::string BikeOfRow(int row) {
    auto list = DataManager::GetBikeRewardDataList();
    if (!list || row < 0 || row >= int(list->size()))
        return {};
    const auto& record = (*list)[std::size_t(row)];
    return record && record->RewardID ? *record->RewardID : std::string();
}

}  // namespace

std::optional<LevelRewardRules::Opening> LevelRewardRules::Open(int stageCode) {
    Opening o;
    o.curProgressValue = PlayerPrefsManager::GetLevelRewardProgress();
    o.CurTargetRewardIndex = PlayerPrefsManager::GetTargetrRewardIndex();
    o.GetRewardTimes = PlayerPrefsManager::GetGetLevelRewardNum();
    o.bikeId = BikeOfRow(o.CurTargetRewardIndex);
    if (o.bikeId.empty())
        return std::nullopt;

    PlayerPrefsManager::Batch opening;
    const int subtimes = PlayerPrefsManager::GetCurlevelRewardSubTimes();
    const int add = GameDefine::GetAddProgress(o.GetRewardTimes, subtimes);
    o.TarProjressValue = o.curProgressValue + add;
    // A bar at 80 that gains 30 is shown as 100 and stored as 0 for the next row; the surplus 10
    // is not carried over.
    if (o.TarProjressValue >= 100) {
        o.TarProjressValue = 100;
        PlayerPrefsManager::SetTargetrRewardIndex(o.CurTargetRewardIndex + 1);
        PlayerPrefsManager::SetGetLevelRewardNum(o.GetRewardTimes + 1);
        PlayerPrefsManager::SetCurLevelRewardSubTimes(0);
        PlayerPrefsManager::SetLevelRewardProgress(0);
    } else {
        PlayerPrefsManager::SetLevelRewardProgress(o.TarProjressValue);
        PlayerPrefsManager::SetCurLevelRewardSubTimes(subtimes + 1);
    }
    // Only ever raised here, so replaying an earlier stage leaves it alone.
    if (stageCode > PlayerPrefsManager::GetMaxLevelRewardNum())
        PlayerPrefsManager::SetMaxLevelRewardNum(stageCode);
    return o;
}

// From 30 to 100 percent takes 70 / 14 = 5 seconds; a span that runs backwards takes 0.
float LevelRewardRules::FillSeconds(int from, int to) {
    return float(std::max(to - from, 0)) / FillPercentPerSecond;
}

std::string LevelRewardRules::GrantBike(int row) {
    const std::string bike = BikeOfRow(row);
    if (bike.empty())
        return bike;
    PlayerPrefsManager::Batch grant;
    PlayerPrefsManager::SetBikeState(bike);
    PlayerPrefsManager::SetCurBikeSkin(bike);
    return bike;
}

}  // namespace quorvex
