/*
 * Defines the storage of the game's data tables and the operations that treat them as one set.
 * Each bulk operation goes through ForEachTable, so a new table must be added there as well as
 * defined here.
 */
#include "game/data/DataManager.h"

namespace quorvex {

bool DataManager::initFlag = false;
DataTable<CharacterData> DataManager::mCharacterDataTable("CharacterData");
DataTable<BikeData> DataManager::mBikeDataTable("BikeData");
DataTable<TricksData> DataManager::mTricksDataTable("TricksData");
DataTable<BgData> DataManager::mBgDataTable("BgData");
DataTable<LevelData> DataManager::mLevelDataTable("LevelData");
DataTable<BikeRewardData> DataManager::mBikeRewardDataTable("BikeRewardData");
DataTable<BoxRewardData> DataManager::mBoxRewardDataTable("BoxRewardData");
DataTable<SkinRewardData> DataManager::mSkinRewardDataTable("SkinRewardData");
DataTable<AINameData> DataManager::mAINameDataTable("AINameData");

// A template because every table has a different type; callers pass a generic lambda. Its body can
// live here since all its callers do.
template <class F>
void DataManager::ForEachTable(F&& f) {
    f(mCharacterDataTable);
    f(mBikeDataTable);
    f(mTricksDataTable);
    f(mBgDataTable);
    f(mLevelDataTable);
    f(mBikeRewardDataTable);
    f(mBoxRewardDataTable);
    f(mSkinRewardDataTable);
    f(mAINameDataTable);
}

void DataManager::InitData() {
    if (initFlag)
        return;
    // Set before loading, so a table that fails to load is not retried by another InitData call.
    initFlag = true;
    ClearAllList();
    ForEachTable([](auto& table) { table.LoadKeyed(); });
}

void DataManager::ClearAllList() {
    ForEachTable([](auto& table) { table.ClearList(); });
}

void DataManager::Reset() {
    initFlag = false;
    ForEachTable([](auto& table) { table.Reset(); });
}

}  // namespace quorvex
