// The level-reward bar: its arithmetic over the shipped bike reward table, and the real screen in
// the reward chain after a won race (bar, reveal, video offer, give-up, claim, then the result).
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/UISlider.h"
#include "game/rewards/LevelRewardRules.h"
#include "game/rewards/ProgressBarScript.h"
#include "game/rewards/UILevelReward.h"
#include "game/ui/ScreenFixture.h"
#include "game/ui/UIResult.h"

namespace quorvex::test {
namespace {

using P = PlayerPrefsManager;

bool Shown(const qv::Ref<qv::GameObject>& o) {
    return o && o->ActiveInHierarchy();
}

class LevelRewardTest : public ScreenFixture {
  protected:
    UILevelReward& Screen() {
        qv::GameObject* o = world->Find("UIRoot/UILevelReward");
        EXPECT_NE(o, nullptr);
        return *o->GetComponent<UILevelReward>();
    }
    bool ScreenOpen() {
        qv::GameObject* o = world->Find("UIRoot/UILevelReward");
        return o && o->ActiveInHierarchy();
    }
    /// Menu → race → the human wins the final (season 2, stage 0: stage code 20).
    void WinARace() {
        StartRaceFromMenu();
        Lap(0);
        Lap(1);
        Lap(0);
    }
    /// A bar at 88 % (eight races in), then a won race: the level reward opens full. Returns the
    /// bike it offers.
    std::string WinTheNinthRace() {
        SeasonManager::SetCurrentSeason(2);
        // The two values belong together: eight races at 11 each make 88.
        P::SetLevelRewardProgress(88);
        P::SetCurLevelRewardSubTimes(8);
        LoadGame();
        WinARace();
        // Fatal assertions cannot be used in a function that returns a value, so this only records
        // the failure and callers assert ScreenOpen() again.
        if (!RunUntil([&] { return ScreenOpen(); }, 20.0))
            ADD_FAILURE() << "the level reward did not open";
        return FirstRewardBike();
    }
    std::string FirstRewardBike() {
        auto list = DataManager::GetBikeRewardDataList();
        // Row 0 is the offer as long as the target index was 0 when the bar opened; opening a full
        // bar moves that index to 1 at once.
        return *(*list)[0]->RewardID;
    }
};

TEST_F(LevelRewardTest, TheFirstBarGoesUpByElevenAndTheNinthRaceFillsIt) {
    LoadGame();
    const std::string bike = FirstRewardBike();
    // Each round opens a stage code one higher, 10 to 17, and starts where the last one ended:
    // race index 3 goes from 33 to 44. No screen is involved, so Open() itself must save the
    // progress.
    for (int race = 0; race < 8; ++race) {
        SCOPED_TRACE("race " + std::to_string(race + 1));
        auto o = LevelRewardRules::Open(10 + race);
        ASSERT_TRUE(o);
        EXPECT_EQ(o->curProgressValue, 11 * race);
        EXPECT_EQ(o->TarProjressValue, 11 * (race + 1));
        EXPECT_FALSE(o->Full());
        EXPECT_EQ(o->bikeId, bike);
    }
    // A ninth step of 11 would end at 99, yet the bar counts as full and its target is 100. The
    // same call stores the next bar's start, while the returned values still describe the full
    // one.
    auto ninth = LevelRewardRules::Open(18);
    ASSERT_TRUE(ninth);
    EXPECT_EQ(ninth->curProgressValue, 88);
    EXPECT_TRUE(ninth->Full());
    EXPECT_EQ(ninth->TarProjressValue, 100);
    EXPECT_EQ(P::GetLevelRewardProgress(), 0) << "the next bar starts empty";
    EXPECT_EQ(P::GetCurlevelRewardSubTimes(), 0);
    EXPECT_EQ(P::GetGetLevelRewardNum(), 1);
    EXPECT_EQ(P::GetTargetrRewardIndex(), 1) << "the next bar leads to the next row";
    EXPECT_EQ(P::GetBikeState(bike), 0) << "only a finished video grants the bike";
    EXPECT_EQ(P::GetMaxLevelRewardNum(), 18);
    // 12 % left at 14 % a second takes about 0.857 s.
    EXPECT_NEAR(LevelRewardRules::FillSeconds(88, 100), 12.0f / 14.0f, 1e-5f);

    // A target outside the table opens nothing and writes nothing.
    P::SetTargetrRewardIndex(int(DataManager::GetBikeRewardDataList()->size()));
    // The table's size is one past its last row. Stage code 30 lies above the stored 18, so a
    // write would show in the maximum.
    EXPECT_FALSE(LevelRewardRules::Open(30));
    EXPECT_EQ(P::GetMaxLevelRewardNum(), 18);
}

TEST_F(LevelRewardTest, AWonStageFillsTheBarOnScreenThenTheResultOpens) {
    SeasonManager::SetCurrentSeason(2);
    LoadGame();
    WinARace();
    ASSERT_TRUE(RunUntil([&] { return ScreenOpen(); }, 20.0)) << "the level reward opens after the win";
    UILevelReward& screen = Screen();
    EXPECT_FALSE(ui->IsBackListnerEnable()) << "no back key while it shows";
    // The stored progress is already at its end value while the bar on screen still stands at 0,
    // so the animation only displays a result that is saved.
    EXPECT_EQ(P::GetLevelRewardProgress(), 11) << "saved as it opens";
    EXPECT_EQ(P::GetMaxLevelRewardNum(), 20);
    EXPECT_FLOAT_EQ(screen.BarValue(), 0.0f);
    EXPECT_EQ(screen.seasonBar->lastSeason, 2);

    // Entrance (0.3 s), hold (0.3 s), then 14 % a second: half-way through the move.
    Seconds(0.6 + 0.4);
    // 0.4 s of filling gives 0.4 × 0.14 = 0.056, and the limits leave room for frame steps.
    EXPECT_GT(screen.BarValue(), 0.03f);
    EXPECT_LT(screen.BarValue(), 0.09f);
    Seconds(0.5);
    // The whole move needs 0.11 / 0.14, about 0.79 s; after 0.9 s the bar must have stopped at its
    // target instead of running on to 0.126.
    EXPECT_NEAR(screen.BarValue(), 0.11f, 1e-4f);
    EXPECT_FALSE(Shown(screen.RewardObj)) << "a bar that is not full reveals nothing";
    ASSERT_TRUE(WaitScreen(UIType::ResultUI, 3.0));
    EXPECT_FALSE(ScreenOpen());
    EXPECT_TRUE(ui->IsBackListnerEnable());
    EXPECT_EQ(SeasonManager::CurrentStage(), 1) << "the season moved on when the result opened";

    // The season bar after the won stage moves from its old stop to the new one.
    ProgressBarScript& bar = *screen.seasonBar;
    // The screen closed when the result opened, so it is switched on again for the bar's animation
    // to run.
    screen.GetGameObject().SetActive(true);
    bar.InitShow(true, true);
    const auto span = ProgressBarScript::SpanFor(SeasonManager::GetSubLevelCount(2), 1);
    EXPECT_TRUE(bar.FillAnimRunning);
    EXPECT_EQ(bar.lastSeason, 2);
    Seconds(ProgressBarScript::StepSeconds + 0.05);
    EXPECT_FALSE(bar.FillAnimRunning);
    EXPECT_FLOAT_EQ(bar.LevelSlider->Value(), span.target);
    // Guards the checks above: with equal ends the bar would stand at its target without moving.
    EXPECT_GT(span.target, span.start);
}

TEST_F(LevelRewardTest, AFullBarOffersTheBikeForAVideoAndASkippedVideoGrantsNothing) {
    const std::string bike = WinTheNinthRace();
    ASSERT_TRUE(ScreenOpen());
    UILevelReward& screen = Screen();
    ASSERT_TRUE(RunUntil([&] { return Shown(screen.VideoObj); }, 4.0)) << "the reveal ends in the offer";
    EXPECT_TRUE(Shown(screen.RewardObj));
    EXPECT_FALSE(screen.uislider->GetGameObject().ActiveInHierarchy())
        << "the full bar gives way to the bike";
    EXPECT_TRUE(Shown(screen.NoVideoObj)) << "no video is ready";
    EXPECT_FALSE(Shown(screen.CanVideoObj));
    EXPECT_FALSE(Shown(screen.LoseObj)) << "the give-up button waits";

    // A video becomes ready: the offer turns live.
    bridge->videoReady = true;
    ASSERT_TRUE(bridge->Fire("VideoAdsReadyCallBack"));
    EXPECT_TRUE(Shown(screen.CanVideoObj));
    screen.OnClickVideoBtn();
    EXPECT_EQ(bridge->CallsTo("internalShowVideoAds").size(), 1u);
    bridge->Fire("VideoAdsSkipCallBack", "rewarded");
    EXPECT_EQ(P::GetBikeState(bike), 0) << "a skipped video grants nothing";
    EXPECT_TRUE(Shown(screen.VideoObj)) << "the offer stays";
    EXPECT_FALSE(Shown(screen.ClaimObj));

    Seconds(3.1);
    EXPECT_TRUE(Shown(screen.LoseObj)) << "the give-up button 3 s after the reveal";

    // The skipped video left the offer live, so a second press can start another one; only the
    // closed callback brings the grant, the new skin and the claim button.
    screen.OnClickVideoBtn();
    bridge->Fire("VideoAdsClosedCallBack", "rewarded");
    EXPECT_EQ(P::GetBikeState(bike), 1);
    EXPECT_EQ(P::GetCurBikeSkin(), bike) << "the won bike is ridden next";
    EXPECT_TRUE(Shown(screen.ClaimObj));
    EXPECT_FALSE(Shown(screen.VideoObj));
    EXPECT_FALSE(Shown(screen.LoseObj));

    screen.OnClickClaim();
    ASSERT_TRUE(WaitScreen(UIType::ResultUI, 2.0));
    // Still 1: the index moved when the full bar opened, and claiming does not move it a second
    // time.
    EXPECT_EQ(P::GetTargetrRewardIndex(), 1);
}

TEST_F(LevelRewardTest, GivingUpAFullBarLeavesTheBikeForLater) {
    const std::string bike = WinTheNinthRace();
    ASSERT_TRUE(ScreenOpen());
    UILevelReward& screen = Screen();
    ASSERT_TRUE(RunUntil([&] { return Shown(screen.LoseObj); }, 8.0));
    // No video was made ready in this test, so the press only raises the wiggle count to 1.
    screen.OnClickNoVideoBtn();
    EXPECT_EQ(screen.wiggles, 1);
    screen.OnClickLoseBtn();
    ASSERT_TRUE(WaitScreen(UIType::ResultUI, 2.0));
    EXPECT_EQ(P::GetBikeState(bike), 0);
    EXPECT_EQ(P::GetTargetrRewardIndex(), 1) << "the next bar leads to the next bike";
}

TEST(ProgressBarSpan, StopsOfOneTwoAndThreeStageSeasons) {
    struct Case {
        int stages, stage;
        float start, target;
    };
    // Each stage starts at the stop where the previous one ended, so three stages give 0, 0.273,
    // 0.643 and 1. Stage 0 has nothing won yet, and its start and target are both 0.
    const Case cases[] = {
        {3, 0, 0.0f, 0.0f},  {3, 1, 0.0f, 0.273f}, {3, 2, 0.273f, 0.643f}, {3, 3, 0.643f, 1.0f},
        {2, 1, 0.0f, 0.46f}, {2, 2, 0.46f, 1.0f},  {1, 0, 0.0f, 0.0f},     {1, 1, 0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        const ProgressBarScript::Span s = ProgressBarScript::SpanFor(c.stages, c.stage);
        EXPECT_FLOAT_EQ(s.start, c.start) << c.stages << " stages, stage " << c.stage;
        EXPECT_FLOAT_EQ(s.target, c.target) << c.stages << " stages, stage " << c.stage;
    }
}

}  // namespace
}  // namespace quorvex::test
