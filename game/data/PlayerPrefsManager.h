#pragma once
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/core/Event.h"

namespace quorvex {

/// Everything the game remembers between runs: coins, selected and owned items, season progress,
/// reward counters, keys, settings and one-time flags. The only code that reads or writes the
/// progress store (qv::KeyValueStore::Main()); static, never instantiated. Main thread only.
///
/// Cached keys are read from the store once per run (a cache is empty until its key is read) and
/// every change is written through at once, so a completed setter survives the process being killed. Uncached
/// keys go to the store on every call. The store supplies the default for every absent key, so no getter
/// fails.
///
/// Every value read is checked against what it can be (season ≥ 1, a stage within its season and
/// bonus level, coins and counters ≥ 0, flags 0 or 1, reward rows within their tables, a day number
/// of a plausible day, a selected item the table has). A value outside is logged once per key and
/// run, with the key and the value, and the nearest valid value is used (a flag outside 0..1 reads
/// as 0, not set, as every reader of a flag treats it; a text reads as its default);
/// the store keeps the bad value until the key is next written.
class PlayerPrefsManager {
  public:
    PlayerPrefsManager() = delete;

    // ---- coins and the shop hint ----

    /// The coin balance ("CoinCount", default 0).
    static int GetCoin();
    /// Adds `value` coins (negative spends). When `value` > 0 and `showtips`, sets the shop hint
    /// first. A change that would leave the balance negative (or beyond the int range) changes
    /// nothing: there is no partial payment.
    static void AddCoin(int value, bool showtips);
    /// The shop hint ("Tips", default 0): 1 = the menu may point at the shop.
    static int GetShowTips();
    /// Sets the shop hint; writes only when it changes.
    static void SetShowTips(int tip);

    // ---- season position ----

    /// Current season, counting from 1 ("CurSeason", default 1).
    static int GetCurSeason();
    /// Sets the current season; writes only when it differs from the cache (so the first call of a
    /// run always writes).
    static void SetCurSeason(int value);
    /// Current stage within the season, counting from 0 ("CurrentStage", default 0).
    static int GetCurStage();
    /// Sets the current stage; writes only when it changes.
    static void SetCurStage(int value);

    // ---- one-time flags ----

    /// 1 once the rating prompt has been shown ("RateState", default 0).
    static int GetRateState();
    /// Marks the rating prompt as shown; always writes 1.
    static void SetRateState();
    /// 1 after the first lost elimination race ("FirstLose", default 0).
    static int GetFirstLose();
    /// Sets "FirstLose" to 1 (writes only while the cache is not 1).
    static void SetFirstLose();
    /// 1 after the player first started a race from the menu ("TutorialTapStart", default 0).
    static int GetTutorialStartTapFlag();
    /// Sets "TutorialTapStart" to 1 (writes only while the cache is not 1).
    static void SetTutorialStartTapFlag();
    /// 1 once the tutorial level has been finished ("Toturial", default 0; uncached).
    static int GetTutorialFlag();
    /// Writes 1 to "Toturial".
    static void SetToturialFinish();

    // ---- video coins ----

    /// Rewarded videos for coins still allowed on the day in "VideoCoinDay" ("VideoCoinTimes", default 0).
    static int GetVideoCoinTimes();
    /// Sets "VideoCoinTimes"; writes only when it changes.
    static void SetVideoCoinTimes(int value);
    /// Day number (see TodayDayNumber) to which "VideoCoinTimes" belongs ("VideoCoinDay", default "0").
    static std::string GetVideoCoinDay();
    /// Sets "VideoCoinDay"; writes only when the text changes.
    static void SetVideoCoinday(const std::string& value);

    // ---- opponent difficulty ----

    /// Opponent difficulty level ("CurrentAILevel", default 30). The stored value is clamped to
    /// 10..90 when first read; after a write the written value is returned as written.
    static int GetCurrentAILevel();
    /// Clamps `value` to 10..100, caches it and writes it, always. (A value above 90 therefore reads
    /// back as written in this run and as 90 after a restart.)
    static void SetCurrentAILevel(int value);

    // ---- daily bonus ----

    /// Daily bonuses collected ("BounsTimes", default 0).
    static int GetBounsTimes();
    /// Sets "BounsTimes"; writes only when it changes.
    static void SetBounsTimes(int value);
    /// True after six collections (GetBounsTimes() > 5).
    static bool IsFinishBouns();
    /// Start-up counter of the daily bonus ("BonusFirstCheck", default 0).
    static int GetBonusFirstCheck();
    /// Sets "BonusFirstCheck"; writes only when it changes.
    static void SetBonusFirstCheck(int value);
    /// Day number of the last collected daily bonus ("BounsDayString", default "0").
    static std::string GetBounsDay();
    /// Sets "BounsDayString"; writes only when the text changes.
    static void SetBounsday(const std::string& value);

    // ---- level-reward bar ----

