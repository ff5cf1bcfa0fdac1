#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FlowFixture.h"
#include "engine/core/LogCapture.h"
#include "game/core/TutorialsManager.h"
#include "game/opponents/AIPlayerNew.h"

namespace quorvex::test {
namespace {

using Action = UserActionOnFinish;

class BetweenRaceTest : public FlowFixture {
  protected:
    /// Lets `seconds` of real time pass in one long frame (game time moves at most 1/3 s).
    void RealSeconds(double seconds) { world->RunFrame(seconds); }
    int Interstitials() const { return int(bridge->CallsTo("internalShowAdsInterstitial").size()); }
    int ReadyQueries() const { return int(bridge->CallsTo("internalShowInterstitialAdsReady").size()); }
    /// How many searches (race starts from the result screen) began.
    int Searches() const { return searches; }

    void SetUp() override {
        FlowFixture::SetUp();
        searchToken = GameManager::StartSearchingEvent.Subscribe([this] { ++searches; });
    }
    void TearDown() override {
        searchToken = {};
        FlowFixture::TearDown();
    }
    int searches = 0;
    qv::EventToken searchToken;
};

TEST_F(BetweenRaceTest, TryAgainShowsAnInterstitialOnlyOnTheFirstStage) {
    bridge->interstitialReady = true;
    LoadGame();
    RealSeconds(31);

    SeasonManager::SetCurrentStage(2);
    gm->SetUserActionOnFinish(Action::TryAgain);
    EXPECT_EQ(ReadyQueries(), 0) << "a later stage does not even ask for an advert";
    EXPECT_EQ(Searches(), 1) << "the retry starts at once";
    EXPECT_EQ(gm->LastUserAction(), Action::TryAgain);

    SeasonManager::SetCurrentStage(0);
    gm->SetUserActionOnFinish(Action::TryAgain);
    EXPECT_EQ(Interstitials(), 1);
    EXPECT_TRUE(gm->Adverts().IsShowInterstitial());
    EXPECT_EQ(Searches(), 1) << "the retry waits for the advert's transition";
    Seconds(0.1);
    EXPECT_EQ(screens.Count("PlayBlack"), 0);
    Seconds(0.2);
    EXPECT_EQ(screens.Count("PlayBlack"), 1) << "0.2 s after the advert, the black transition";
    EXPECT_EQ(Searches(), 2);
    EXPECT_EQ(bridge->Events().back(), (RecordingBridge::AnalyticsEvent{"Ads", "Ads_interstitial", "times"}));
}

TEST_F(BetweenRaceTest, InterstitialsArePacedBy30SecondsOfRealTime) {
    bridge->interstitialReady = true;
    LoadGame();
    // Within 30 s of the start: every choice proceeds at once, without an advert.
    RealSeconds(20);
    gm->SetUserActionOnFinish(Action::NextLevel);
    EXPECT_EQ(Interstitials(), 0);
    EXPECT_EQ(screens.Count("ShowMenu"), 1);

    RealSeconds(11);
    EXPECT_TRUE(gm->ShowInterstitialAds());
    // Until the advert is seen to end, the clock does not move: a second one is allowed at once.
    EXPECT_TRUE(gm->ShowInterstitialAds());
    ASSERT_TRUE(bridge->Fire("InterstitialAdCallBack", "closed"));
    EXPECT_FALSE(gm->Adverts().IsShowInterstitial());
    RealSeconds(29);
    EXPECT_FALSE(gm->ShowInterstitialAds()) << "29 s after the advert closed";
    RealSeconds(1.5);
    EXPECT_TRUE(gm->ShowInterstitialAds()) << "30 s after";

    // A rewarded video restarts the clock when it begins and again when it ends.
    gm->InterstitialDisplayed();
    RealSeconds(31);
    bridge->videoReady = true;
    gm->ShowRewardVideo();
    EXPECT_EQ(bridge->CallsTo("internalShowVideoAds").size(), 1u);
    RealSeconds(20);
    EXPECT_FALSE(gm->ShowInterstitialAds());
    gm->RewardedVideoDisplayed(true);
    RealSeconds(20);
    EXPECT_FALSE(gm->ShowInterstitialAds()) << "20 s after the video ended";

    // Not ready: no advert, whatever the clock says.
    RealSeconds(31);
    bridge->interstitialReady = false;
    EXPECT_FALSE(gm->ShowInterstitialAds());
}

TEST_F(BetweenRaceTest, NoVideoReadyStartsNoVideoAndLeavesThePacingAlone) {
    bridge->videoReady = false;
    bridge->interstitialReady = true;
    LoadGame();
    RealSeconds(31);
    gm->ShowRewardVideo();
    EXPECT_TRUE(bridge->CallsTo("internalShowVideoAds").empty());
    EXPECT_TRUE(gm->ShowInterstitialAds());
}

/// Leaving the result screen with the back button: the season outcome, the stage before, after.
struct ExitCase {
    GameFinishState outcome;
    int stage, after;
};

TEST_F(BetweenRaceTest, ExitAfterALossGoesBackOneStage) {
    LoadGame();
    for (const ExitCase& c :
         {ExitCase{GameFinishState::Failed, 2, 1}, ExitCase{GameFinishState::Failed, 0, 0},
          ExitCase{GameFinishState::LevelCompleted, 2, 2}}) {
        SeasonManager::SetCurrentStage(c.stage);
        seasons->GameFinishState = c.outcome;
        gm->SetUserActionOnFinish(Action::Exit);
        EXPECT_EQ(SeasonManager::CurrentStage(), c.after) << "from stage " << c.stage;
    }
    EXPECT_EQ(screens.Count("ShowMenu"), 3);
    EXPECT_EQ(screens.Count("CloseUI"), 3);
    gm->SetUserActionOnFinish(Action::Nothing);
    gm->SetUserActionOnFinish(Action::CompleteSeason);
    EXPECT_EQ(screens.Count("ShowMenu"), 4);
}

TEST_F(BetweenRaceTest, FocusAndQuitScheduleOneReminderAndFlushTheStore) {
    int hour = 18;
    Platform::SetLocalHourSource([&] { return hour; });
    bridge->interstitialReady = true;
    LoadGame();
    RealSeconds(40);
    ASSERT_TRUE(gm->ShowInterstitialAds());
    bridge->Clear();

    // The app goes to the background at 18:59 and at 19:00: tomorrow's reminder from 19:00 on.
    world->BroadcastFocus(false);
    auto alarms = bridge->CallsTo("setNotificationAlarm");
    ASSERT_FALSE(alarms.empty());
    EXPECT_EQ(alarms.back().args[0], "false");
    EXPECT_EQ(alarms.back().args[1], "0");
    hour = 19;
    world->BroadcastFocus(false);
    EXPECT_EQ(bridge->CallsTo("setNotificationAlarm").back().args[0], "true");
    // The last action before each alarm clears the pending one, so one reminder is left.
    auto actions = bridge->Actions();
    ASSERT_GE(actions.size(), 2u);
    EXPECT_EQ(actions[actions.size() - 2].method, "ClearNotification");

    // Back in front: reminders cleared, and the advert that took the focus counts as ended now.
    bridge->Clear();
    const float before = gm->Adverts().LastInterstitialTime();
    world->BroadcastFocus(true);
    EXPECT_FALSE(gm->Adverts().IsShowInterstitial());
    EXPECT_GT(gm->Adverts().LastInterstitialTime(), before);
    EXPECT_FALSE(bridge->CallsTo("ClearNotification").empty());
    EXPECT_FALSE(gm->ShowInterstitialAds()) << "the pacing restarted";

    bridge->Clear();
    world->BroadcastQuit();
    EXPECT_FALSE(bridge->CallsTo("setNotificationAlarm").empty());
}

TEST_F(BetweenRaceTest, RewardTargetsAreReaimedAtTheNextUnownedItem) {
    LoadGame();
    auto bikes = DataManager::GetBikeRewardDataList();
    auto skins = DataManager::GetSkinRewardDataList();
    ASSERT_TRUE(bikes && bikes->size() >= 3);
    ASSERT_TRUE(skins && skins->size() >= 3);
    SeasonManager::SetCurrentSeason(2);
    SeasonManager::SetCurrentStage(1);

    // From the stored target on, the first unowned bike; a stage already fed gives no bar.
    PlayerPrefsManager::SetTargetrRewardIndex(1);
    PlayerPrefsManager::SetBikeState(*(*bikes)[1]->RewardID);
    EXPECT_TRUE(gm->CheckShowRewardProgress());
    EXPECT_EQ(PlayerPrefsManager::GetTargetrRewardIndex(), 2);
    PlayerPrefsManager::SetMaxLevelRewardNum(21);
    EXPECT_FALSE(gm->CheckShowRewardProgress());
    // Nothing unowned after the target: from the start again; all owned: the table size, no bar.
    PlayerPrefsManager::SetMaxLevelRewardNum(0);
    for (std::size_t i = 2; i < bikes->size(); ++i)
        PlayerPrefsManager::SetBikeState(*(*bikes)[i]->RewardID);
    EXPECT_TRUE(gm->CheckShowRewardProgress());
    EXPECT_EQ(PlayerPrefsManager::GetTargetrRewardIndex(), 0);
    for (const auto& row : *bikes)
        PlayerPrefsManager::SetBikeState(*row->RewardID);
    EXPECT_FALSE(gm->CheckShowRewardProgress());
    EXPECT_EQ(PlayerPrefsManager::GetTargetrRewardIndex(), int(bikes->size()));

    // The chest room needs three keys, owned characters or not.
    PlayerPrefsManager::SetKeyNum(2);
    EXPECT_FALSE(gm->CheckShowChestRoom());
    for (const auto& row : *skins)
        PlayerPrefsManager::SetCharacterState(*row->RewardID);
    PlayerPrefsManager::SetKeyNum(3);
    EXPECT_TRUE(gm->CheckShowChestRoom());
    EXPECT_EQ(PlayerPrefsManager::GetTargetSkinIndex(), int(skins->size()));
}

TEST_F(BetweenRaceTest, DailyBonusOnlyAfterARaceFromTheSecondRunOnAndAtMostSixTimes) {
    LoadGame();
    EXPECT_EQ(PlayerPrefsManager::GetBonusFirstCheck(), 1) << "the first run of the app";
    StartRace();
    EXPECT_TRUE(gm->GamePlayedFlag());
    EXPECT_FALSE(gm->CheckBonusShow()) << "never in the very first run";

    Relaunch();
    EXPECT_EQ(PlayerPrefsManager::GetBonusFirstCheck(), 2);
    EXPECT_FALSE(gm->CheckBonusShow()) << "never before the first race of a run";
    StartRace();
    EXPECT_TRUE(gm->CheckBonusShow());
    gm->GetTodayBonus();
    EXPECT_FALSE(gm->CheckBonusShow()) << "once a day";
    EXPECT_EQ(PlayerPrefsManager::GetBounsTimes(), 1);
    PlayerPrefsManager::SetBounsday("1");
    EXPECT_TRUE(gm->CheckBonusShow()) << "another day";
    PlayerPrefsManager::SetBounsTimes(6);
    EXPECT_FALSE(gm->CheckBonusShow()) << "after the sixth bonus";

    Relaunch();
    EXPECT_EQ(PlayerPrefsManager::GetBonusFirstCheck(), 2) << "the counter stops at 2";
}

TEST_F(BetweenRaceTest, AClockSetBackNeitherGrantsAClaimedDayAgainNorBreaksTheSeries) {
    auto day = [](const char* date) { PlayerPrefsManager::FixToday(PlayerPrefsManager::DayNumberOf(date)); };
    LoadGame();
    Relaunch();
    StartRace();
    day("2026-05-10");
    ASSERT_TRUE(gm->CheckBonusShow());
    gm->GetTodayBonus();
    day("2026-05-08");
    EXPECT_FALSE(gm->CheckBonusShow()) << "two days back";
    Relaunch();
    StartRace();
    EXPECT_FALSE(gm->CheckBonusShow()) << "the claimed day, later than today, survives a restart";
    day("2026-05-10");
    EXPECT_FALSE(gm->CheckBonusShow()) << "the claimed day itself";
    day("2026-05-11");
    EXPECT_TRUE(gm->CheckBonusShow()) << "the next day";
    gm->GetTodayBonus();
    EXPECT_EQ(PlayerPrefsManager::GetBounsTimes(), 2) << "the series goes on from the second step";
    PlayerPrefsManager::FixToday("");
}

TEST_F(BetweenRaceTest, BonusReplayVideoIsOfferedOnlyOnTheFirstPlayOfASeasonsBonus) {
    SeasonManager::SetCurrentSeason(3);
    SeasonManager::SetCurrentStage(3);
    LoadGame();
    gm->StartSearching();
    EXPECT_TRUE(gm->IsInBonusMode());
    EXPECT_EQ(gm->curGameMode, GameDefine::GameMode::fixedLap);
    EXPECT_EQ(gm->ActivePlayerCount(), 1);
    EXPECT_EQ(gm->LapCount(), 1);
    EXPECT_EQ(PlayerPrefsManager::GetLastPlayedBonusLevelID(), 3);
    EXPECT_EQ(PlayerPrefsManager::GetBonusShowVideoPlayAgain(), 1);
    gm->RestartBonusLevel();
    EXPECT_EQ(PlayerPrefsManager::GetBonusShowVideoPlayAgain(), 0);
}

TEST_F(BetweenRaceTest, ARaceStartPlacesEveryRacerAndDrawsOpponentHardnessAroundTheLevel) {
    track = "Prefabs/Tracks/test_pole";  // the start stands on a block 10 high
    LoadGame();
    settings->isOnePlayer = true;  // one racer active: the others are placed all the same
    const std::vector<std::pair<int, std::pair<int, int>>> ranges = {
        {10, {8, 14}}, {30, {24, 34}}, {90, {72, 94}}};
    for (const auto& [level, range] : ranges) {
        PlayerPrefsManager::SetCurrentAILevel(level);
        int lo = 1000, hi = -1;
        for (int i = 0; i < 80; ++i) {
            gm->StartSearching();
            gm->CreateLevel();
            EXPECT_EQ(gm->GetCurPlayAILevel(), level);
            for (int r = 1; r < 3; ++r) {
                auto* brain = Racer(r).GetGameObject().GetComponent<AIPlayerNew>();
                ASSERT_NE(brain, nullptr);
                lo = std::min(lo, int(brain->hardnessLevel));
                hi = std::max(hi, int(brain->hardnessLevel));
            }
        }
        EXPECT_EQ(lo, range.first) << "level " << level;
        EXPECT_EQ(hi, range.second) << "level " << level;
    }
    for (int r = 0; r < 3; ++r) {
        EXPECT_NEAR(Racer(r).GetTransform().Position().y, 10.0f, 1e-4f) << "racer " << r << ", active or not";
        EXPECT_EQ(Racer(r).PlayerIsActive(), r == 0);
    }
}

// The countdown's three waits (0.8 s, ready for 1.2 s, "GO" for 0.5 s) add up to 2.5 s; each wait
// ends in the first frame at or after its length.
TEST_F(BetweenRaceTest, CountdownShowsReadyThenGoAndStartsTheRace) {
    LoadGame();
    gm->StartSearching();
    gm->StartGame();
    const double t0 = qv::Time::GameTime();
    ASSERT_TRUE(RunUntil([&] { return starts > 0; }, 5.0));
    const double frame = 1.0 / 60.0;
    EXPECT_NEAR(qv::Time::GameTime() - t0, 2.5 + 2 * frame, 2 * frame);
    ASSERT_EQ(screens.countdownTimes.size(), 3u);
    std::vector<std::string> countdown;
    for (const std::string& c : screens.calls)
        if (c.rfind("ChangeTimeCountDown", 0) == 0 || c == "HideTimeCountDown")
            countdown.push_back(c);
    EXPECT_EQ(countdown, (std::vector<std::string>{"ChangeTimeCountDown 1", "ChangeTimeCountDown 0",
                                                   "HideTimeCountDown"}));
    EXPECT_NEAR(screens.countdownTimes[0] - t0, 0.8 + frame, 1.5 * frame);
    EXPECT_NEAR(screens.countdownTimes[1] - screens.countdownTimes[0], 1.2, 1.5 * frame);
    EXPECT_NEAR(screens.countdownTimes[2] - screens.countdownTimes[1], 0.5, 1.5 * frame);
    EXPECT_FALSE(gm->IsLevelCompleted());
    EXPECT_EQ(gm->GetLivePlayerCount(), 3);
    // The stage analytics of an elimination race: the first play of the stage, then the play.
    auto events = bridge->Events();
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[events.size() - 2].name, "firstplay_1_10");
    EXPECT_EQ(events.back().name, "play_1_10");
}

TEST_F(BetweenRaceTest, TheSettingsLevelFieldPicksTheLevelByNumber) {
    track.clear();
    LoadGame();
    screens.levelInput = "7";
    qv::LogCapture log;
    gm->StartSearching();
    gm->CreateLevel();
    qv::GameObject* level = gm->GetLevelObject();
    ASSERT_NE(level, nullptr) << "level 7 did not load";
    EXPECT_EQ(level->Name(), "level_07");
    EXPECT_FALSE(log.Contains("did not load"));
}

TEST_F(BetweenRaceTest, TheTutorialRaceHasNoCountdownAndStartsOnTheTap) {
    track.clear();
    LoadGame();
    TutorialsManager* tutorial = TutorialsManager::Instance();
    ASSERT_NE(tutorial, nullptr);
    ASSERT_TRUE(tutorial->CheckShowTutorial()) << "due on a fresh profile";
    ASSERT_EQ(gm->curGameMode, GameDefine::GameMode::tutorial);
    gm->StartGame();  // the screen manager starts the tutorial at once
    ASSERT_NE(gm->GetLevelObject(), nullptr);
    EXPECT_EQ(gm->GetLevelObject()->Name(), "level_Tutorial");
    EXPECT_EQ(gm->GetActivePlayers().size(), 1u);
    Seconds(4.0);
    EXPECT_EQ(starts, 0) << "the race waits for the tap";
    EXPECT_TRUE(screens.countdownTimes.empty()) << "no ready label and no GO in the tutorial";
    EXPECT_TRUE(tutorial->CanTapFlag) << "the start point waits for the tap";
    // The tutorial's own tap handling calls this and lets the stopped game (time scale 0) run again.
    gm->TutorialTapStart();
    qv::Time::SetTimeScale(1.0f);
    EXPECT_EQ(starts, 1);
    // Completing the lap wins and marks the tutorial finished.
    Lap(0);
    EXPECT_EQ(PlayerPrefsManager::GetTutorialFlag(), 1);
    ASSERT_TRUE(RunUntil([&] { return !finishes.empty(); }, 6.0));
    EXPECT_EQ(finishes[0], std::make_pair(GameDefine::GameMode::tutorial, 1));
}

}  // namespace
}  // namespace quorvex::test
