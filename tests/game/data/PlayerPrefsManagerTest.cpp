/*
 * Checks how PlayerPrefsManager keeps player progress in the key-value store: defaults, key names,
 * caching, value ranges, write rules, ownership events and day numbers. The fixture opens a store
 * in a temporary folder, and its tests compare the manager's getters and setters with what the
 * store itself holds. The manager is called through static functions, so its cached values outlive
 * a closed store and must be reset when a test moves to another profile. Tests that edit the store
 * directly do so before the first read, reset the caches afterwards, or use the stale cache as the
 * thing to observe. The day number tests run without a profile, but a fixed day or a changed time
 * zone is shared by the whole process and has to be undone.
 */
#include "game/data/PlayerPrefsManager.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <climits>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"
#include "game/data/DataManager.h"

namespace quorvex {
namespace {
namespace fs = std::filesystem;
using P = PlayerPrefsManager;

qv::KeyValueStore& Store() {
    return qv::KeyValueStore::Main();
}

// Every test plays on a fresh profile on disk, through the store the game itself uses.
class PrefsTest : public ::testing::Test {
  protected:
    // A failed fatal assertion here makes the test framework skip the test body, so a test runs
    // only with an open store. The caches are dropped last because an earlier test in the same
    // process may have filled them.
    void SetUp() override {
        qv::Log::SetQuiet(true);
        // mkdtemp overwrites the six X characters in place, so it needs a writable buffer that
        // ends with them, and the string holds the real folder name afterwards.
        std::string pattern = (fs::temp_directory_path() / "qv-prefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        ASSERT_TRUE(Store().Open(qv::KeyValueStore::ProfileFileIn(folder)));
        P::ResetCachesForTests();
    }
    // The store is closed before its folder is deleted, so it no longer works on a file that is
    // going away. The error_code overload keeps a failed clean-up from throwing out of the
    // teardown.
    void TearDown() override {
        Store().Close();
        P::ResetCachesForTests();
        std::error_code ec;
        fs::remove_all(folder, ec);
        qv::Log::SetQuiet(false);
    }
    // Quits and starts the game again on the same profile.
    void Restart() {
        // Closing the store and dropping the caches leaves the file as the one source of values,
        // so whatever a getter returns after this call was either saved on disk or is a default.
        // Without the reset a value that was never saved could still be answered from memory.
        Store().Close();
        P::ResetCachesForTests();
        ASSERT_TRUE(Store().Open(qv::KeyValueStore::ProfileFileIn(folder)));
    }

    // Starts again from an empty profile.
    void FreshProfile() {
        // The folder itself is removed too, so Open has to succeed when it does not exist yet.
        // Table tests call this for every row, since a key left by one row would spoil the HasKey
        // checks and defaults of the next.
        Store().Close();
        std::error_code ec;
        fs::remove_all(folder, ec);
        ASSERT_TRUE(Store().Open(qv::KeyValueStore::ProfileFileIn(folder)));
        P::ResetCachesForTests();
    }

    // Unique to each test and kept for its whole run, because Restart must reopen the very file
    // that was closed.
    fs::path folder;
};

std::string Text(int v) {
    return std::to_string(v);
}

// ---- first start -------------------------------------------------------------------------------

TEST_F(PrefsTest, FirstStartGivesEveryDefaultAndWritesNothing) {
    struct Case {
        const char* what;
        std::function<std::string()> read;
        std::string expected;
    };
    // Numbers are turned into text so that one table can hold both integer and string getters.
    // Items 1 and 2 of each ownership family are both listed because their defaults differ: item 1
    // starts as owned, item 2 as locked.
    const Case cases[] = {
        {"coins", [] { return Text(P::GetCoin()); }, "0"},
        {"tips", [] { return Text(P::GetShowTips()); }, "0"},
        {"season", [] { return Text(P::GetCurSeason()); }, "1"},
        {"stage", [] { return Text(P::GetCurStage()); }, "0"},
        {"rate state", [] { return Text(P::GetRateState()); }, "0"},
        {"video coin times", [] { return Text(P::GetVideoCoinTimes()); }, "0"},
        {"AI level", [] { return Text(P::GetCurrentAILevel()); }, "30"},
        {"bonus times", [] { return Text(P::GetBounsTimes()); }, "0"},
        {"bonus finished", [] { return Text(P::IsFinishBouns()); }, "0"},
        {"bonus first check", [] { return Text(P::GetBonusFirstCheck()); }, "0"},
        {"level reward progress", [] { return Text(P::GetLevelRewardProgress()); }, "0"},
        {"target reward index", [] { return Text(P::GetTargetrRewardIndex()); }, "0"},
        {"level rewards got", [] { return Text(P::GetGetLevelRewardNum()); }, "0"},
        {"level reward sub times", [] { return Text(P::GetCurlevelRewardSubTimes()); }, "0"},
        {"max level reward", [] { return Text(P::GetMaxLevelRewardNum()); }, "0"},
        {"target box index", [] { return Text(P::GetTargetBoxIndex()); }, "0"},
        {"max level box reward", [] { return Text(P::GetBoxMaxLevelRewardNum()); }, "0"},
        {"keys", [] { return Text(P::GetKeyNum()); }, "0"},
        {"target skin index", [] { return Text(P::GetTargetSkinIndex()); }, "0"},
        {"key max level", [] { return Text(P::GetKeyMaxLevel()); }, "0"},
        {"analytics max level", [] { return Text(P::GetFlurryMaxLevel()); }, "0"},
        {"first lose", [] { return Text(P::GetFirstLose()); }, "0"},
        {"tutorial tap start", [] { return Text(P::GetTutorialStartTapFlag()); }, "0"},
        {"tutorial", [] { return Text(P::GetTutorialFlag()); }, "0"},
        {"sound", [] { return Text(P::GetSoundState()); }, "1"},
        {"music", [] { return Text(P::GetMusicState()); }, "1"},
        {"last bonus level", [] { return Text(P::GetLastPlayedBonusLevelID()); }, "0"},
        {"bonus video again", [] { return Text(P::GetBonusShowVideoPlayAgain()); }, "0"},
        {"stage key 0", [] { return Text(P::GetStageKey(0)); }, "0"},
        {"name", [] { return P::GetPlayerName(); }, "Player"},
        {"character", [] { return P::GetCurPlayerSkin(); }, "1"},
        {"bike", [] { return P::GetCurBikeSkin(); }, "1"},
        {"trick", [] { return P::GetCurTrick(); }, "1"},
        {"video coin day", [] { return P::GetVideoCoinDay(); }, "0"},
        {"bonus day", [] { return P::GetBounsDay(); }, "0"},
        {"character 1 owned", [] { return Text(P::GetCharacterState("1")); }, "1"},
        {"bike 1 owned", [] { return Text(P::GetBikeState("1")); }, "1"},
        {"trick 1 owned", [] { return Text(P::GetTricksState("1")); }, "1"},
        {"character 2 locked", [] { return Text(P::GetCharacterState("2")); }, "0"},
        {"bike 2 locked", [] { return Text(P::GetBikeState("2")); }, "0"},
        {"trick 2 locked", [] { return Text(P::GetTricksState("2")); }, "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.read(), c.expected) << c.what;
    // Checked after all the getters have run, so a getter that saved its default on the way would
    // show up here as a stored key.
    EXPECT_TRUE(Store().All().empty()) << "reading defaults stores nothing";
}

// ---- key names, caching and persistence ----------------------------------------------------------

// One stored key with the operations that write and read it. The key names are what saved
// profiles hold, so each is checked against the store itself.
struct KeyCase {
    std::string key;
    // Chooses between GetString and GetInt when the store is read or changed directly.
    bool isText;
    // True when the getter keeps its first answer for the rest of the run, false when it goes back
    // to the store on every call.
    bool cached;
    std::function<void()> write;  // writes `intValue` / `textValue`
    std::function<std::string()> read;
    std::string stored;  // what the store holds afterwards, as text
};

// Each written value differs from the key's default, so a getter that merely fell back to the
// default would fail. The values also lie inside the ranges applied on reading: an AI level of 55
// comes back as 55 after a restart, while 95 would come back as 90.
std::vector<KeyCase> KeyCases() {
    // The getters below capture this lambda by copy, since they are called after this function has
    // returned and a reference to it would dangle.
    auto i = [](int v) { return Text(v); };
    return {
        {"CoinCount", false, true, [] { P::AddCoin(120, false); }, [=] { return i(P::GetCoin()); }, "120"},
        {"Tips", false, true, [] { P::SetShowTips(1); }, [=] { return i(P::GetShowTips()); }, "1"},
        {"CurSeason", false, true, [] { P::SetCurSeason(3); }, [=] { return i(P::GetCurSeason()); }, "3"},
        {"CurrentStage", false, true, [] { P::SetCurStage(4); }, [=] { return i(P::GetCurStage()); }, "4"},
        {"RateState", false, true, [] { P::SetRateState(); }, [=] { return i(P::GetRateState()); }, "1"},
        {"VideoCoinTimes", false, true, [] { P::SetVideoCoinTimes(2); },
         [=] { return i(P::GetVideoCoinTimes()); }, "2"},
        {"CurrentAILevel", false, true, [] { P::SetCurrentAILevel(55); },
         [=] { return i(P::GetCurrentAILevel()); }, "55"},
        {"BounsTimes", false, true, [] { P::SetBounsTimes(4); }, [=] { return i(P::GetBounsTimes()); }, "4"},
        {"BonusFirstCheck", false, true, [] { P::SetBonusFirstCheck(2); },
         [=] { return i(P::GetBonusFirstCheck()); }, "2"},
        {"LevelRewardProgress", false, true, [] { P::SetLevelRewardProgress(70); },
         [=] { return i(P::GetLevelRewardProgress()); }, "70"},
        {"TargetrRewardIndex", false, true, [] { P::SetTargetrRewardIndex(5); },
         [=] { return i(P::GetTargetrRewardIndex()); }, "5"},
        {"GetLevelRewardNum", false, true, [] { P::SetGetLevelRewardNum(6); },
         [=] { return i(P::GetGetLevelRewardNum()); }, "6"},
        {"LevelRewardSubTimes", false, true, [] { P::SetCurLevelRewardSubTimes(7); },
         [=] { return i(P::GetCurlevelRewardSubTimes()); }, "7"},
        {"MaxLevelRewardNum", false, true, [] { P::SetMaxLevelRewardNum(23); },
         [=] { return i(P::GetMaxLevelRewardNum()); }, "23"},
        {"TargetBoxIndex", false, true, [] { P::SetTargetrBoxIndex(8); },
         [=] { return i(P::GetTargetBoxIndex()); }, "8"},
        {"MaxLevelBoxRewardNum", false, true, [] { P::SetBoxMaxLevelRewardNum(24); },
         [=] { return i(P::GetBoxMaxLevelRewardNum()); }, "24"},
        {"KeyNum", false, true, [] { P::SetKeyNum(2); }, [=] { return i(P::GetKeyNum()); }, "2"},
        {"TargetSkinIndex", false, true, [] { P::SetTargetSkinIndex(6); },
         [=] { return i(P::GetTargetSkinIndex()); }, "6"},
        {"KeyMaxLevel", false, true, [] { P::SetKeyMaxLevel(2); }, [=] { return i(P::GetKeyMaxLevel()); },
         "2"},
        {"FlurryMaxLevel", false, true, [] { P::SetFlurryMaxLevel(31); },
         [=] { return i(P::GetFlurryMaxLevel()); }, "31"},
        {"FirstLose", false, true, [] { P::SetFirstLose(); }, [=] { return i(P::GetFirstLose()); }, "1"},
        {"TutorialTapStart", false, true, [] { P::SetTutorialStartTapFlag(); },
         [=] { return i(P::GetTutorialStartTapFlag()); }, "1"},
        {"yourName", true, true, [] { P::SetPlayerName("Zo\xC3\xAB"); }, [] { return P::GetPlayerName(); },
         "Zo\xC3\xAB"},
        {"CurUsedPlayerSkin", true, true, [] { P::SetCurPlayerSkin("4"); },
         [] { return P::GetCurPlayerSkin(); }, "4"},
        {"CurUsedBikeSkin", true, true, [] { P::SetCurBikeSkin("5"); }, [] { return P::GetCurBikeSkin(); },
         "5"},
        {"CurUseTrick", true, true, [] { P::SetCurTrick("6"); }, [] { return P::GetCurTrick(); }, "6"},
        {"VideoCoinDay", true, true, [] { P::SetVideoCoinday("739000"); },
         [] { return P::GetVideoCoinDay(); }, "739000"},
        {"BounsDayString", true, true, [] { P::SetBounsday("739001"); }, [] { return P::GetBounsDay(); },
         "739001"},
        {"character_7", false, true, [] { P::SetCharacterState("7"); },
         [=] { return i(P::GetCharacterState("7")); }, "1"},
        {"bike_8", false, true, [] { P::SetBikeState("8"); }, [=] { return i(P::GetBikeState("8")); }, "1"},
        {"tricks_9", false, true, [] { P::SetTricksState("9"); }, [=] { return i(P::GetTricksState("9")); },
         "1"},
        {"SoundState", false, false, [] { P::SetSoundState(0); }, [=] { return i(P::GetSoundState()); }, "0"},
        {"MusicState", false, false, [] { P::SetMusicState(0); }, [=] { return i(P::GetMusicState()); }, "0"},
        {"LastPlayedBonusLevelID", false, false, [] { P::SetLastPlayedBonusLevelID(3); },
         [=] { return i(P::GetLastPlayedBonusLevelID()); }, "3"},
        {"BonusShowVideoPlayAgain", false, false, [] { P::SetBonusShowVideoPlayAgain(1); },
         [=] { return i(P::GetBonusShowVideoPlayAgain()); }, "1"},
        {"Toturial", false, false, [] { P::SetToturialFinish(); }, [=] { return i(P::GetTutorialFlag()); },
         "1"},
        {"KeyState_3", false, false, [] { P::SetStageKey(3, 1); }, [=] { return i(P::GetStageKey(3)); }, "1"},
    };
}

// Reads past the manager. The fallbacks are values that no case expects, so a missing key fails
// the comparison instead of looking like a stored 0 or an empty text.
std::string Stored(const KeyCase& c) {
    return c.isText ? Store().GetString(c.key, "<absent>") : Text(Store().GetInt(c.key, INT_MIN));
}

TEST_F(PrefsTest, EveryKeyIsWrittenUnderItsNameAndSurvivesARestart) {
    std::vector<KeyCase> cases = KeyCases();
    for (const KeyCase& c : cases) {
        c.write();
        // Asked of the store before the getter is called, so the check does not depend on the
        // manager's cache or on a later save.
        EXPECT_EQ(Stored(c), c.stored) << c.key << " is written at once, under this exact name";
        EXPECT_EQ(c.read(), c.stored) << c.key;
    }
    // Every listed key has been found by now, so an equal count means that no setter left an
    // additional key behind.
    EXPECT_EQ(Store().All().size(), cases.size()) << "no other key was written";
    Restart();
    for (const KeyCase& c : cases)
        EXPECT_EQ(c.read(), c.stored) << c.key << " after a restart";
}

TEST_F(PrefsTest, CachedKeysAreReadOnceAndUncachedKeysOnEveryCall) {
    for (const KeyCase& c : KeyCases()) {
        // The profile is empty, so this is the default, and for cached keys this read is also what
        // fills the cache.
        std::string first = c.read();
        // Change the store behind the manager's back: only an uncached key notices.
        if (c.isText) {
            Store().SetString(c.key, "changed");
        } else {
            // Uncached values are all 0 or 1 at this point, so the result stays valid: sound goes
            // from 1 to 0, a stage key from 0 to 1. For cached keys the result may be out of
            // range, as with the AI level where 1 - 30 gives -29, but the getter does not look at
            // it again.
            Store().SetInt(c.key, 1 - std::stoi(first));  // a different valid value (0 <-> 1)
        }
        std::string second = c.read();
        if (c.cached) {
            EXPECT_EQ(second, first) << c.key << " comes from the cache";
        } else {
            EXPECT_NE(second, first) << c.key << " is read from the store";
        }
    }
}

// ---- special rules ---------------------------------------------------------------------------------

TEST_F(PrefsTest, AddCoinNeverGoesNegativeAndSetsTheShopHintOnlyForEarnedCoins) {
    struct Case {
        const char* name;
        int balance;
        bool readFirst;  // the race manager reads the balance before anything adds to it
        int value;
        bool showtips;
        int expected;
        // Whether the Tips key exists afterwards. A key that is absent and one that holds 0 both
        // read as 0, so the test asks for the key itself.
        bool tipsSet;
    };
    // A sum below zero or above INT_MAX is refused as a whole and not cut to the limit: 10 - 50
    // leaves 10, not 0, and INT_MAX - 10 plus 20 leaves INT_MAX - 10. The hint needs both showtips
    // and a positive amount, so adding 0 or spending does not set it.
    const Case cases[] = {
        {"spending more than held", 200, true, -300, false, 200, false},
        {"spending all", 200, true, -200, false, 0, false},
        {"earning with tips", 0, true, 50, true, 50, true},
        {"earning without tips", 0, true, 50, false, 50, false},
        {"zero with tips", 10, true, 0, true, 10, false},
        {"spending with tips", 100, true, -50, true, 50, false},
        {"refused payment with tips", 10, true, -50, true, 10, false},
        {"overflow refused", INT_MAX - 10, true, 20, false, INT_MAX - 10, false},
        {"added before the first read", 500, false, 100, false, 600, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshProfile();
        // Written while the coin cache is still unread, so the first GetCoin or AddCoin picks this
        // balance up. In the row without a first read, AddCoin must load the 500 itself; starting
        // from an unread cache as if it were 0 would give 100 instead of 600.
        Store().SetInt("CoinCount", c.balance);
        if (c.readFirst) {
            EXPECT_EQ(P::GetCoin(), c.balance);
        }
        P::AddCoin(c.value, c.showtips);
        EXPECT_EQ(P::GetCoin(), c.expected);
        // The cache and the store are compared separately, because a refused payment must leave
        // both of them alone and an accepted one must change both.
        EXPECT_EQ(Store().GetInt("CoinCount", -1), c.expected);
        EXPECT_EQ(Store().HasKey("Tips"), c.tipsSet);
        EXPECT_EQ(P::GetShowTips(), c.tipsSet ? 1 : 0);
        Restart();
        EXPECT_EQ(P::GetCoin(), c.expected) << "after a restart";
    }
}

TEST_F(PrefsTest, StoredValuesOutOfRangeReadAsTheNearestValidValueWithOneWarning) {
    // The highest accepted stage is one past the number of stages, and season 1 is used because
    // that is the season of a fresh profile. Taking the limit from the level data keeps the test
    // valid when stages are added.
    const int lastStage = LevelData::StageCount(DataManager::GetLevelDataList().get(), 1) + 1;
    // The highest accepted box index is the row count itself, not the count minus one.
    const int boxRows = int(DataManager::GetBoxRewardDataList()->size());
    struct Case {
        const char* key;
        int stored;
        std::function<int()> get;
        int expected;
    };
    // Counters and levels are cut to the nearer end of their range, so a season of 0 reads as 1
    // and a progress of 250 as 100. Keys that hold an on/off state follow another rule: any value
    // but 0 and 1 reads as 0, so 7 under Tips and 2 under MusicState both give 0, even though
    // music is on by default.
    const Case cases[] = {
        {"CurSeason", INT_MAX, P::GetCurSeason, 1000000},
        {"CurSeason", INT_MIN, P::GetCurSeason, 1},
        {"CurSeason", 0, P::GetCurSeason, 1},
        {"CurrentStage", -3, P::GetCurStage, 0},
        {"CurrentStage", 999, P::GetCurStage, lastStage},
        {"CoinCount", -500, P::GetCoin, 0},
        {"KeyNum", -7, P::GetKeyNum, 0},
        {"Tips", 7, P::GetShowTips, 0},
        {"SoundState", -1, P::GetSoundState, 0},
        {"MusicState", 2, P::GetMusicState, 0},
        {"KeyState_2", 9, [] { return P::GetStageKey(2); }, 0},
        {"character_5", 3, [] { return P::GetCharacterState("5"); }, 0},
        {"LevelRewardProgress", 250, P::GetLevelRewardProgress, 100},
        {"TargetBoxIndex", 1000000, P::GetTargetBoxIndex, boxRows},
        {"FlurryMaxLevel", INT_MAX, P::GetFlurryMaxLevel, 10000009},
        {"BounsTimes", 40, P::GetBounsTimes, 6},
        {"VideoCoinTimes", -2, P::GetVideoCoinTimes, 0},
        {"CurrentAILevel", -50, P::GetCurrentAILevel, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.stored));
        FreshProfile();
        Store().SetInt(c.key, c.stored);
        P::ResetCachesForTests();
        // Created after the profile is prepared, so that only messages from the two reads below
        // are counted. It still receives them although SetUp has made the log quiet.
        qv::LogCapture log;
        EXPECT_EQ(c.get(), c.expected);
        // The second read matters most for SoundState, MusicState and KeyState_2. They are fetched
        // from the store again on each call, so the value cache alone would not hold back a second
        // warning.
        EXPECT_EQ(c.get(), c.expected);
        // This must be a fatal assertion, because the failure message of the next check takes the
        // first log entry, which exists only if something was logged.
        ASSERT_EQ(log.Count(qv::LogLevel::Warning), 1) << "once, however often it is read";
        EXPECT_TRUE(
            log.Contains(qv::LogLevel::Warning, std::string("\"") + c.key + "\" holds " + Text(c.stored)))
            << log.Entries()[0].text;
    }

    // The mend reaches the arithmetic: coins earned after a negative balance count.
    FreshProfile();
    // AddCoin is the first to touch the balance here, so it has to correct the value itself: -500
    // counts as 0 and the sum is 50. Adding to the raw number would give -450.
    Store().SetInt("CoinCount", -500);
    P::ResetCachesForTests();
    P::AddCoin(50, false);
    EXPECT_EQ(P::GetCoin(), 50);
    Restart();
    EXPECT_EQ(P::GetCoin(), 50);

    // In range, nothing is said: a written 95 reads back as 90 by rule.
    FreshProfile();
    Store().SetInt("CurrentAILevel", 95);
    P::ResetCachesForTests();
    qv::LogCapture quiet;
    // Levels up to 100 may be written but reads from the store stop at 90, so 95 is a legal stored
    // value that is lowered silently. A stored -50 lies outside the written range too, which is
    // why it brings a warning in the table above.
    EXPECT_EQ(P::GetCurrentAILevel(), 90);
    EXPECT_EQ(quiet.Count(qv::LogLevel::Warning), 0);
}

TEST_F(PrefsTest, StoredTextsOfTheWrongFormReadAsTheirDefault) {
    struct Case {
        const char* key;
        std::string stored;
        std::function<std::string()> get;
        std::string expected;  // empty: the stored text is valid and read as stored
    };
    // Taken from the manager so that the rows relative to today agree with its own idea of the
    // date.
    const std::string today = P::TodayDayNumber();
    // A day text must be plain digits without a sign or leading zero and no later than the last
    // day of year 9999, which is 3652058. A day in the future is still accepted as stored. A
    // selected skin must be an id the game knows, which "9" is for bikes.
    const Case cases[] = {
        {"BounsDayString", "abc", P::GetBounsDay, "0"},
        {"BounsDayString", "-5", P::GetBounsDay, "0"},
        {"BounsDayString", "99999999", P::GetBounsDay, "0"},
        {"VideoCoinDay", "0737424", P::GetVideoCoinDay, "0"},
        {"VideoCoinDay", std::to_string(std::stoi(today) + 30), P::GetVideoCoinDay, ""},  // clock set back
        {"VideoCoinDay", "3652060", P::GetVideoCoinDay, "0"},                             // after 9999
        {"VideoCoinDay", today, P::GetVideoCoinDay, ""},
        {"VideoCoinDay", "737424", P::GetVideoCoinDay, ""},
        {"CurUsedPlayerSkin", "no such character", P::GetCurPlayerSkin, "1"},
        {"CurUsedBikeSkin", "9", P::GetCurBikeSkin, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.stored);
        FreshProfile();
        Store().SetString(c.key, c.stored);
        P::ResetCachesForTests();
        qv::LogCapture log;
        EXPECT_EQ(c.get(), c.expected.empty() ? c.stored : c.expected);
        // An invalid text is reported once, while one that is read as stored must leave the log
        // without a warning.
        EXPECT_EQ(log.Count(qv::LogLevel::Warning), c.expected.empty() ? 0 : 1);
    }

    // A text where a number belongs, and a number where a text belongs.
    FreshProfile();
    // The two mismatches end differently. Text under a number key gives the default, so the season
    // is 1, while a number under a text key is kept as its digits, so the name is "12". Both are
    // reported.
    Store().SetString("CurSeason", "abc");
    Store().SetInt("yourName", 12);
    P::ResetCachesForTests();
    qv::LogCapture log;
    EXPECT_EQ(P::GetCurSeason(), 1);
    EXPECT_EQ(P::GetPlayerName(), "12");
    EXPECT_TRUE(log.Contains(qv::LogLevel::Warning, "\"CurSeason\" holds the text 'abc'"));
    EXPECT_TRUE(log.Contains(qv::LogLevel::Warning, "\"yourName\" holds the number 12"));
}

TEST_F(PrefsTest, CurrentAILevelClampsReadsTo10To90AndWritesTo10To100) {
    struct Case {
        std::optional<int> stored;
        std::optional<int> write;
        // Can be higher than readAfterRestart, since a level written in this run is answered from
        // the cache and does not pass the lower limit for stored values.
        int readThisRun;
        std::optional<int> storedAfter;
        int readAfterRestart;
    };
    // Writing 120 shows both limits: the setter cuts it to 100, the store and the cache hold 100,
    // this run reads 100, and after a restart the stored 100 is cut to 90. A stored 5 reads as 10
    // but stays 5 on disk, so reading does not repair the store.
    const Case cases[] = {
        {std::nullopt, std::nullopt, 30, std::nullopt, 30},
        {5, std::nullopt, 10, 5, 10},
        {95, std::nullopt, 90, 95, 90},
        {60, std::nullopt, 60, 60, 60},
        {std::nullopt, 120, 100, 100, 90},
        {std::nullopt, 95, 95, 95, 90},
        {std::nullopt, 3, 10, 10, 10},
        {40, 40, 40, 40, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stored " + (c.stored ? Text(*c.stored) : "none") + ", write " +
                     (c.write ? Text(*c.write) : "none"));
        FreshProfile();
        if (c.stored)
            Store().SetInt("CurrentAILevel", *c.stored);
        if (c.write)
            P::SetCurrentAILevel(*c.write);
        EXPECT_EQ(P::GetCurrentAILevel(), c.readThisRun);
        // With nothing stored and nothing written, the read of the default 30 must not create the
        // key.
        EXPECT_EQ(Store().HasKey("CurrentAILevel"), c.storedAfter.has_value());
        if (c.storedAfter) {
            EXPECT_EQ(Store().GetInt("CurrentAILevel", 0), *c.storedAfter);
        }
        Restart();
        EXPECT_EQ(P::GetCurrentAILevel(), c.readAfterRestart);
    }
}

TEST_F(PrefsTest, SettersWriteOnlyWhenTheirRuleSaysSo) {
    // Each setter is called twice; between the calls the store is changed behind the manager, so
    // the second call shows whether it wrote.
    struct Case {
        const char* name;
        std::string key;
        bool isText;
        std::function<void()> set;
        // True when the second call replaces the value planted in between, false when that value
        // survives.
        bool secondWrites;
    };
    // Several rows write the key's own default, such as season 1 or the name Player. The first
    // call must still store it, because a cache that has not been read yet says nothing about what
    // is saved.
    const Case cases[] = {
        {"season: first call writes (cache unread), same value again does not", "CurSeason", false,
         [] { P::SetCurSeason(1); }, false},
        {"stage: same value again does not write", "CurrentStage", false, [] { P::SetCurStage(0); }, false},
        {"rating: always writes", "RateState", false, [] { P::SetRateState(); }, true},
        {"first lose: once", "FirstLose", false, [] { P::SetFirstLose(); }, false},
        {"tutorial tap: once", "TutorialTapStart", false, [] { P::SetTutorialStartTapFlag(); }, false},
        {"AI level: always writes", "CurrentAILevel", false, [] { P::SetCurrentAILevel(30); }, true},
        {"sound: uncached, always writes", "SoundState", false, [] { P::SetSoundState(1); }, true},
        {"tutorial: uncached, always writes", "Toturial", false, [] { P::SetToturialFinish(); }, true},
        {"ownership: always writes", "bike_3", false, [] { P::SetBikeState("3"); }, true},
        {"selected skin: same text again does not write", "CurUsedPlayerSkin", true,
         [] { P::SetCurPlayerSkin("1"); }, false},
        {"name: same text again does not write", "yourName", true, [] { P::SetPlayerName("Player"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The profile is not renewed between rows. Each row has a key of its own, so that key is
        // still absent when its row begins, and only the caches need clearing.
        P::ResetCachesForTests();
        c.set();
        EXPECT_TRUE(Store().HasKey(c.key)) << "the first call writes";
        std::string written = c.isText ? Store().GetString(c.key, "") : Text(Store().GetInt(c.key, 0));
        if (c.isText) {
            Store().SetString(c.key, "tampered");
        } else {
            // No setter in the table writes 77, so finding it later proves that the second call
            // left the store alone. "tampered" does the same for the text keys.
            Store().SetInt(c.key, 77);
        }
        c.set();
        std::string now = c.isText ? Store().GetString(c.key, "") : Text(Store().GetInt(c.key, 0));
        EXPECT_EQ(now, c.secondWrites ? written : (c.isText ? "tampered" : "77"));
    }
}

TEST_F(PrefsTest, TheFirstWriteOfARunIsNeverTakenForTheUnreadCache) {
    // An empty text (or any value) written before the key was read must reach the store.
    Store().SetString("yourName", "Bob");
    P::ResetCachesForTests();
    // The cache is unread here. If that state compared equal to the new text, the setter would
    // take the call for a repeat and the store would still hold Bob.
    P::SetPlayerName("");
    EXPECT_EQ(Store().GetString("yourName", "?"), "");
    EXPECT_EQ(P::GetPlayerName(), "");
    Restart();
    // The saved text counts as a real name after a restart and is not replaced by the default
    // Player.
    EXPECT_EQ(P::GetPlayerName(), "");
}

TEST_F(PrefsTest, KeyMaxLevelOnlyEverRises) {
    struct Case {
        std::optional<int> stored;
        bool readFirst;
        int value;
        std::optional<int> storedAfter;
    };
    // In the unread row with 3 stored, comparing 2 with a cache that starts at 0 would count as a
    // rise and overwrite the 3, so the setter has to load the stored level first. With nothing
    // stored, 0 is not above the default and writes nothing, while 1 is and does.
    const Case cases[] = {
        {3, true, 2, 3}, {3, false, 2, 3},  // the unread cache must not let the level drop
        {3, true, 3, 3}, {3, true, 4, 4},  {std::nullopt, true, 0, std::nullopt}, {std::nullopt, false, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stored " + (c.stored ? Text(*c.stored) : "none") + ", set " + Text(c.value));
        FreshProfile();
        if (c.stored)
            Store().SetInt("KeyMaxLevel", *c.stored);
        // The result is dropped on purpose; the call is made only to fill the cache before the
        // setter runs.
        if (c.readFirst)
            P::GetKeyMaxLevel();
        P::SetKeyMaxLevel(c.value);
        EXPECT_EQ(Store().HasKey("KeyMaxLevel"), c.storedAfter.has_value());
        if (c.storedAfter) {
            EXPECT_EQ(Store().GetInt("KeyMaxLevel", 0), *c.storedAfter);
            EXPECT_EQ(P::GetKeyMaxLevel(), *c.storedAfter);
        }
    }
}

TEST_F(PrefsTest, ClearKeyStageResetsStagesZeroToFourOnly) {
    // Stages 5 to 7 are set so that clearing too many would show. Within the cleared range there
    // is a stage holding 1, one that already holds 0 and one without a key.
    const int before[] = {1, 0, 1, -1, 1, 1, 1, 1};  // -1: no key stored
    for (int stage = 0; stage < 8; ++stage) {
        if (before[stage] >= 0)
            P::SetStageKey(stage, before[stage]);
    }
    P::ClearKeyStage();
    for (int stage = 0; stage < 8; ++stage) {
        SCOPED_TRACE("stage " + Text(stage));
        EXPECT_EQ(P::GetStageKey(stage), stage < 5 ? 0 : 1);
    }
    // GetStageKey gives 0 for a missing key as well as for a cleared one, so the loop above cannot
    // tell whether stage 3 was written.
    EXPECT_FALSE(Store().HasKey("KeyState_3")) << "a stage that held nothing is not written";
    EXPECT_FALSE(Store().HasKey("KeyState_03"));
}

TEST_F(PrefsTest, DailyBonusIsFinishedAfterSixCollections) {
    // Five and six lie on either side of the limit, and seven shows that the check is not for
    // exactly six.
    const std::pair<int, bool> cases[] = {{0, false}, {5, false}, {6, true}, {7, true}};
    for (auto [times, finished] : cases) {
        P::SetBounsTimes(times);
        EXPECT_EQ(P::IsFinishBouns(), finished) << times;
    }
}

// One body runs for the three ownership families, which differ in key prefix and functions but
// must follow the same rules. The prefix and the id together form the key, for example bike_5.
TEST_F(PrefsTest, OwnershipOfItemOneIsAlwaysOnAndOtherItemsAreCachedUntilSet) {
    struct Family {
        const char* prefix;
        std::function<int(const std::string&)> get;
        std::function<void(const std::string&)> set;
    };
    const Family families[] = {
        {"character_", P::GetCharacterState, P::SetCharacterState},
        {"bike_", P::GetBikeState, P::SetBikeState},
        {"tricks_", P::GetTricksState, P::SetTricksState},
    };
    for (const Family& f : families) {
        SCOPED_TRACE(f.prefix);
        std::string p = f.prefix;
        Store().SetInt(p + "1", 0);
        EXPECT_EQ(f.get("1"), 1) << "item 1 is owned whatever the store holds";

        // This first read stores "not owned" in the cache, and the direct write on the next line
        // is therefore not noticed.
        EXPECT_EQ(f.get("5"), 0);
        Store().SetInt(p + "5", 1);
        EXPECT_EQ(f.get("5"), 0) << "a read state is kept for the run";
        // The store already holds 1 from the line before last, so the next read can change from 0
        // to 1 only if the setter refreshes the cached state as well.
        f.set("5");
        EXPECT_EQ(f.get("5"), 1) << "setting updates the kept state";

        f.set("6");  // never read before: the store alone has it
        EXPECT_EQ(Store().GetInt(p + "6", 0), 1);
        EXPECT_EQ(f.get("6"), 1);
        // Item 2 was neither read nor set, so a key for it would mean that a setter had touched
        // more than its own item.
        EXPECT_FALSE(Store().HasKey(p + "2"));
    }
}

TEST_F(PrefsTest, OwnershipSettersRaiseTheOwnedEventEveryTime) {
    using Kind = P::OwnedItem;
    // Declared before the event tokens, so it is destroyed after them; the listener holds a
    // reference to it and would otherwise write into a dead vector.
    std::vector<std::pair<Kind, std::string>> heard;
    qv::EventToken token =
        P::ItemOwnedEvent.Subscribe([&](Kind kind, const std::string& id) { heard.emplace_back(kind, id); });
    P::GetCharacterState("7");  // reading raises nothing
    P::SetCharacterState("7");
    P::SetBikeState("8");
    P::SetTricksState("9");
    P::SetCharacterState("7");  // already owned: raised again
    EXPECT_EQ(heard,
              (std::vector<std::pair<Kind, std::string>>{
                  {Kind::Character, "7"}, {Kind::Bike, "8"}, {Kind::Tricks, "9"}, {Kind::Character, "7"}}));
    // The event comes after the write: a listener reads the item as owned.
    heard.clear();
    // The check runs inside the callback, at the moment of the event. Checking after SetBikeState
    // has returned could not show whether the write or the event came first.
    qv::EventToken reader = P::ItemOwnedEvent.Subscribe(
        [&](Kind, const std::string& id) { EXPECT_EQ(P::GetBikeState(id), 1) << "raised before the write"; });
    P::SetBikeState("5");
    // The first listener is still subscribed, so it records the same event, which also confirms
    // that the event was really raised.
    EXPECT_EQ(heard.size(), 1u);
}

// ---- day numbers -----------------------------------------------------------------------------------

TEST(PrefsDayNumber, CountsWholeDaysFromTheFirstOfJanuaryOfYearOne) {
    struct Case {
        int year;
        unsigned month, day;
        const char* expected;
    };
    // Counting starts at 0, so the last day of the 365-day year 1 is 364. For 1 March of year 4
    // the sum is 3 * 365 + 31 + 29 = 1155, with the leap day included. Dates that do not exist
    // give "0", the same answer as the very first day, so a caller cannot tell the two apart by
    // the number.
    const Case cases[] = {
        {1, 1, 1, "0"},           {1, 1, 2, "1"},
        {1, 12, 31, "364"},       {4, 3, 1, "1155"},
        {1970, 1, 1, "719162"},   {2000, 2, 29, "730178"},
        {2000, 3, 1, "730179"},   {2020, 1, 1, "737424"},
        {2024, 12, 31, "739250"}, {9999, 12, 31, "3652058"},
        {2021, 2, 29, "0"},       {2021, 13, 1, "0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(P::DayNumber(c.year, c.month, c.day), c.expected)
            << c.year << "-" << c.month << "-" << c.day;
    }
}

TEST(PrefsDayNumber, AFixedDayReplacesTheClockAndOnlyALaterDayIsNew) {
    EXPECT_EQ(P::DayNumberOf("2020-01-01"), "737424");
    // The form is strict: four, two and two digits with hyphens and nothing after them. A
    // well-formed date that is not in the calendar is refused in the same way.
    for (const char* bad : {"2021-02-29", "2020-1-01", "2020/01/01", "20200101", "2020-01-01 ", ""})
        EXPECT_EQ(P::DayNumberOf(bad), "0") << bad;

    P::FixToday("737424");
    EXPECT_EQ(P::TodayDayNumber(), "737424");
    // The days must be compared as numbers. As text, "99999" would sort after "737424" and
    // "1000000" before it, and both answers would be reversed. A stored day later than today is
    // not new either, so setting the clock back does not open another day.
    const std::pair<const char*, bool> stored[] = {
        {"0", true},       {"737423", true},  {"99999", true},
        {"737424", false}, {"737425", false}, {"1000000", false},
    };
    for (const auto& [day, isNew] : stored)
        EXPECT_EQ(P::IsNewDay(day), isNew) << day;
    {
        qv::LogCapture log;
        P::FixToday("soon");
        EXPECT_EQ(P::TodayDayNumber(), "737424") << "a bad day changes nothing";
        EXPECT_TRUE(log.Contains(qv::LogLevel::Warning, "no day number"));
    }
    // The fixed day stays in the manager beyond this test. If it were not lifted,
    // TodayFollowsTheLocalDate would get 737424 in place of the current date when run in the same
    // process.
    P::FixToday("");
    EXPECT_NE(P::TodayDayNumber(), "737424") << "back to the clock";
}

TEST(PrefsDayNumber, TodayFollowsTheLocalDate) {
    // Independent of the calendar code: local seconds since 1970 over whole days, plus the day
    // number of 1 January 1970. Checked in two time zones so the local offset matters.
    for (const char* zone : {"UTC", "Pacific/Kiritimati"}) {
        // Copied into a string because the pointer from getenv may become invalid once setenv
        // changes the variable.
        std::string old = getenv("TZ") ? getenv("TZ") : "";
        // An unset variable and one set to an empty text mean different things to the C library,
        // so the difference is remembered for the clean-up.
        bool hadZone = getenv("TZ") != nullptr;
        setenv("TZ", zone, 1);
        // localtime_r is not required to look at TZ again by itself, so the new zone is applied
        // explicitly.
        tzset();
        auto expected = [] {
            std::time_t now = std::time(nullptr);
            std::tm local{};
            localtime_r(&now, &local);
            // tm_gmtoff is the number of seconds east of UTC. In a zone 14 hours ahead, 10:00 UTC
            // already becomes midnight of the next day, so a day number built from UTC alone would
            // be one too low.
            long long localSeconds = static_cast<long long>(now) + local.tm_gmtoff;
            // For example, 1577836800 seconds make 18262 whole days, and 18262 + 719162 = 737424,
            // the number of 1 January 2020.
            return Text(static_cast<int>(localSeconds / 86400 + 719162));
        };
        std::string before = expected();
        std::string today = P::TodayDayNumber();
        std::string after = expected();
        // Midnight may pass between the calls. Today's number is taken between two expected
        // values, so it must equal one of them even when the date changes in the middle.
        EXPECT_TRUE(today == before || today == after) << zone << ": " << today << " vs " << before;
        if (hadZone) {
            setenv("TZ", old.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        // Applies the restored zone, so that later tests in this process do not go on with the
        // last zone of the loop.
        tzset();
    }
}

}  // namespace
}  // namespace quorvex