    /// Fill of the level-reward bar in percent ("LevelRewardProgress", default 0).
    static int GetLevelRewardProgress();
    /// Sets "LevelRewardProgress"; writes only when it changes.
    static void SetLevelRewardProgress(int value);
    /// Row of the bike reward table the bar leads to ("TargetrRewardIndex", default 0).
    static int GetTargetrRewardIndex();
    /// Sets "TargetrRewardIndex"; writes only when it changes.
    static void SetTargetrRewardIndex(int value);
    /// Number of bars filled so far ("GetLevelRewardNum", default 0).
    static int GetGetLevelRewardNum();
    /// Sets "GetLevelRewardNum"; writes only when it changes.
    static void SetGetLevelRewardNum(int value);
    /// Races that have added to the current bar ("LevelRewardSubTimes", default 0).
    static int GetCurlevelRewardSubTimes();
    /// Sets "LevelRewardSubTimes"; writes only when it changes.
    static void SetCurLevelRewardSubTimes(int value);
    /// Highest stage code (season × 10 + stage) that has added to the bar ("MaxLevelRewardNum", default 0).
    static int GetMaxLevelRewardNum();
    /// Sets "MaxLevelRewardNum"; writes only when it changes.
    static void SetMaxLevelRewardNum(int value);

    // ---- gift box ----

    /// Row of the box reward table the next gift box gives ("TargetBoxIndex", default 0).
    static int GetTargetBoxIndex();
    /// Sets "TargetBoxIndex"; writes only when it changes.
    static void SetTargetrBoxIndex(int value);
    /// Highest stage code at which a gift box was shown ("MaxLevelBoxRewardNum", default 0).
    static int GetBoxMaxLevelRewardNum();
    /// Sets "MaxLevelBoxRewardNum"; writes only when it changes.
    static void SetBoxMaxLevelRewardNum(int value);

    // ---- keys and the chest room ----

    /// Keys held for the chest room ("KeyNum", default 0).
    static int GetKeyNum();
    /// Sets "KeyNum"; writes only when it changes.
    static void SetKeyNum(int value);
    /// Row of the skin reward table the chest room offers next ("TargetSkinIndex", default 0).
    static int GetTargetSkinIndex();
    /// Sets "TargetSkinIndex"; writes only when it changes.
    static void SetTargetSkinIndex(int value);
    /// Highest season whose keys have been set up ("KeyMaxLevel", default 0); never decreases.
    static int GetKeyMaxLevel();
    /// Raises "KeyMaxLevel" to `value`; does nothing unless `value` is greater than the stored level.
    static void SetKeyMaxLevel(int value);
    /// 1 when the key of `stage` (0 to 4) was taken in the current key season ("KeyState_" + stage,
    /// default 0; uncached).
    static int GetStageKey(int stage);
    /// Writes `value` to "KeyState_" + stage.
    static void SetStageKey(int stage, int value);
    /// Sets the key state of stages 0 to 4 to 0 where it is not already 0. Other stages are untouched.
    static void ClearKeyStage();

    // ---- analytics marker ----

    /// Highest stage code already reported to analytics ("FlurryMaxLevel", default 0).
    static int GetFlurryMaxLevel();
    /// Sets "FlurryMaxLevel"; writes only when it changes.
    static void SetFlurryMaxLevel(int value);

    // ---- player and selected items ----

    /// The player's name ("yourName", default "Player").
    static std::string GetPlayerName();
    /// Sets the player's name; writes only when the text changes.
    static void SetPlayerName(const std::string& newname);
    /// ID of the selected character ("CurUsedPlayerSkin", default "1").
    static std::string GetCurPlayerSkin();
    /// Selects a character; writes only when the ID changes.
    static void SetCurPlayerSkin(const std::string& value);
    /// ID of the selected bike ("CurUsedBikeSkin", default "1").
    static std::string GetCurBikeSkin();
    /// Selects a bike; writes only when the ID changes.
    static void SetCurBikeSkin(const std::string& value);
    /// ID of the selected victory trick ("CurUseTrick", default "1").
    static std::string GetCurTrick();
    /// Selects a victory trick; writes only when the ID changes.
    static void SetCurTrick(const std::string& value);

    // ---- ownership (0 = locked, 1 = owned; item "1" of each kind is always owned) ----

    /// The kinds of item an ownership setter marks.
    enum class OwnedItem { Character, Bike, Tricks };
    /// Raised by every ownership setter after its write, also for an item that was owned already,
    /// with the kind and the id. The store only stores: the analytics listen here
    /// (FlurryManager::ReportUnlocks, switched on with the bridge) and send the unlock events.
    static inline qv::Event<OwnedItem, const std::string&> ItemOwnedEvent;

    /// 1 when character `id` is owned ("character_" + id, default 0). "1" is owned without a lookup.
    static int GetCharacterState(const std::string& id);
    /// Marks character `id` owned (writes 1, always), then raises ItemOwnedEvent.
    static void SetCharacterState(const std::string& id);
    /// 1 when bike `id` is owned ("bike_" + id, default 0). "1" is owned without a lookup.
    static int GetBikeState(const std::string& id);
    /// Marks bike `id` owned (writes 1, always), then raises ItemOwnedEvent.
    static void SetBikeState(const std::string& id);
    /// 1 when trick `id` is owned ("tricks_" + id, default 0). "1" is owned without a lookup.
    static int GetTricksState(const std::string& id);
    /// Marks trick `id` owned (writes 1, always), then raises ItemOwnedEvent.
    static void SetTricksState(const std::string& id);

