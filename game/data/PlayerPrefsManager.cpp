#include "game/data/PlayerPrefsManager.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <limits>

#include "engine/store/KeyValueStore.h"

namespace quorvex {
namespace {

qv::KeyValueStore& Store() {
    return qv::KeyValueStore::Main();
}

int CachedInt(int& cache, const char* key, int defaultValue) {
    if (cache == -1)
        cache = Store().GetInt(key, defaultValue);
    return cache;
}

void SetCachedInt(int& cache, const char* key, int value) {
    if (value == cache)
        return;
    cache = value;
    Store().SetInt(key, value);
}

// The store writes 1 only while the cache is not 1: a flag that is set once and stays.
void RaiseFlag(int& cache, const char* key) {
    SetCachedInt(cache, key, 1);
}

const std::string& CachedText(std::string& cache, const char* key, const char* defaultValue) {
    if (cache.empty())
        cache = Store().GetString(key, defaultValue);
    return cache;
}

void SetCachedText(std::string& cache, const char* key, const std::string& value) {
    if (value == cache)
        return;
    cache = value;
    Store().SetString(key, value);
}

int OwnedState(std::unordered_map<std::string, int>& dictionary, const char* prefix, const std::string& id) {
    if (id == "1")
        return 1;  // the first item of every kind is owned from the first start
    auto it = dictionary.find(id);
    if (it == dictionary.end())
        it = dictionary.emplace(id, Store().GetInt(prefix + id, 0)).first;
    return it->second;
}

void MarkOwned(std::unordered_map<std::string, int>& dictionary, const char* prefix, const std::string& id) {
    auto it = dictionary.find(id);
    if (it != dictionary.end())
        it->second = 1;
    Store().SetInt(prefix + id, 1);
}

std::string StageKeyName(int stage) {
    return "KeyState_" + std::to_string(stage);
}

}  // namespace

// ---- coins and the shop hint ----

int PlayerPrefsManager::GetCoin() {
    return CachedInt(Coin, "CoinCount", 0);
}

void PlayerPrefsManager::AddCoin(int value, bool showtips) {
    if (value > 0 && showtips)
        SetShowTips(1);
    // Work on the loaded balance: adding to the unread marker (−1) would overwrite the stored
    // balance with a wrong one.
    int64_t sum = static_cast<int64_t>(GetCoin()) + value;
    if (sum < 0 || sum > std::numeric_limits<int>::max())
        return;
    Coin = static_cast<int>(sum);
    Store().SetInt("CoinCount", Coin);
}

int PlayerPrefsManager::GetShowTips() {
    return CachedInt(TipsValue, "Tips", 0);
}
void PlayerPrefsManager::SetShowTips(int tip) {
    SetCachedInt(TipsValue, "Tips", tip);
}

// ---- season position ----

int PlayerPrefsManager::GetCurSeason() {
    return CachedInt(curSeason, "CurSeason", 1);
}
void PlayerPrefsManager::SetCurSeason(int value) {
    SetCachedInt(curSeason, "CurSeason", value);
}
int PlayerPrefsManager::GetCurStage() {
    return CachedInt(curStage, "CurrentStage", 0);
}
void PlayerPrefsManager::SetCurStage(int value) {
    SetCachedInt(curStage, "CurrentStage", value);
}

// ---- one-time flags ----

int PlayerPrefsManager::GetRateState() {
    return CachedInt(HasRate, "RateState", 0);
}

void PlayerPrefsManager::SetRateState() {
    HasRate = 1;
    Store().SetInt("RateState", 1);
}

int PlayerPrefsManager::GetFirstLose() {
    return CachedInt(FirstLoseFlag, "FirstLose", 0);
}
void PlayerPrefsManager::SetFirstLose() {
    RaiseFlag(FirstLoseFlag, "FirstLose");
}
int PlayerPrefsManager::GetTutorialStartTapFlag() {
    return CachedInt(TutorialTapStart, "TutorialTapStart", 0);
}
void PlayerPrefsManager::SetTutorialStartTapFlag() {
    RaiseFlag(TutorialTapStart, "TutorialTapStart");
}
int PlayerPrefsManager::GetTutorialFlag() {
    return Store().GetInt("Toturial", 0);
}
void PlayerPrefsManager::SetToturialFinish() {
    Store().SetInt("Toturial", 1);
}

// ---- video coins ----

int PlayerPrefsManager::GetVideoCoinTimes() {
    return CachedInt(VideoCoinTimes, "VideoCoinTimes", 0);
}
void PlayerPrefsManager::SetVideoCoinTimes(int value) {
    SetCachedInt(VideoCoinTimes, "VideoCoinTimes", value);
}
std::string PlayerPrefsManager::GetVideoCoinDay() {
    return CachedText(VideoCoinDay, "VideoCoinDay", "0");
}
void PlayerPrefsManager::SetVideoCoinday(const std::string& value) {
    SetCachedText(VideoCoinDay, "VideoCoinDay", value);
}

// ---- opponent difficulty ----

int PlayerPrefsManager::GetCurrentAILevel() {
    if (mCurrentAILevel == -1)
        mCurrentAILevel = std::clamp(Store().GetInt("CurrentAILevel", 30), 10, 90);
    return mCurrentAILevel;
}

void PlayerPrefsManager::SetCurrentAILevel(int value) {
    mCurrentAILevel = std::clamp(value, 10, 100);
    Store().SetInt("CurrentAILevel", mCurrentAILevel);
}

// ---- daily bonus ----

int PlayerPrefsManager::GetBounsTimes() {
    return CachedInt(BounsTimes, "BounsTimes", 0);
}
void PlayerPrefsManager::SetBounsTimes(int value) {
    SetCachedInt(BounsTimes, "BounsTimes", value);
}
bool PlayerPrefsManager::IsFinishBouns() {
    return GetBounsTimes() > 5;
}
int PlayerPrefsManager::GetBonusFirstCheck() {
    return CachedInt(BonusFirstCheck, "BonusFirstCheck", 0);
}
void PlayerPrefsManager::SetBonusFirstCheck(int value) {
    SetCachedInt(BonusFirstCheck, "BonusFirstCheck", value);
}
std::string PlayerPrefsManager::GetBounsDay() {
    return CachedText(BounsDay, "BounsDayString", "0");
}
void PlayerPrefsManager::SetBounsday(const std::string& value) {
    SetCachedText(BounsDay, "BounsDayString", value);
}

// ---- level-reward bar ----

int PlayerPrefsManager::GetLevelRewardProgress() {
    return CachedInt(LevelRewardProgress, "LevelRewardProgress", 0);
}
void PlayerPrefsManager::SetLevelRewardProgress(int value) {
    SetCachedInt(LevelRewardProgress, "LevelRewardProgress", value);
}
int PlayerPrefsManager::GetTargetrRewardIndex() {
    return CachedInt(TargetrRewardIndex, "TargetrRewardIndex", 0);
}
void PlayerPrefsManager::SetTargetrRewardIndex(int value) {
    SetCachedInt(TargetrRewardIndex, "TargetrRewardIndex", value);
}
int PlayerPrefsManager::GetGetLevelRewardNum() {
    return CachedInt(GetLevelRewardNum, "GetLevelRewardNum", 0);
}
void PlayerPrefsManager::SetGetLevelRewardNum(int value) {
    SetCachedInt(GetLevelRewardNum, "GetLevelRewardNum", value);
}
int PlayerPrefsManager::GetCurlevelRewardSubTimes() {
    return CachedInt(LevelRewardSubTimes, "LevelRewardSubTimes", 0);
}
void PlayerPrefsManager::SetCurLevelRewardSubTimes(int value) {
    SetCachedInt(LevelRewardSubTimes, "LevelRewardSubTimes", value);
}
int PlayerPrefsManager::GetMaxLevelRewardNum() {
    return CachedInt(MaxLevelRewardNum, "MaxLevelRewardNum", 0);
}
void PlayerPrefsManager::SetMaxLevelRewardNum(int value) {
    SetCachedInt(MaxLevelRewardNum, "MaxLevelRewardNum", value);
}

// ---- gift box ----

int PlayerPrefsManager::GetTargetBoxIndex() {
    return CachedInt(TargetBoxIndex, "TargetBoxIndex", 0);
}
void PlayerPrefsManager::SetTargetrBoxIndex(int value) {
    SetCachedInt(TargetBoxIndex, "TargetBoxIndex", value);
}
int PlayerPrefsManager::GetBoxMaxLevelRewardNum() {
    return CachedInt(BoxMaxLevelRewardNum, "MaxLevelBoxRewardNum", 0);
}
void PlayerPrefsManager::SetBoxMaxLevelRewardNum(int value) {
    SetCachedInt(BoxMaxLevelRewardNum, "MaxLevelBoxRewardNum", value);
}

// ---- keys and the chest room ----

int PlayerPrefsManager::GetKeyNum() {
    return CachedInt(KeyNum, "KeyNum", 0);
}
void PlayerPrefsManager::SetKeyNum(int value) {
    SetCachedInt(KeyNum, "KeyNum", value);
}
int PlayerPrefsManager::GetTargetSkinIndex() {
    return CachedInt(TargetSkinIndex, "TargetSkinIndex", 0);
}
void PlayerPrefsManager::SetTargetSkinIndex(int value) {
    SetCachedInt(TargetSkinIndex, "TargetSkinIndex", value);
}
int PlayerPrefsManager::GetKeyMaxLevel() {
    return CachedInt(KeyMaxLevel, "KeyMaxLevel", 0);
}

void PlayerPrefsManager::SetKeyMaxLevel(int value) {
    // Compare with the stored level, not the unread marker: the key must never go down.
    if (value <= GetKeyMaxLevel())
        return;
    KeyMaxLevel = value;
    Store().SetInt("KeyMaxLevel", value);
}

int PlayerPrefsManager::GetStageKey(int stage) {
    return Store().GetInt(StageKeyName(stage), 0);
}
void PlayerPrefsManager::SetStageKey(int stage, int value) {
    Store().SetInt(StageKeyName(stage), value);
}

void PlayerPrefsManager::ClearKeyStage() {
    for (int stage = 0; stage < 5; ++stage) {
        if (GetStageKey(stage) != 0)
            SetStageKey(stage, 0);
    }
}

// ---- analytics marker ----

int PlayerPrefsManager::GetFlurryMaxLevel() {
    return CachedInt(FlurryMaxLevel, "FlurryMaxLevel", 0);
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
    return CachedText(CurUsedPlayerSkin, "CurUsedPlayerSkin", "1");
}
void PlayerPrefsManager::SetCurPlayerSkin(const std::string& value) {
    SetCachedText(CurUsedPlayerSkin, "CurUsedPlayerSkin", value);
}
std::string PlayerPrefsManager::GetCurBikeSkin() {
    return CachedText(CurUsedBikeSkin, "CurUsedBikeSkin", "1");
}
void PlayerPrefsManager::SetCurBikeSkin(const std::string& value) {
    SetCachedText(CurUsedBikeSkin, "CurUsedBikeSkin", value);
}
std::string PlayerPrefsManager::GetCurTrick() {
    return CachedText(CurUseTrick, "CurUseTrick", "1");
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
    return Store().GetInt("SoundState", 1);
}
void PlayerPrefsManager::SetSoundState(int value) {
    Store().SetInt("SoundState", value);
}
int PlayerPrefsManager::GetMusicState() {
    return Store().GetInt("MusicState", 1);
}
void PlayerPrefsManager::SetMusicState(int value) {
    Store().SetInt("MusicState", value);
}

// ---- bonus levels ----

int PlayerPrefsManager::GetLastPlayedBonusLevelID() {
    return Store().GetInt("LastPlayedBonusLevelID", 0);
}
void PlayerPrefsManager::SetLastPlayedBonusLevelID(int value) {
    Store().SetInt("LastPlayedBonusLevelID", value);
}
int PlayerPrefsManager::GetBonusShowVideoPlayAgain() {
    return Store().GetInt("BonusShowVideoPlayAgain", 0);
}
void PlayerPrefsManager::SetBonusShowVideoPlayAgain(int value) {
    Store().SetInt("BonusShowVideoPlayAgain", value);
}

// ---- helpers ----

void PlayerPrefsManager::Save() {
    Store().Save();
}

std::string PlayerPrefsManager::DayNumber(int year, unsigned month, unsigned day) {
    using namespace std::chrono;
    year_month_day date{std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}};
    if (!date.ok() || year < 1)
        return "0";
    return std::to_string((sys_days{date} - sys_days{std::chrono::year{1} / January / 1}).count());
}

std::string PlayerPrefsManager::TodayDayNumber() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return DayNumber(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                     static_cast<unsigned>(local.tm_mday));
}

void PlayerPrefsManager::ResetCachesForTests() {
    for (int* cache : {&Coin,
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
                       &TutorialTapStart}) {
        *cache = -1;
    }
    for (std::string* cache : {&PlayerName, &CurUsedPlayerSkin, &CurUsedBikeSkin, &CurUseTrick, &VideoCoinDay,
                               &BounsDay, &CurBg}) {
        cache->clear();
    }
    CharacterStateDic.clear();
    BikeStateDic.clear();
    TricksStateDic.clear();
}

}  // namespace quorvex
