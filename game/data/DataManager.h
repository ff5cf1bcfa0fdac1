#pragma once
#include <memory>
#include <optional>
#include <string>

#include "game/data/AINameData.h"
#include "game/data/BgData.h"
#include "game/data/BikeData.h"
#include "game/data/BikeRewardData.h"
#include "game/data/BoxRewardData.h"
#include "game/data/CharacterData.h"
#include "game/data/DataReader.h"
#include "game/data/DataTable.h"
#include "game/data/LevelData.h"
#include "game/data/SkinRewardData.h"
#include "game/data/TricksData.h"

namespace quorvex {

/// The one way the game reaches its nine data tables (static; never instantiated). Each is a
/// DataTable (see there for the keyed and list forms and the reload rules): the keyed form is
/// filled by InitData or by the first ID getter, the list form by the first list getter.
///
/// Lifetime: records and lists are handed out as shared pointers to immutable data. They stay
/// valid for as long as the caller holds them; ClearAllList and reloads put new containers in
/// place and never change what was handed out. Main thread only.
class DataManager {
  public:
    /// Set by the first InitData call; later calls do nothing.
    static bool initFlag;

    /// Once per run (start-up): empties the list forms, then loads the keyed form of every table
    /// in the order CharacterData, BikeData, TricksData, BgData, LevelData, BikeRewardData,
    /// BoxRewardData, SkinRewardData, AINameData. Does nothing once initFlag is set.
    static void InitData();
    /// Empties the nine list forms; each list getter then reads its file again.
    static void ClearAllList();
    /// Back to the state of first use: initFlag false and all eighteen containers empty. Not used
    /// by the game; for tests and tools that point the asset root elsewhere.
    static void Reset();

    /// The CharacterData record with `ID` (exact text), or null. (Re)loads the keyed form when missing or
    /// empty.
    static Record<CharacterData> GetCharacterDataById(const std::string& ID) {
        return mCharacterDataTable.ById(ID);
    }
    /// All CharacterData records in file order; null when the file is missing. (Re)loads when missing or
    /// empty.
    static std::shared_ptr<const RecordList<CharacterData>> GetCharacterDataList() {
        return mCharacterDataTable.List();
    }

    /// The BikeData record with `ID` (exact text), or null. (Re)loads the keyed form when missing or empty.
    static Record<BikeData> GetBikeDataById(const std::string& ID) { return mBikeDataTable.ById(ID); }
    /// All BikeData records in file order; null when the file is missing. (Re)loads when missing or empty.
    static std::shared_ptr<const RecordList<BikeData>> GetBikeDataList() { return mBikeDataTable.List(); }

    /// The TricksData record with `ID` (exact text), or null. (Re)loads the keyed form when missing or empty.
    static Record<TricksData> GetTricksDataById(const std::string& ID) { return mTricksDataTable.ById(ID); }
    /// All TricksData records in file order; null when the file is missing. (Re)loads when missing or empty.
    static std::shared_ptr<const RecordList<TricksData>> GetTricksDataList() {
        return mTricksDataTable.List();
    }

    /// The BgData record with `ID` (exact text), or null. (Re)loads the keyed form when missing or empty.
    static Record<BgData> GetBgDataById(const std::string& ID) { return mBgDataTable.ById(ID); }
    /// All BgData records in file order; null when the file is missing. (Re)loads when missing or empty.
    static std::shared_ptr<const RecordList<BgData>> GetBgDataList() { return mBgDataTable.List(); }

    /// The LevelData record with `ID` (exact text), or null. (Re)loads the keyed form when missing or empty.
    static Record<LevelData> GetLevelDataById(const std::string& ID) { return mLevelDataTable.ById(ID); }
    /// All LevelData records in file order; null when the file is missing. (Re)loads when missing or empty.
    static std::shared_ptr<const RecordList<LevelData>> GetLevelDataList() { return mLevelDataTable.List(); }

    /// The BikeRewardData record with `ID` (exact text), or null. (Re)loads the keyed form when missing or
    /// empty.
    static Record<BikeRewardData> GetBikeRewardDataById(const std::string& ID) {
        return mBikeRewardDataTable.ById(ID);
    }
    /// All BikeRewardData records in file order; null when the file is missing. (Re)loads when missing or
    /// empty.
    static std::shared_ptr<const RecordList<BikeRewardData>> GetBikeRewardDataList() {
        return mBikeRewardDataTable.List();
    }

    /// The BoxRewardData record with `ID` (exact text), or null. (Re)loads the keyed form when missing or
    /// empty.
    static Record<BoxRewardData> GetBoxRewardDataById(const std::string& ID) {
        return mBoxRewardDataTable.ById(ID);
    }
    /// All BoxRewardData records in file order; null when the file is missing. (Re)loads when missing or
    /// empty.
    static std::shared_ptr<const RecordList<BoxRewardData>> GetBoxRewardDataList() {
        return mBoxRewardDataTable.List();
    }

    /// The SkinRewardData record with `ID` (exact text), or null. (Re)loads the keyed form when missing or
    /// empty.
    static Record<SkinRewardData> GetSkinRewardDataById(const std::string& ID) {
        return mSkinRewardDataTable.ById(ID);
    }
    /// All SkinRewardData records in file order; null when the file is missing. (Re)loads when missing or
    /// empty.
    static std::shared_ptr<const RecordList<SkinRewardData>> GetSkinRewardDataList() {
        return mSkinRewardDataTable.List();
    }

    /// The AINameData record with `ID` (exact text), or null. (Re)loads the keyed form when missing or empty.
    static Record<AINameData> GetAINameDataById(const std::string& ID) { return mAINameDataTable.ById(ID); }
    /// All AINameData records in file order; null when the file is missing. (Re)loads when missing or empty.
    static std::shared_ptr<const RecordList<AINameData>> GetAINameDataList() {
        return mAINameDataTable.List();
    }

  private:
    /// Calls `f` on every table, in the order InitData loads them.
    template <class F>
    static void ForEachTable(F&& f);

    static DataTable<CharacterData> mCharacterDataTable;
    static DataTable<BikeData> mBikeDataTable;
    static DataTable<TricksData> mTricksDataTable;
    static DataTable<BgData> mBgDataTable;
    static DataTable<LevelData> mLevelDataTable;
    static DataTable<BikeRewardData> mBikeRewardDataTable;
    static DataTable<BoxRewardData> mBoxRewardDataTable;
    static DataTable<SkinRewardData> mSkinRewardDataTable;
    static DataTable<AINameData> mAINameDataTable;
};

}  // namespace quorvex
