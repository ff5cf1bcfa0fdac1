/*
 * Serves typed game tables from static caches, each table having a map keyed by ID and a separate
 * list in file order. The typed getters only pick a cache and a file name; the shared templates
 * ById and ListOf decide whether to read, and DataReader does the parsing. InitData fills the maps
 * ahead of use, but the getters also work without it because they load on demand. An empty
 * container and an absent one both mean "read the file", so clearing a cache is enough to force a
 * reload.
 */
#include "game/data/DataManager.h"

namespace quorvex {
namespace {
// No value means the last load found no file; an empty map means not loaded yet, or loaded without
// records.
template <class T>
using Keyed = std::optional<RecordTable<std::string, T>>;
template <class T>
using Listed = std::shared_ptr<const RecordList<T>>;

template <class T>
Keyed<T> EmptyKeyed() {
    return RecordTable<std::string, T>();
}
template <class T>
Listed<T> EmptyList() {
    return std::make_shared<const RecordList<T>>();
}

// Assigns the result as a whole, so a missing file replaces even a filled map with no value
// instead of keeping the old rows.
template <class T>
void LoadKeyed(Keyed<T>& dic, const char* fileName) {
    dic = DataReader::LoadTable<std::string, T>(fileName, "ID");
}

// Once the map is filled, an unknown ID costs one lookup and gives null; it does not cause another
// read.
template <class T>
Record<T> ById(Keyed<T>& dic, const char* fileName, const std::string& id) {
    // The test for a value must come first, because dic-> on an optional without one is undefined.
    if (!dic || dic->empty())
        LoadKeyed(dic, fileName);
    return DataReader::GetTableRow(dic, id);
}

// Hands back a copy of the shared pointer, so the caller's list outlives a later ClearAllList.
template <class T>
Listed<T> ListOf(Listed<T>& list, const char* fileName) {
    if (!list || list->empty()) {
        auto loaded = DataReader::LoadImportData<T>(fileName);
        // A missing file gives null, while a file without records gives a non-null empty list;
        // callers must expect both.
        list = loaded ? std::make_shared<const RecordList<T>>(std::move(*loaded)) : nullptr;
    }
    return list;
}
}  // namespace

bool DataManager::initFlag = false;
std::optional<RecordTable<std::string, CharacterData>> DataManager::mCharacterDataDic =
    EmptyKeyed<CharacterData>();
std::shared_ptr<const RecordList<CharacterData>> DataManager::mCharacterDataList = EmptyList<CharacterData>();
std::optional<RecordTable<std::string, BikeData>> DataManager::mBikeDataDic = EmptyKeyed<BikeData>();
std::shared_ptr<const RecordList<BikeData>> DataManager::mBikeDataList = EmptyList<BikeData>();
std::optional<RecordTable<std::string, TricksData>> DataManager::mTricksDataDic = EmptyKeyed<TricksData>();
std::shared_ptr<const RecordList<TricksData>> DataManager::mTricksDataList = EmptyList<TricksData>();
std::optional<RecordTable<std::string, BgData>> DataManager::mBgDataDic = EmptyKeyed<BgData>();
std::shared_ptr<const RecordList<BgData>> DataManager::mBgDataList = EmptyList<BgData>();
std::optional<RecordTable<std::string, LevelData>> DataManager::mLevelDataDic = EmptyKeyed<LevelData>();
std::shared_ptr<const RecordList<LevelData>> DataManager::mLevelDataList = EmptyList<LevelData>();
std::optional<RecordTable<std::string, BikeRewardData>> DataManager::mBikeRewardDataDic =
    EmptyKeyed<BikeRewardData>();
std::shared_ptr<const RecordList<BikeRewardData>> DataManager::mBikeRewardDataList =
    EmptyList<BikeRewardData>();
std::optional<RecordTable<std::string, BoxRewardData>> DataManager::mBoxRewardDataDic =
    EmptyKeyed<BoxRewardData>();
std::shared_ptr<const RecordList<BoxRewardData>> DataManager::mBoxRewardDataList = EmptyList<BoxRewardData>();
std::optional<RecordTable<std::string, SkinRewardData>> DataManager::mSkinRewardDataDic =
    EmptyKeyed<SkinRewardData>();
std::shared_ptr<const RecordList<SkinRewardData>> DataManager::mSkinRewardDataList =
    EmptyList<SkinRewardData>();
std::optional<RecordTable<std::string, AINameData>> DataManager::mAINameDataDic = EmptyKeyed<AINameData>();
std::shared_ptr<const RecordList<AINameData>> DataManager::mAINameDataList = EmptyList<AINameData>();

void DataManager::InitData() {
    if (initFlag)
        return;
    // Set before loading, so a second InitData does not retry a table whose file was missing; the
    // ID getter does that instead.
    initFlag = true;
    // Only the lists need clearing here, since each load below replaces its map completely.
    ClearAllList();
    LoadKeyed(mCharacterDataDic, "CharacterData");
    LoadKeyed(mBikeDataDic, "BikeData");
    LoadKeyed(mTricksDataDic, "TricksData");
    LoadKeyed(mBgDataDic, "BgData");
    LoadKeyed(mLevelDataDic, "LevelData");
    LoadKeyed(mBikeRewardDataDic, "BikeRewardData");
    LoadKeyed(mBoxRewardDataDic, "BoxRewardData");
    LoadKeyed(mSkinRewardDataDic, "SkinRewardData");
    LoadKeyed(mAINameDataDic, "AINameData");
}

// Puts new empty lists in place rather than emptying the old ones, so a caller still iterating
// over a list is unaffected. The keyed maps stay filled and keep answering ID lookups without a
// reload.
void DataManager::ClearAllList() {
    mCharacterDataList = EmptyList<CharacterData>();
    mBikeDataList = EmptyList<BikeData>();
    mTricksDataList = EmptyList<TricksData>();
    mBgDataList = EmptyList<BgData>();
    mLevelDataList = EmptyList<LevelData>();
    mBikeRewardDataList = EmptyList<BikeRewardData>();
    mBoxRewardDataList = EmptyList<BoxRewardData>();
    mSkinRewardDataList = EmptyList<SkinRewardData>();
    mAINameDataList = EmptyList<AINameData>();
}

void DataManager::Reset() {
    // If this stayed true, the next InitData would return at once and leave all loading to the
    // getters.
    initFlag = false;
    ClearAllList();
    mCharacterDataDic = EmptyKeyed<CharacterData>();
    mBikeDataDic = EmptyKeyed<BikeData>();
    mTricksDataDic = EmptyKeyed<TricksData>();
    mBgDataDic = EmptyKeyed<BgData>();
    mLevelDataDic = EmptyKeyed<LevelData>();
    mBikeRewardDataDic = EmptyKeyed<BikeRewardData>();
    mBoxRewardDataDic = EmptyKeyed<BoxRewardData>();
    mSkinRewardDataDic = EmptyKeyed<SkinRewardData>();
    mAINameDataDic = EmptyKeyed<AINameData>();
}

// The file name must match the one InitData uses for this map, or a lazy reload would fill it from
// a different table. With an empty map, ID "1" first reads "Data/CharacterData" and then looks up
// "1".
Record<CharacterData> DataManager::GetCharacterDataById(const std::string& ID) {
    return ById(mCharacterDataDic, "CharacterData", ID);
}
std::shared_ptr<const RecordList<CharacterData>> DataManager::GetCharacterDataList() {
    return ListOf(mCharacterDataList, "CharacterData");
}

Record<BikeData> DataManager::GetBikeDataById(const std::string& ID) {
    return ById(mBikeDataDic, "BikeData", ID);
}
std::shared_ptr<const RecordList<BikeData>> DataManager::GetBikeDataList() {
    return ListOf(mBikeDataList, "BikeData");
}

Record<TricksData> DataManager::GetTricksDataById(const std::string& ID) {
    return ById(mTricksDataDic, "TricksData", ID);
}
std::shared_ptr<const RecordList<TricksData>> DataManager::GetTricksDataList() {
    return ListOf(mTricksDataList, "TricksData");
}

Record<BgData> DataManager::GetBgDataById(const std::string& ID) {
    return ById(mBgDataDic, "BgData", ID);
}
std::shared_ptr<const RecordList<BgData>> DataManager::GetBgDataList() {
    return ListOf(mBgDataList, "BgData");
}

Record<LevelData> DataManager::GetLevelDataById(const std::string& ID) {
    return ById(mLevelDataDic, "LevelData", ID);
}
std::shared_ptr<const RecordList<LevelData>> DataManager::GetLevelDataList() {
    return ListOf(mLevelDataList, "LevelData");
}

Record<BikeRewardData> DataManager::GetBikeRewardDataById(const std::string& ID) {
    return ById(mBikeRewardDataDic, "BikeRewardData", ID);
}
std::shared_ptr<const RecordList<BikeRewardData>> DataManager::GetBikeRewardDataList() {
    return ListOf(mBikeRewardDataList, "BikeRewardData");
}

Record<BoxRewardData> DataManager::GetBoxRewardDataById(const std::string& ID) {
    return ById(mBoxRewardDataDic, "BoxRewardData", ID);
}
std::shared_ptr<const RecordList<BoxRewardData>> DataManager::GetBoxRewardDataList() {
    return ListOf(mBoxRewardDataList, "BoxRewardData");
}

Record<SkinRewardData> DataManager::GetSkinRewardDataById(const std::string& ID) {
    return ById(mSkinRewardDataDic, "SkinRewardData", ID);
}
std::shared_ptr<const RecordList<SkinRewardData>> DataManager::GetSkinRewardDataList() {
    return ListOf(mSkinRewardDataList, "SkinRewardData");
}

Record<AINameData> DataManager::GetAINameDataById(const std::string& ID) {
    return ById(mAINameDataDic, "AINameData", ID);
}
// The first call reads the file even after InitData, which fills mAINameDataDic but leaves this
// list empty.
std::shared_ptr<const RecordList<AINameData>> DataManager::GetAINameDataList() {
    return ListOf(mAINameDataList, "AINameData");
}

}  // namespace quorvex