    // ---- settings (uncached) ----

    /// 1 = sound effects on ("SoundState", default 1).
    static int GetSoundState();
    /// Writes "SoundState".
    static void SetSoundState(int value);
    /// 1 = music on ("MusicState", default 1).
    static int GetMusicState();
    /// Writes "MusicState".
    static void SetMusicState(int value);

    // ---- bonus levels (uncached) ----

    /// Season number of the last bonus level started ("LastPlayedBonusLevelID", default 0).
    static int GetLastPlayedBonusLevelID();
    /// Writes "LastPlayedBonusLevelID".
    static void SetLastPlayedBonusLevelID(int value);
    /// 1 = the bonus result screen may still offer its one video ("BonusShowVideoPlayAgain", default 0).
    static int GetBonusShowVideoPlayAgain();
    /// Writes "BonusShowVideoPlayAgain".
    static void SetBonusShowVideoPlayAgain(int value);

    // ---- helpers ----

    /// Keeps every change made while it lives together: they reach the profile in one store
    /// transaction when the outermost Batch ends, so a process killed at any moment leaves all of
    /// them or none (coins spent and the item owned, a claimed day and its coins). Every grant that
    /// writes more than one key holds one. Reads inside see the new values. Main thread only;
    /// scoped, never stored.
    class Batch {
      public:
        /// Starts the batch (nested ones join the outermost).
        Batch();
        /// Commits the batch's changes when it is the outermost one.
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    };

    /// Flushes the store to disk (requested when the app gains or loses focus).
    static void Save();

    /// Today's day number: whole days from 1 January of year 1 (proleptic Gregorian) to the local
    /// date, as decimal text without sign or leading zeros ("737424" on 1 January 2020).
    static std::string TodayDayNumber();
    /// The day number of a calendar date (same form as TodayDayNumber); "0" for an invalid date.
    static std::string DayNumber(int year, unsigned month, unsigned day);
    /// The day number of a date written "YYYY-MM-DD" (as --date takes it); "0" when it is not one.
    static std::string DayNumberOf(const std::string& isoDate);
    /// Fixes today's day number for the rest of the run (--date, tests, the autoplay's moving
    /// calendar); an empty text goes back to the local clock. A text that is no day number is
    /// logged and changes nothing.
    static void FixToday(const std::string& dayNumber);
    /// True when today is a later day than `storedDay` (a stored day number; "0" is before every
    /// day). A clock set back to an earlier day is not a new day: nothing claimed on the later day
    /// is granted again, and the day counts as new once the clock has passed it.
    static bool IsNewDay(const std::string& storedDay);

    /// Puts every cache back to unread and empties the ownership dictionaries. Not used by the
    /// game: it exists only so that tests, and code that reopens the store on another profile, start
    /// from unread caches.
    static void ResetCachesForTests();

  private:
    // Each cache is empty until its key is read from the store.
    static inline std::optional<int> TipsValue;
    static inline std::optional<int> BounsTimes;
    static inline std::optional<int> BonusFirstCheck;
    static inline std::optional<int> Coin;
    static inline std::optional<int> curSeason;
    static inline std::optional<int> curStage;
    static inline std::optional<int> HasRate;
    static inline std::optional<int> VideoCoinTimes;
    static inline std::optional<int> mCurrentAILevel;
    static inline std::optional<int> LevelRewardProgress;
    static inline std::optional<int> TargetrRewardIndex;
    static inline std::optional<int> GetLevelRewardNum;
    static inline std::optional<int> LevelRewardSubTimes;
    static inline std::optional<int> MaxLevelRewardNum;
    static inline std::optional<int> TargetBoxIndex;
    static inline std::optional<int> BoxMaxLevelRewardNum;
    static inline std::optional<int> KeyNum;
    static inline std::optional<int> TargetSkinIndex;
    static inline std::optional<int> KeyMaxLevel;
    static inline std::optional<int> FlurryMaxLevel;
    static inline std::optional<int> FirstLoseFlag;
    static inline std::optional<int> TutorialTapStart;

    static inline std::optional<std::string> PlayerName;
    static inline std::optional<std::string> CurUsedPlayerSkin;
    static inline std::optional<std::string> CurUsedBikeSkin;
    static inline std::optional<std::string> CurUseTrick;
    static inline std::optional<std::string> VideoCoinDay;
    static inline std::optional<std::string> BounsDay;

    static inline std::unordered_map<std::string, int> CharacterStateDic;
    static inline std::unordered_map<std::string, int> BikeStateDic;
    static inline std::unordered_map<std::string, int> TricksStateDic;
};

}  // namespace quorvex
