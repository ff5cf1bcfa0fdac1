// The daily bonus through the real pop-up: when it opens over the menu (second launch on, after a
// race, once a calendar day), which step it shows, what a claim pays, and that a claim's coins and
// its day are written together.
#include <gtest/gtest.h>
#include <signal.h>

#include "engine/store/ChildProcess.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "game/rewards/BonusDay.h"
#include "game/rewards/DailyBonusRules.h"
#include "game/rewards/UIBonus.h"
#include "game/ui/ScreenFixture.h"
#include "game/ui/UIResult.h"

namespace quorvex::test {
namespace {

using P = PlayerPrefsManager;

// Tests drive the pop-up as a player would: preferences and the fixed day are set before
// LoadGame(), a lost race leads back to the menu, and only then is the bonus looked up in the
// scene.
class DailyBonusTest : public ScreenFixture {
  protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        P::SetBonusFirstCheck(1);  // this launch is the second one since installation
    }
    UIBonus& Bonus() { return *world->Find("UIRoot/UIBonus")->GetComponent<UIBonus>(); }
    bool BonusOpen() {
        qv::GameObject* o = world->Find("UIRoot/UIBonus");
        return o && o->ActiveInHierarchy();
    }
    /// Menu → a lost race → the result's exit → the menu again (season 1: no later stage to lose).
    void RaceAndBackToMenu() {
        StartRaceFromMenu();
        Lap(1);
        Lap(2);
        ASSERT_TRUE(WaitScreen(UIType::ResultUI, 20.0));
        Seconds(2.1);
        Back();
        ASSERT_TRUE(RunUntil([&] { return UIManager::CurrentUIType != UIType::ResultUI; }, 5.0));
        Frames(2);
    }
    // Pins the date the preferences take as today, so no result depends on the real clock; it
    // holds until the next call.
    void Day(const char* date) { P::FixToday(P::DayNumberOf(date)); }
    std::string DayLabel(int i) { return Bonus().Days[std::size_t(i)]->DayLabel->text; }
    std::string RewardLabel(int i) { return Bonus().Days[std::size_t(i)]->RewardLabel->text; }
};

TEST_F(DailyBonusTest, TheFirstReturnToTheMenuOffersStepOneOnceADay) {
    Day("2026-03-01");
    LoadGame();
    ASSERT_TRUE(WaitScreen(UIType::MainUI));
    EXPECT_FALSE(BonusOpen()) << "no race yet in this run";
    RaceAndBackToMenu();
    ASSERT_TRUE(BonusOpen());
    EXPECT_EQ(UIManager::CurrentUIType, UIType::BonusUI);
    EXPECT_EQ(DayLabel(0), "TODAY");
    EXPECT_EQ(RewardLabel(0), "+50");
    EXPECT_EQ(DayLabel(1), "DAY 2");
    EXPECT_EQ(RewardLabel(5), "SURPRISE!");
    Back();
    EXPECT_TRUE(BonusOpen()) << "the back key does nothing here";

    // Read after the race, so the difference below is the claim alone: one payment of 50, where
    // two accepted presses would give 100.
    const int coins = P::GetCoin();
    Bonus().OnClickGetBtn();
    Bonus().OnClickGetBtn();  // a second press while it fades claims nothing
    EXPECT_EQ(P::GetCoin(), coins + 50);
    EXPECT_EQ(P::GetBounsTimes(), 1);
    EXPECT_EQ(P::GetBounsDay(), P::DayNumberOf("2026-03-01"));
    ASSERT_TRUE(RunUntil([&] { return !BonusOpen(); }, 3.0));
    EXPECT_EQ(UIManager::CurrentUIType, UIType::MainUI);

    RaceAndBackToMenu();
    EXPECT_FALSE(BonusOpen()) << "the same day shows it once";
}

TEST_F(DailyBonusTest, ReturningOnTheFourthDayShowsTheSecondStepAndAVideoDoublesIt) {
    // One claim made on 1 March, then a return on the 4th: the step follows from the claim count
    // (1, so index 1), not from the three days gone by.
    P::SetBounsTimes(1);
    P::SetBounsday(P::DayNumberOf("2026-03-01"));
    Day("2026-03-04");
    LoadGame();
    RaceAndBackToMenu();
    ASSERT_TRUE(BonusOpen());
    EXPECT_EQ(DayLabel(1), "TODAY") << "missed days do not skip steps";
    EXPECT_EQ(RewardLabel(1), "+150");
    EXPECT_FLOAT_EQ(Bonus().Days[0]->bg->alpha, BonusDay::ClaimedAlpha);

    bridge->videoReady = true;
    ASSERT_TRUE(bridge->Fire("VideoAdsReadyCallBack"));
    EXPECT_TRUE(Bonus().CanVideoBtn->ActiveInHierarchy());
    // Both videos are measured from this one balance. The skipped one leaves coins and claim count
    // alone, so the step stays open, and the finished one pays 2 × 150 = 300.
    const int coins = P::GetCoin();
    Bonus().OnClickVideoBtn();
    bridge->Fire("VideoAdsSkipCallBack", "rewarded");
    EXPECT_EQ(P::GetCoin(), coins) << "a skipped video pays nothing";
    EXPECT_EQ(P::GetBounsTimes(), 1);
    Bonus().OnClickVideoBtn();
    bridge->Fire("VideoAdsClosedCallBack", "rewarded");
    EXPECT_EQ(P::GetCoin(), coins + 300);
    EXPECT_EQ(P::GetBounsTimes(), 2);
}

TEST_F(DailyBonusTest, TheSixthStepHasNoVideoWithoutTheGiftBikeAndEndsTheSeries) {
    P::SetBounsTimes(5);
    P::SetBounsday(P::DayNumberOf("2026-03-05"));
    Day("2026-03-06");
    // A video is ready from the start, so the hidden video buttons below come from the sixth step
    // itself and not from a missing video.
    bridge->videoReady = true;
    LoadGame();
    RaceAndBackToMenu();
    ASSERT_TRUE(BonusOpen());
    UIBonus& bonus = Bonus();
    EXPECT_EQ(DayLabel(5), "TODAY");
    EXPECT_FALSE(bonus.CanVideoBtn->ActiveInHierarchy());
    EXPECT_FALSE(bonus.NoVideoBtn->ActiveInHierarchy());
    EXPECT_FLOAT_EQ(bonus.ClaimBtn->GetTransform().LocalPosition().y,
                    UIBonus::ClaimYAlone - UIBonus::ClaimYWithVideo);
    const int coins = P::GetCoin();
    bonus.OnClickGetBtn();
    EXPECT_EQ(P::GetCoin(), coins + 300) << "the gift box's coins, until the box is in the game";
    EXPECT_EQ(P::GetBounsTimes(), 6);
    EXPECT_TRUE(P::IsFinishBouns());
    ASSERT_TRUE(RunUntil([&] { return !BonusOpen(); }, 3.0));

    // A later date rules out the once-a-day check as the reason the pop-up stays shut; the six
    // claims are. The balance check at the end also relies on the lost race paying no coins.
    Day("2026-03-20");
    RaceAndBackToMenu();
    EXPECT_FALSE(BonusOpen()) << "never again after the sixth claim";
    EXPECT_EQ(DailyBonusRules::Claim(false, nullptr), 0) << "nothing is left to claim";
    EXPECT_EQ(P::GetCoin(), coins + 300);
}

// The claim writes three keys; a process killed while it writes leaves all of them or none.
TEST(DailyBonusClaim, AClaimKilledAtAnyWriteIsWholeOrAbsent) {
    namespace fs = std::filesystem;
    // mkdtemp replaces the X's in place, so from here on pattern holds the real directory path.
    std::string pattern = (fs::temp_directory_path() / "qv-claim-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path file = qv::KeyValueStore::ProfileFileIn(pattern);
    const std::string day = P::DayNumberOf("2026-03-02");
    // Opens a fresh store each time, so it reports what reached the file and not what some process
    // held in memory.
    auto state = [&] {
        qv::KeyValueStore store;
        EXPECT_TRUE(store.OpenReadOnly(file));
        return std::to_string(store.GetInt("CoinCount", 0)) + " coins, " +
               std::to_string(store.GetInt("BounsTimes", 0)) + " claims, day " +
               store.GetString("BounsDayString", "0");
    };
    // Four kill points: the claim's three keys and the shop hint. Were fewer writes begun, the
    // last round would run on to a finished claim and fail the check for the old values.
    for (int killAt = 1; killAt <= 4; ++killAt) {
        SCOPED_TRACE("killed as write " + std::to_string(killAt) + " begins");
        fs::remove_all(pattern);
        {
            // The inner scope closes this store before the child opens the same file.
            qv::KeyValueStore store;
            ASSERT_TRUE(store.Open(file));
            store.SetInt("CoinCount", 40);
            store.SetInt("BounsTimes", 1);
            store.SetString("BounsDayString", P::DayNumberOf("2026-03-01"));
        }
        qv::ChildProcess child([&](const std::function<void(const std::string&)>&) {
            qv::KeyValueStore& store = qv::KeyValueStore::Main();
            store.Open(file);
            // Without this, preference values cached before the child started could stand in for
            // those in the file.
            P::ResetCachesForTests();
            P::FixToday(day);
            int begun = 0;
            // Installed after the set-up calls, so counting starts with the claim; the kill comes
            // at Begin, before that write is done.
            store.SetWriteObserver([&](qv::KeyValueStore::WritePhase phase, const qv::KeyValueStore::Entry&) {
                if (phase == qv::KeyValueStore::WritePhase::Begin && ++begun == killAt)
                    raise(SIGKILL);
            });
            DailyBonusRules::Claim(false, nullptr);
            raise(SIGKILL);
        });
        ASSERT_TRUE(child.Started());
        child.ReadAll();
        child.Wait();
        EXPECT_EQ(state(), "40 coins, 1 claims, day " + P::DayNumberOf("2026-03-01"));
    }
    // Not killed while writing: the whole claim (the shop hint goes with the coins).
    {
        qv::ChildProcess child([&](const std::function<void(const std::string&)>&) {
            qv::KeyValueStore::Main().Open(file);
            P::ResetCachesForTests();
            P::FixToday(day);
            DailyBonusRules::Claim(false, nullptr);
            // Ends the child without an orderly exit, so nothing but Claim() itself can have put
            // the values on disk.
            raise(SIGKILL);
        });
        child.ReadAll();
        child.Wait();
    }
    // The file still held the last round's 40 coins and one claim, so the second step's 150 gives
    // 190 and the count goes to 2.
    EXPECT_EQ(state(), "190 coins, 2 claims, day " + day);
    fs::remove_all(pattern);
}

}  // namespace
}  // namespace quorvex::test
