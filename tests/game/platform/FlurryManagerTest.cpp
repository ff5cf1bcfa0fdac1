/*
 * Checks which analytics events FlurryManager sends, with what title, name and value, and when it
 * stays silent. A test sets the stored season and stage with At, then passes an action to Sent,
 * which returns just the events that action delivered to the recording bridge. Race starts and
 * ends also read and change stored progress, so the order of calls within those tests matters. The
 * last tests cover unlocks reported by the progress store, and what happens without a bridge or a
 * world.
 */
#include "game/platform/FlurryManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PlatformFixture.h"
#include "engine/core/LogCapture.h"
#include "game/data/PlayerPrefsManager.h"

namespace quorvex {
namespace {

using Ev = RecordingBridge::AnalyticsEvent;
using Events = std::vector<Ev>;
using Mode = GameDefine::GameMode;
using P = PlayerPrefsManager;

class FlurryManagerTest : public PlatformFixture {
  protected:
    // The base set-up comes first because the bridge and the world belong to it. Asking for the
    // instance then makes sure that Platform exists before the first event is sent.
    void SetUp() override {
        PlatformFixture::SetUp();
        Platform::Instance();
    }
    // The season is stored as shown, but the stage counts from zero: At(13, 2) is reported as
    // "13_3".
    void At(int season, int stage) {
        P::SetCurSeason(season);
        P::SetCurStage(stage);
    }
    // Clearing first means that each result holds only what this action sent, so calls can follow
    // one another in a test without adding up. Stored progress is not cleared and carries over.
    Events Sent(const std::function<void()>& action) {
        bridge->Clear();
        action();
        return bridge->Events();
    }
};

TEST_F(FlurryManagerTest, EveryEventCarriesItsTitleNameAndValue) {
    struct Case {
        const char* what;
        std::function<void()> send;
        Events expected;
    };
    // Season 13 falls into the range "_11_20", which is joined to the event's word, and stage
    // index 2 gives "13_3". StageWin is the one entry with two events, as it also passes its
    // argument on as the value of the AI event.
    const std::vector<Case> cases = {
        {"StageFirstPlay", [] { FlurryManager::StageFirstPlay(); }, {{"Stage", "firstplay_11_20", "13_3"}}},
        {"StagePlay", [] { FlurryManager::StagePlay(); }, {{"Stage", "play_11_20", "13_3"}}},
        {"StageWin",
         [] { FlurryManager::StageWin(37); },
         {{"Stage", "win_11_20", "13_3"}, {"AI", "level_13_3", "37"}}},
        {"StageLose", [] { FlurryManager::StageLose(); }, {{"Stage", "lose_11_20", "13_3"}}},
        {"FirstStageLose", [] { FlurryManager::FirstStageLose(); }, {{"Stage", "first_lose_11_20", "13_3"}}},
        {"StagePass", [] { FlurryManager::StagePass(); }, {{"Stage", "pass_11_20", "13_3"}}},
        {"GetSkin", [] { FlurryManager::GetSkin("4"); }, {{"Resource", "Skin", "4"}}},
        {"GetBike", [] { FlurryManager::GetBike("9"); }, {{"Resource", "Bike", "9"}}},
        {"GetTricks", [] { FlurryManager::GetTricks("2"); }, {{"Resource", "Tricks", "2"}}},
        {"VideoBtnShow",
         [] { FlurryManager::VideoBtnShow(FlurryManager::PosKey9Choice3); },
         {{"Ads", "Ads_btn_show", "Key9Choice3"}}},
        {"VideoBtnClick",
         [] { FlurryManager::VideoBtnClick(FlurryManager::PosGemNotEnough); },
         {{"Ads", "Ads_show", "Gem_NotEnough"}}},
        {"VideoBtnFinish",
         [] { FlurryManager::VideoBtnFinish(FlurryManager::PosProgressReward); },
         {{"Ads", "Ads_success", "ProgressReward"}}},
        {"InterAdsShow", [] { FlurryManager::InterAdsShow(); }, {{"Ads", "Ads_interstitial", "times"}}},
        {"TutorialStart", [] { FlurryManager::TutorialStart(); }, {{"Tutorial", "Tutorial", "Start"}}},
        {"TutorialTapStart",
         [] { FlurryManager::TutorialTapStart(); },
         {{"Tutorial", "Tutorial", "TapStart"}}},
        {"TutorialFinish", [] { FlurryManager::TutorialFinish(); }, {{"Tutorial", "Tutorial", "Finish"}}},
        {"TutorialStartBtnTap",
         [] { FlurryManager::TutorialStartBtnTap(); },
         {{"Tutorial", "Tutorial", "StartBtnTap"}}},
    };
    At(13, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Sent(c.send), c.expected);
    }
}

TEST_F(FlurryManagerTest, SeasonRangeAndStageName) {
    struct Case {
        int season;
        const char* range;
    };
    // Both ends of a range are tested because a block runs from 1 to 10 and not from 0 to 9:
    // season 10 still belongs to the first block and season 11 opens the second.
    const Case ranges[] = {{1, "_1_10"},   {10, "_1_10"},  {11, "_11_20"}, {20, "_11_20"},
                           {21, "_21_30"}, {50, "_41_50"}, {51, "_51_60"}, {101, "_101_110"}};
    for (const Case& c : ranges)
        EXPECT_EQ(FlurryManager::FormatSeasonRange(c.season), c.range) << "season " << c.season;

    EXPECT_EQ(FlurryManager::FormatStageName(3, 0), "3_1");
    EXPECT_EQ(FlurryManager::FormatStageName(12, 9), "12_10");
    At(10, 2);
    // These two take no arguments and work from the stored season and stage.
    EXPECT_EQ(FlurryManager::getLevel(), "_1_10");
    EXPECT_EQ(FlurryManager::GetCurStageName(), "10_3");
}

TEST_F(FlurryManagerTest, StageEventsStopAfterSeasonFiftyAndTheAIEventAfterTwenty) {
    struct Case {
        int season;
        Events win;
        bool otherStageEvents;
    };
    // Each limit is tested on both sides. Season 20 still sends the AI event and 21 does not;
    // season 50 still sends stage events and 51 sends none.
    const std::vector<Case> cases = {
        {20, {{"Stage", "win_11_20", "20_1"}, {"AI", "level_20_1", "55"}}, true},
        {21, {{"Stage", "win_21_30", "21_1"}}, true},
        {50, {{"Stage", "win_41_50", "50_1"}}, true},
        {51, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("season " + std::to_string(c.season));
        At(c.season, 0);
        EXPECT_EQ(Sent([] { FlurryManager::StageWin(55); }), c.win);
        // StageWin is missing from this list because it takes an argument and was checked just
        // above.
        for (auto send : {FlurryManager::StageFirstPlay, FlurryManager::StagePlay, FlurryManager::StageLose,
                          FlurryManager::FirstStageLose, FlurryManager::StagePass})
            EXPECT_EQ(Sent(send).size(), c.otherStageEvents ? 1u : 0u);
        // Unlock, advert and tutorial events do not depend on the season.
        EXPECT_EQ(Sent([] { FlurryManager::GetBike("3"); }).size(), 1u);
        EXPECT_EQ(Sent(FlurryManager::InterAdsShow).size(), 1u);
    }
}

TEST_F(FlurryManagerTest, RaceStartSendsFirstPlayOncePerStageThenPlay) {
    const Ev firstPlay{"Stage", "firstplay_1_10", "1_1"};
    const Ev play{"Stage", "play_1_10", "1_1"};
    At(1, 0);
    EXPECT_EQ(Sent([] { FlurryManager::OnRaceStart(Mode::battleRoyale); }), (Events{firstPlay, play}));
    // The stored maximum is the season times ten plus the stage index, so stage 1_1 gives 10 and
    // 1_2 gives 11. A stage counts as played for the first time only if its number is above this
    // maximum.
    EXPECT_EQ(P::GetFlurryMaxLevel(), 10);
    EXPECT_EQ(Sent([] { FlurryManager::OnRaceStart(Mode::battleRoyale); }), (Events{play}));

    At(1, 1);
    EXPECT_EQ(Sent([] { FlurryManager::OnRaceStart(Mode::battleRoyale); }),
              (Events{{"Stage", "firstplay_1_10", "1_2"}, {"Stage", "play_1_10", "1_2"}}));
    EXPECT_EQ(P::GetFlurryMaxLevel(), 11);

    // The number 10 is below the stored 11, so only the play event goes out and the maximum does
    // not drop.
    At(1, 0);  // a stage went back after a loss: already reported
    EXPECT_EQ(Sent([] { FlurryManager::OnRaceStart(Mode::battleRoyale); }), (Events{play}));
    EXPECT_EQ(P::GetFlurryMaxLevel(), 11);

    // Stage 2_1 would give 20, so a maximum still at 11 proves that the other modes neither send
    // nor store anything.
    At(2, 0);
    for (Mode other : {Mode::fixedLap, Mode::tutorial})
        EXPECT_TRUE(Sent([&] { FlurryManager::OnRaceStart(other); }).empty());
    EXPECT_EQ(P::GetFlurryMaxLevel(), 11);
}

TEST_F(FlurryManagerTest, RaceStartPastSeasonFiftyStillMovesTheReportedMaximum) {
    At(51, 1);
    EXPECT_TRUE(Sent([] { FlurryManager::OnRaceStart(Mode::battleRoyale); }).empty());
    // 51 * 10 + 1 = 511. The season limit holds back the events but not the bookkeeping.
    EXPECT_EQ(P::GetFlurryMaxLevel(), 511);
}

TEST_F(FlurryManagerTest, RaceEndSendsWinOrLoseAndTheFirstLossOnlyOnce) {
    At(2, 1);
    const Ev win{"Stage", "win_1_10", "2_2"};
    const Ev ai{"AI", "level_2_2", "42"};
    const Ev lose{"Stage", "lose_1_10", "2_2"};
    const Ev firstLose{"Stage", "first_lose_1_10", "2_2"};

    // The third argument decides the result: 1 is a win, and 2 or 3 a loss. The fourth becomes the
    // value of the AI event, which goes out only with a win.
    EXPECT_EQ(Sent([] { FlurryManager::OnRaceEnd(Mode::battleRoyale, false, 1, 42); }), (Events{win, ai}));
    // A win leaves the flag alone, so the first loss can still be reported later.
    EXPECT_EQ(P::GetFirstLose(), 0);
    EXPECT_EQ(Sent([] { FlurryManager::OnRaceEnd(Mode::battleRoyale, false, 3, 42); }),
              (Events{lose, firstLose}));
    EXPECT_EQ(P::GetFirstLose(), 1);
    EXPECT_EQ(Sent([] { FlurryManager::OnRaceEnd(Mode::battleRoyale, false, 2, 42); }), (Events{lose}));

    // The flag is stored: a new run of the app (caches unread) still sends no second first loss.
    P::ResetCachesForTests();
    EXPECT_EQ(Sent([] { FlurryManager::OnRaceEnd(Mode::battleRoyale, false, 2, 42); }), (Events{lose}));

    for (Mode other : {Mode::fixedLap, Mode::tutorial})
        EXPECT_TRUE(Sent([&] { FlurryManager::OnRaceEnd(other, false, 1, 42); }).empty());
    // With the second argument true, a finish in second place sends nothing, even in battleRoyale,
    // where it would otherwise count as a loss.
    EXPECT_TRUE(Sent([] { FlurryManager::OnRaceEnd(Mode::fixedLap, true, 2, 42); }).empty());
    EXPECT_TRUE(Sent([] { FlurryManager::OnRaceEnd(Mode::battleRoyale, true, 2, 42); }).empty());
}

TEST_F(FlurryManagerTest, UnlockingAnItemInTheProgressStoreReportsItEveryTime) {
    EXPECT_EQ(Sent([] { P::SetCharacterState("6"); }), (Events{{"Resource", "Skin", "6"}}));
    EXPECT_EQ(Sent([] { P::SetBikeState("7"); }), (Events{{"Resource", "Bike", "7"}}));
    EXPECT_EQ(Sent([] { P::SetTricksState("8"); }), (Events{{"Resource", "Tricks", "8"}}));
    EXPECT_TRUE(Sent([] { P::GetCharacterState("6"); }).empty()) << "reading reports nothing";
    // The store does not check whether the item was already owned, so the number of these events
    // can be higher than the number of items.
    EXPECT_EQ(Sent([] { P::SetCharacterState("6"); }), (Events{{"Resource", "Skin", "6"}})) << "owned again";
    // Setting the bridge twice must not report twice.
    Platform::SetCurrentBridge(bridge);
    EXPECT_EQ(Sent([] { P::SetBikeState("7"); }), (Events{{"Resource", "Bike", "7"}}));
}

TEST_F(FlurryManagerTest, WithoutABridgeTheStoreReportsNoUnlock) {
    // The fixture still holds its recording bridge, so Sent keeps working and would show an event
    // that reached it by another way.
    Platform::SetCurrentBridge(nullptr);
    EXPECT_TRUE(Sent([] { P::SetCharacterState("6"); }).empty());
    // 1 means owned.
    EXPECT_EQ(P::GetCharacterState("6"), 1) << "the store still stores";
}

TEST_F(FlurryManagerTest, WithoutAWorldEventsGoNowhereQuietly) {
    // Platform's instance goes with the world, so these calls have nobody to pass their events to.
    // They must neither crash nor log a warning.
    world.reset();
    qv::LogCapture log;
    FlurryManager::GetSkin("2");
    FlurryManager::OnRaceStart(Mode::battleRoyale);
    EXPECT_TRUE(bridge->Events().empty());
    EXPECT_EQ(log.Count(qv::LogLevel::Warning), 0);
}

}  // namespace
}  // namespace quorvex
