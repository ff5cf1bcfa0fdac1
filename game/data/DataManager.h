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
#include "game/data/LevelData.h"
#include "game/data/SkinRewardData.h"
#include "game/data/TricksData.h"

namespace quorvex {

/// The one way the game reaches its nine data tables (static; never instantiated). Each table
/// has a keyed form (by "ID", filled by InitData or by the first ID getter) and a list form
/// (file order, filled by the first list getter); the two are loaded separately, so the same row
/// reached through both is two distinct records with equal contents.
///
/// Reload rules: a keyed form that is missing or empty is read again from its file on every ID
/// getter call, and a list form that is missing or empty on every list getter call (so a table
/// without records, or a missing file, is retried — and its warning repeated — each time).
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
    static Record<CharacterData> GetCharacterDataById(const std::string& ID);
    /// All CharacterData records in file order; null when the file is missing. (Re)loads when missing or
    /// empty.
    static std::shared_ptr<const RecordList<CharacterData>> GetCharacterDataList();

    /// The BikeData record with `ID` (exact text), or null. (Re)loads the keyed form when missing or empty.
    static Record<BikeData> GetBikeDataById(const std::string& ID);
    /// All BikeData records in file order; null when the file is missing. (Re)loads when missing or empty.
    static std::shared_ptr<const RecordList<BikeData>> GetBikeDataList();

    /// The TricksData record with `ID` (exact text), or null. (Re)loads the keyed form when missing or empty.
    static Record<TricksData> GetTricksDataById(const std::string& ID);
    /// All TricksData records in file order; null when the file is missing. (Re)loads when missing or empty.
    static std::shared_ptr<const RecordList<TricksData>> GetTricksDataList();

    /// The BgData record with `ID` (exact text), or null. (Re)loads the keyed form when missing or empty.
    static Record<BgData> GetBgDataById(const std::string& ID);
    /// All BgData records in file order; null when the file is missing. (Re)loads when missing or empty.
    static std::shared_ptr<const RecordList<BgData>> GetBgDataList();

    /// The LevelData record with `ID` (exact text), or null. (Re)loads the keyed form when missing or empty.
    static Record<LevelData> GetLevelDataById(const std::string& ID);
    /// All LevelData records in file order; null when the file is missing. (Re)loads when missing or empty.
    static std::shared_ptr<const RecordList<LevelData>> GetLevelDataList();

    /// The BikeRewardData record with `ID` (exact text), or null. (Re)loads the keyed form when missing or
    /// empty.
    static Record<BikeRewardData> GetBikeRewardDataById(const std::string& ID);
    /// All BikeRewardData records in file order; null when the file is missing. (Re)loads when missing or
    /// empty.
    static std::shared_ptr<const RecordList<BikeRewardData>> GetBikeRewardDataList();

    /// The BoxRewardData record with `ID` (exact text), or null. (Re)loads the keyed form when missing or
    /// empty.
    static Record<BoxRewardData> GetBoxRewardDataById(const std::string& ID);
    /// All BoxRewardData records in file order; null when the file is missing. (Re)loads when missing or
    /// empty.
    static std::shared_ptr<const RecordList<BoxRewardData>> GetBoxRewardDataList();

    /// The SkinRewardData record with `ID` (exact text), or null. (Re)loads the keyed form when missing or
    /// empty.
    static Record<SkinRewardData> GetSkinRewardDataById(const std::string& ID);
    /// All SkinRewardData records in file order; null when the file is missing. (Re)loads when missing or
    /// empty.
    static std::shared_ptr<const RecordList<SkinRewardData>> GetSkinRewardDataList();

    /// The AINameData record with `ID` (exact text), or null. (Re)loads the keyed form when missing or empty.
    static Record<AINameData> GetAINameDataById(const std::string& ID);
    /// All AINameData records in file order; null when the file is missing. (Re)loads when missing or empty.
    static std::shared_ptr<const RecordList<AINameData>> GetAINameDataList();

  private:
    static std::optional<RecordTable<std::string, CharacterData>> mCharacterDataDic;
    static std::shared_ptr<const RecordList<CharacterData>> mCharacterDataList;
    static std::optional<RecordTable<std::string, BikeData>> mBikeDataDic;
    static std::shared_ptr<const RecordList<BikeData>> mBikeDataList;
    static std::optional<RecordTable<std::string, TricksData>> mTricksDataDic;
    static std::shared_ptr<const RecordList<TricksData>> mTricksDataList;
    static std::optional<RecordTable<std::string, BgData>> mBgDataDic;
    static std::shared_ptr<const RecordList<BgData>> mBgDataList;
    static std::optional<RecordTable<std::string, LevelData>> mLevelDataDic;
    static std::shared_ptr<const RecordList<LevelData>> mLevelDataList;
    static std::optional<RecordTable<std::string, BikeRewardData>> mBikeRewardDataDic;
    static std::shared_ptr<const RecordList<BikeRewardData>> mBikeRewardDataList;
    static std::optional<RecordTable<std::string, BoxRewardData>> mBoxRewardDataDic;
    static std::shared_ptr<const RecordList<BoxRewardData>> mBoxRewardDataList;
    static std::optional<RecordTable<std::string, SkinRewardData>> mSkinRewardDataDic;
    static std::shared_ptr<const RecordList<SkinRewardData>> mSkinRewardDataList;
    static std::optional<RecordTable<std::string, AINameData>> mAINameDataDic;
    static std::shared_ptr<const RecordList<AINameData>> mAINameDataList;
};

}  // namespace quorvex
