#include "game/data/PlayerPrefsManager.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <limits>
#include <optional>
#include <set>

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "game/data/DataManager.h"
#include "game/shared/GameDefine.h"

namespace quorvex {
namespace {

// The store is fetched on each call and no reference is kept here.
qv::KeyValueStore& Store() {
    return qv::KeyValueStore::Main();
}

// The values a stored integer can take. A value outside (a hand-edited or damaged profile, an old
// bug) is replaced by the nearest one inside before any arithmetic sees it.
struct Range {
    int low;
    int high;
};

constexpr int kIntMax = std::numeric_limits<int>::max();
// Far beyond any player, and small enough that season × 10 + stage and season + 1 never overflow.
constexpr int kMaxSeason = 1000000;
constexpr int kMaxStageCode = kMaxSeason * 10 + 9;
constexpr Range kFlag{0, 1};
constexpr Range kCount{0, kIntMax};
constexpr Range kSeasonOrNone{0, kMaxSeason};
constexpr Range kStageCode{0, kMaxStageCode};

// Keys whose stored value was reported this run: uncached keys are read again at every use.
std::set<std::string>& ReportedKeys() {
    static std::set<std::string> keys;
    return keys;
}

void ReportReplaced(const std::string& key, const std::string& stored, const std::string& used,
                    const std::string& allowed) {
    if (ReportedKeys().insert(key).second) {
        qv::Log::Warning("progress: \"" + qv::Log::Printable(key) + "\" holds " + stored + ", outside " +
                         allowed + "; " + used + " is used");
    }
}

int InRange(const std::string& key, int value, Range range) {
    if (value >= range.low && value <= range.high)
        return value;
    // A flag is set only by 1 for every reader of one (sound on, item owned, key taken), so a flag
    // outside 0..1 reads as not set, as it always has; everything else takes its nearest bound.
    const bool flag = range.low == kFlag.low && range.high == kFlag.high;
    const int nearest = flag ? 0 : std::clamp(value, range.low, range.high);
    ReportReplaced(key, std::to_string(value), std::to_string(nearest),
                   std::to_string(range.low) + " to " + std::to_string(range.high));
    return nearest;
}

int ReadInt(const std::string& key, int defaultValue, Range range) {
    return InRange(key, Store().GetInt(key, defaultValue), range);
}

// A row index into a reward table; the table's size itself means "every reward is owned". Without
// the table (it failed to load) there is nothing to hold the index against.
template <class List>
Range IndexInto(const List& list) {
    const int rows = list ? int(list->size()) : 0;
    return {0, rows > 0 ? rows : kIntMax};
}

int CachedInt(std::optional<int>& cache, const char* key, int defaultValue, Range range) {
    if (!cache)
        cache = ReadInt(key, defaultValue, range);
    return *cache;
}

void SetCachedInt(std::optional<int>& cache, const char* key, int value) {
    if (value == cache)
        return;
    cache = value;
    Store().SetInt(key, value);
}

// The store writes 1 only while the cache is not 1: a flag that is set once and stays.
void RaiseFlag(std::optional<int>& cache, const char* key) {
    SetCachedInt(cache, key, 1);
}

// `accept` tells whether a stored text is valid; an invalid one reads as the default.
template <class Accept>
const std::string& CachedText(std::optional<std::string>& cache, const char* key, const char* defaultValue,
                              Accept accept) {
    if (!cache) {
        cache = Store().GetString(key, defaultValue);
        if (!accept(*cache)) {
            ReportReplaced(key, "'" + qv::Log::Printable(cache->substr(0, 80)) + "'",
                           std::string("'") + defaultValue + "'", "the values it can have");
            cache = defaultValue;
        }
    }
    return *cache;
}

const std::string& CachedText(std::optional<std::string>& cache, const char* key, const char* defaultValue) {
    return CachedText(cache, key, defaultValue, [](const std::string&) { return true; });
}

void SetCachedText(std::optional<std::string>& cache, const char* key, const std::string& value) {
    if (value == cache)
        return;
    cache = value;
    Store().SetString(key, value);
}

bool IsDigits(const std::string& text) {
    return !text.empty() && text.size() <= 7 && text[0] != '0' &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A stored day number: "0" (never), or the canonical decimal text of a day from 2000 to 9999. A
// day after today is kept: it is what a clock set back leaves behind, and reading it as "never"
// would grant that day's claim again.
bool IsPlausibleDay(const std::string& text) {
    if (text == "0")
        return true;
    if (!IsDigits(text))
        return false;
    static const int first = std::stoi(PlayerPrefsManager::DayNumber(2000, 1, 1));
    static const int last = std::stoi(PlayerPrefsManager::DayNumber(9999, 12, 31));
    const int day = std::stoi(text);
    return day >= first && day <= last;
}

// Today's day number when fixed for the run (--date); empty: the local clock.
std::string& FixedToday() {
    static std::string day;
    return day;
}

// A selected item must be one the table has; without the table nothing can be checked.
template <class List>
bool IsItemOf(const List& list, const std::string& id) {
    if (!list || list->empty())
        return true;
    return std::any_of(list->begin(), list->end(),
                       [&](const auto& row) { return row && row->ID && *row->ID == id; });
}

int OwnedState(std::unordered_map<std::string, int>& dictionary, const char* prefix, const std::string& id) {
    if (id == "1")
        return 1;  // the first item of every kind is owned from the first start
    auto it = dictionary.find(id);
    if (it == dictionary.end())
        it = dictionary.emplace(id, ReadInt(prefix + id, 0, kFlag)).first;
    return it->second;
}

// An id that was never looked up gets no dictionary entry here; the next OwnedState call reads the
// 1 just written. An existing entry must be changed, or a remembered 0 would keep the item locked
// for this run.
void MarkOwned(std::unordered_map<std::string, int>& dictionary, const char* prefix, const std::string& id) {
    auto it = dictionary.find(id);
    if (it != dictionary.end())
        it->second = 1;
    Store().SetInt(prefix + id, 1);
}

// Stage 3 gives "KeyState_3". Reading and writing share this function so that their keys cannot
// drift apart.
std::string StageKeyName(int stage) {
    return "KeyState_" + std::to_string(stage);
}

}  // namespace

// ---- coins and the shop hint ----

int PlayerPrefsManager::GetCoin() {
    return CachedInt(Coin, "CoinCount", 0, kCount);
}

void PlayerPrefsManager::AddCoin(int value, bool showtips) {
    if (value > 0 && showtips)
        SetShowTips(1);
    // Work on the loaded balance: the store, not the cache, holds it before the first read.
    int64_t sum = static_cast<int64_t>(GetCoin()) + value;
    if (sum < 0 || sum > std::numeric_limits<int>::max())
        return;
    Coin = static_cast<int>(sum);
    Store().SetInt("CoinCount", *Coin);
}

int PlayerPrefsManager::GetShowTips() {
    return CachedInt(TipsValue, "Tips", 0, kFlag);
}
void PlayerPrefsManager::SetShowTips(int tip) {
    SetCachedInt(TipsValue, "Tips", tip);
}

// ---- season position ----

int PlayerPrefsManager::GetCurSeason() {
    return CachedInt(curSeason, "CurSeason", 1, Range{1, kMaxSeason});
}
void PlayerPrefsManager::SetCurSeason(int value) {
    SetCachedInt(curSeason, "CurSeason", value);
}
int PlayerPrefsManager::GetCurStage() {
    // Up to the season's stage count plus its bonus level: a stage at the end of its season is
    // moved on to the next season by the season check at start-up.
    if (!curStage) {
        auto table = DataManager::GetLevelDataList();
        const int stages = LevelData::StageCount(table.get(), GetCurSeason());
        curStage = ReadInt("CurrentStage", 0, Range{0, std::max(stages, 0) + 1});
    }
    return *curStage;
}
void PlayerPrefsManager::SetCurStage(int value) {
    SetCachedInt(curStage, "CurrentStage", value);
}

// ---- one-time flags ----

int PlayerPrefsManager::GetRateState() {
    return CachedInt(HasRate, "RateState", 0, kFlag);
}

void PlayerPrefsManager::SetRateState() {
    HasRate = 1;
    Store().SetInt("RateState", 1);
}

int PlayerPrefsManager::GetFirstLose() {
    return CachedInt(FirstLoseFlag, "FirstLose", 0, kFlag);
}
void PlayerPrefsManager::SetFirstLose() {
    RaiseFlag(FirstLoseFlag, "FirstLose");
}
int PlayerPrefsManager::GetTutorialStartTapFlag() {
    return CachedInt(TutorialTapStart, "TutorialTapStart", 0, kFlag);
}
void PlayerPrefsManager::SetTutorialStartTapFlag() {
    RaiseFlag(TutorialTapStart, "TutorialTapStart");
}
int PlayerPrefsManager::GetTutorialFlag() {
    return ReadInt("Toturial", 0, kFlag);
}
void PlayerPrefsManager::SetToturialFinish() {
    Store().SetInt("Toturial", 1);
}

// ---- video coins ----

int PlayerPrefsManager::GetVideoCoinTimes() {
    return CachedInt(VideoCoinTimes, "VideoCoinTimes", 0, Range{0, GameDefine::VideoCoinTimes});
}
void PlayerPrefsManager::SetVideoCoinTimes(int value) {
    SetCachedInt(VideoCoinTimes, "VideoCoinTimes", value);
}
std::string PlayerPrefsManager::GetVideoCoinDay() {
    return CachedText(VideoCoinDay, "VideoCoinDay", "0", IsPlausibleDay);
}
void PlayerPrefsManager::SetVideoCoinday(const std::string& value) {
    SetCachedText(VideoCoinDay, "VideoCoinDay", value);
}

// ---- opponent difficulty ----

int PlayerPrefsManager::GetCurrentAILevel() {
    // Reads clamp to 10..90 by rule; only what no write can give (outside 10..100) is reported.
    if (!mCurrentAILevel)
        mCurrentAILevel = std::clamp(ReadInt("CurrentAILevel", 30, Range{10, 100}), 10, 90);
    return *mCurrentAILevel;
}

void PlayerPrefsManager::SetCurrentAILevel(int value) {
    mCurrentAILevel = std::clamp(value, 10, 100);
    Store().SetInt("CurrentAILevel", *mCurrentAILevel);
}

// ---- daily bonus ----

int PlayerPrefsManager::GetBounsTimes() {
    return CachedInt(BounsTimes, "BounsTimes", 0, Range{0, int(GameDefine::DailyBonus.size())});
}
void PlayerPrefsManager::SetBounsTimes(int value) {
    SetCachedInt(BounsTimes, "BounsTimes", value);
}
bool PlayerPrefsManager::IsFinishBouns() {
    return GetBounsTimes() > 5;
}
int PlayerPrefsManager::GetBonusFirstCheck() {
    return CachedInt(BonusFirstCheck, "BonusFirstCheck", 0, Range{0, 2});
}
void PlayerPrefsManager::SetBonusFirstCheck(int value) {
    SetCachedInt(BonusFirstCheck, "BonusFirstCheck", value);
}
std::string PlayerPrefsManager::GetBounsDay() {
    return CachedText(BounsDay, "BounsDayString", "0", IsPlausibleDay);
}
void PlayerPrefsManager::SetBounsday(const std::string& value) {
    SetCachedText(BounsDay, "BounsDayString", value);
}

// ---- level-reward bar ----

int PlayerPrefsManager::GetLevelRewardProgress() {
    return CachedInt(LevelRewardProgress, "LevelRewardProgress", 0, Range{0, 100});
}
void PlayerPrefsManager::SetLevelRewardProgress(int value) {
    SetCachedInt(LevelRewardProgress, "LevelRewardProgress", value);
}
int PlayerPrefsManager::GetTargetrRewardIndex() {
    return CachedInt(TargetrRewardIndex, "TargetrRewardIndex", 0,
                     IndexInto(DataManager::GetBikeRewardDataList()));
}
void PlayerPrefsManager::SetTargetrRewardIndex(int value) {
    SetCachedInt(TargetrRewardIndex, "TargetrRewardIndex", value);
}
int PlayerPrefsManager::GetGetLevelRewardNum() {
    return CachedInt(GetLevelRewardNum, "GetLevelRewardNum", 0, kCount);
}
void PlayerPrefsManager::SetGetLevelRewardNum(int value) {
    SetCachedInt(GetLevelRewardNum, "GetLevelRewardNum", value);
}
int PlayerPrefsManager::GetCurlevelRewardSubTimes() {
    return CachedInt(LevelRewardSubTimes, "LevelRewardSubTimes", 0, kCount);
}
void PlayerPrefsManager::SetCurLevelRewardSubTimes(int value) {
    SetCachedInt(LevelRewardSubTimes, "LevelRewardSubTimes", value);
}
int PlayerPrefsManager::GetMaxLevelRewardNum() {
    return CachedInt(MaxLevelRewardNum, "MaxLevelRewardNum", 0, kStageCode);
}
void PlayerPrefsManager::SetMaxLevelRewardNum(int value) {
    SetCachedInt(MaxLevelRewardNum, "MaxLevelRewardNum", value);
}

// ---- gift box ----

int PlayerPrefsManager::GetTargetBoxIndex() {
    return CachedInt(TargetBoxIndex, "TargetBoxIndex", 0, IndexInto(DataManager::GetBoxRewardDataList()));
}
void PlayerPrefsManager::SetTargetrBoxIndex(int value) {
    SetCachedInt(TargetBoxIndex, "TargetBoxIndex", value);
}
int PlayerPrefsManager::GetBoxMaxLevelRewardNum() {
    return CachedInt(BoxMaxLevelRewardNum, "MaxLevelBoxRewardNum", 0, kStageCode);
}
void PlayerPrefsManager::SetBoxMaxLevelRewardNum(int value) {
    SetCachedInt(BoxMaxLevelRewardNum, "MaxLevelBoxRewardNum", value);
}

// ---- keys and the chest room ----

int PlayerPrefsManager::GetKeyNum() {
    return CachedInt(KeyNum, "KeyNum", 0, kCount);
}
void PlayerPrefsManager::SetKeyNum(int value) {
    SetCachedInt(KeyNum, "KeyNum", value);
}
int PlayerPrefsManager::GetTargetSkinIndex() {
    return CachedInt(TargetSkinIndex, "TargetSkinIndex", 0, IndexInto(DataManager::GetSkinRewardDataList()));
}
void PlayerPrefsManager::SetTargetSkinIndex(int value) {
    SetCachedInt(TargetSkinIndex, "TargetSkinIndex", value);
}
int PlayerPrefsManager::GetKeyMaxLevel() {
    return CachedInt(KeyMaxLevel, "KeyMaxLevel", 0, kSeasonOrNone);
}

void PlayerPrefsManager::SetKeyMaxLevel(int value) {
    // Compare with the stored level, read first: the key must never go down.
    if (value <= GetKeyMaxLevel())
        return;
    // The guard has already loaded the cache and shown that the value is greater, so no further
    // comparison is needed. With 4 stored, 3 and 4 are ignored and 5 is written.
    KeyMaxLevel = value;
    Store().SetInt("KeyMaxLevel", value);
}

int PlayerPrefsManager::GetStageKey(int stage) {
    return ReadInt(StageKeyName(stage), 0, kFlag);
}
void PlayerPrefsManager::SetStageKey(int stage, int value) {
    Store().SetInt(StageKeyName(stage), value);
}

void PlayerPrefsManager::ClearKeyStage() {
    // The bound 5 covers stages 0 to 4; a key stored for stage 5 or above would survive the
    // clearing.
    for (int stage = 0; stage < 5; ++stage) {
        // An absent key reads as 0 and is skipped, so clearing does not create entries for
        // untouched stages.
        if (GetStageKey(stage) != 0)
            SetStageKey(stage, 0);
    }
}

// ---- analytics marker ----

int PlayerPrefsManager::GetFlurryMaxLevel() {
    return CachedInt(FlurryMaxLevel, "FlurryMaxLevel", 0, kStageCode);
}
void PlayerPrefsManager::SetFlurryMaxLevel(int value) {
    SetCachedInt(FlurryMaxLevel, "FlurryMaxLevel", value);
}

// ---- player and selected items ----

std::string PlayerPrefsManager::GetPlayerName() {
    return CachedText(PlayerName, "yourName", "Player");
}
void PlayerPrefsManager::SetPlayerName(const std::string& newname) {
    SetCachedText(PlayerName, "yourName", newname);
}
std::string PlayerPrefsManager::GetCurPlayerSkin() {
    return CachedText(CurUsedPlayerSkin, "CurUsedPlayerSkin", "1", [](const std::string& id) {
        return IsItemOf(DataManager::GetCharacterDataList(), id);
    });
}
void PlayerPrefsManager::SetCurPlayerSkin(const std::string& value) {
    SetCachedText(CurUsedPlayerSkin, "CurUsedPlayerSkin", value);
}
std::string PlayerPrefsManager::GetCurBikeSkin() {
    return CachedText(CurUsedBikeSkin, "CurUsedBikeSkin", "1",
                      [](const std::string& id) { return IsItemOf(DataManager::GetBikeDataList(), id); });
}
void PlayerPrefsManager::SetCurBikeSkin(const std::string& value) {
    SetCachedText(CurUsedBikeSkin, "CurUsedBikeSkin", value);
}
std::string PlayerPrefsManager::GetCurTrick() {
    return CachedText(CurUseTrick, "CurUseTrick", "1",
                      [](const std::string& id) { return IsItemOf(DataManager::GetTricksDataList(), id); });
}
void PlayerPrefsManager::SetCurTrick(const std::string& value) {
    SetCachedText(CurUseTrick, "CurUseTrick", value);
}

// ---- ownership ----

int PlayerPrefsManager::GetCharacterState(const std::string& id) {
    return OwnedState(CharacterStateDic, "character_", id);
}
void PlayerPrefsManager::SetCharacterState(const std::string& id) {
    MarkOwned(CharacterStateDic, "character_", id);
    ItemOwnedEvent.Invoke(OwnedItem::Character, id);
}
int PlayerPrefsManager::GetBikeState(const std::string& id) {
    return OwnedState(BikeStateDic, "bike_", id);
}
void PlayerPrefsManager::SetBikeState(const std::string& id) {
    MarkOwned(BikeStateDic, "bike_", id);
    ItemOwnedEvent.Invoke(OwnedItem::Bike, id);
}
int PlayerPrefsManager::GetTricksState(const std::string& id) {
    return OwnedState(TricksStateDic, "tricks_", id);
}
void PlayerPrefsManager::SetTricksState(const std::string& id) {
    MarkOwned(TricksStateDic, "tricks_", id);
    ItemOwnedEvent.Invoke(OwnedItem::Tricks, id);
}

// ---- settings ----

int PlayerPrefsManager::GetSoundState() {
    return ReadInt("SoundState", 1, kFlag);
}
void PlayerPrefsManager::SetSoundState(int value) {
    Store().SetInt("SoundState", value);
}
int PlayerPrefsManager::GetMusicState() {
    return ReadInt("MusicState", 1, kFlag);
}
void PlayerPrefsManager::SetMusicState(int value) {
    Store().SetInt("MusicState", value);
}

// ---- bonus levels ----

int PlayerPrefsManager::GetLastPlayedBonusLevelID() {
    return ReadInt("LastPlayedBonusLevelID", 0, kSeasonOrNone);
}
void PlayerPrefsManager::SetLastPlayedBonusLevelID(int value) {
    Store().SetInt("LastPlayedBonusLevelID", value);
}
int PlayerPrefsManager::GetBonusShowVideoPlayAgain() {
    return ReadInt("BonusShowVideoPlayAgain", 0, kFlag);
}
void PlayerPrefsManager::SetBonusShowVideoPlayAgain(int value) {
    Store().SetInt("BonusShowVideoPlayAgain", value);
}

// ---- helpers ----

PlayerPrefsManager::Batch::Batch() {
    Store().BeginBatch();
}

PlayerPrefsManager::Batch::~Batch() {
    Store().EndBatch();
}

void PlayerPrefsManager::Save() {
    Store().Save();
}

std::string PlayerPrefsManager::DayNumber(int year, unsigned month, unsigned day) {
    using namespace std::chrono;
    // The parameters year, month and day hide the chrono types of the same names, so those types
    // need their full qualification despite the using directive.
    year_month_day date{std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}};
    // ok() rejects impossible dates such as 30 February, and the year test keeps the count from
    // going negative. "0" is also the valid result for 1 January of year 1.
    if (!date.ok() || year < 1)
        return "0";
    // Converting both dates to sys_days makes the subtraction a count of whole days, leap years
    // included: 2 January of year 1 gives "1" and 1 January of year 2 gives "365".
    return std::to_string((sys_days{date} - sys_days{std::chrono::year{1} / January / 1}).count());
}

std::string PlayerPrefsManager::DayNumberOf(const std::string& isoDate) {
    int year = 0;
    unsigned month = 0, day = 0;
    char tail = 0;
    if (isoDate.size() != 10 || isoDate[4] != '-' || isoDate[7] != '-' ||
        std::sscanf(isoDate.c_str(), "%4d-%2u-%2u%c", &year, &month, &day, &tail) != 3)
        return "0";
    return DayNumber(year, month, day);
}

void PlayerPrefsManager::FixToday(const std::string& dayNumber) {
    if (!dayNumber.empty() && !IsDigits(dayNumber)) {
        qv::Log::Warning("progress: '" + qv::Log::Printable(dayNumber) + "' is no day number; today stays " +
                         TodayDayNumber());
        return;
    }
    FixedToday() = dayNumber;
}

bool PlayerPrefsManager::IsNewDay(const std::string& storedDay) {
    const std::string today = TodayDayNumber();
    if (storedDay == today)
        return false;
    // Both are canonical decimal texts (the getters see to it): the longer one is the later day.
    if (storedDay.size() != today.size())
        return today.size() > storedDay.size();
    return today > storedDay;
}

std::string PlayerPrefsManager::TodayDayNumber() {
    if (!FixedToday().empty())
        return FixedToday();
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return DayNumber(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                     static_cast<unsigned>(local.tm_mday));
}

void PlayerPrefsManager::ResetCachesForTests() {
    for (std::optional<int>* cache : {&Coin,
                                      &TipsValue,
                                      &curSeason,
                                      &curStage,
                                      &HasRate,
                                      &VideoCoinTimes,
                                      &mCurrentAILevel,
                                      &BounsTimes,
                                      &BonusFirstCheck,
                                      &LevelRewardProgress,
                                      &TargetrRewardIndex,
                                      &GetLevelRewardNum,
                                      &LevelRewardSubTimes,
                                      &MaxLevelRewardNum,
                                      &TargetBoxIndex,
                                      &BoxMaxLevelRewardNum,
                                      &KeyNum,
                                      &TargetSkinIndex,
                                      &KeyMaxLevel,
                                      &FlurryMaxLevel,
                                      &FirstLoseFlag,
                                      &TutorialTapStart})
        cache->reset();
    for (std::optional<std::string>* cache :
         {&PlayerName, &CurUsedPlayerSkin, &CurUsedBikeSkin, &CurUseTrick, &VideoCoinDay, &BounsDay})
        cache->reset();
    CharacterStateDic.clear();
    BikeStateDic.clear();
    TricksStateDic.clear();
    ReportedKeys().clear();
}

}  // namespace quorvex
