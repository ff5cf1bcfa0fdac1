// The screens' rules that need no scene: the back-key table, the result screen's offers, the
// fitting helpers' numbers, the loading bar and the banner strip.
#include <gtest/gtest.h>

#include "game/ui/FitRules.h"
#include "game/ui/ResultRules.h"
#include "game/ui/UILoading.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIMenu.h"

namespace quorvex::test {
namespace {

using Back = UIManager::BackAction;

// The action follows from the screen type alone, so the lookup needs no UIManager instance.
// UIType(99) matches no other row and must end in Nothing, so an unknown value never triggers
// another screen's action. A new screen type needs its own row here, or its back-key behaviour
// goes unchecked.
TEST(BackKeyTable, EveryScreenHasItsActionAndTheRestDoNothing) {
    const std::pair<UIType, Back> table[] = {
        {UIType::MainUI, Back::OpenExitDialog},
        {UIType::StoreUI, Back::StoreBack},
        {UIType::SettingUI, Back::SettingClose},
        {UIType::RateUI, Back::RateBack},
        {UIType::GameUI, Back::Nothing},
        {UIType::ResultUI, Back::ResultBack},
        {UIType::ExitUI, Back::ExitCancel},
        {UIType::LoadingUI, Back::Nothing},
        {UIType::BonusUI, Back::Nothing},
        {UIType::UnlockUI, Back::Nothing},
        {UIType::SearchUI, Back::Nothing},
        {UIType::BoxUI, Back::Nothing},
        {UIType::BonusResultUI, Back::BonusNextRace},
        {UIType::VideoCoinUI, Back::VideoCoinClose},
        {UIType::ChestRoomUI, Back::Nothing},
        {UIType(99), Back::Nothing},
    };
    for (const auto& [type, action] : table)
        EXPECT_EQ(UIManager::BackActionFor(type), action) << UITypeName(type);
}

// Choose takes the finish state, season, stage index, stage count and a flag that holds the rating
// dialog back when it is 1. Stage indexes count from 0, so index 0 is the first stage.
TEST(ResultRules, OffersFollowTheSeasonOutcome) {
    using S = GameFinishState;
    // Failing the first stage: free try again, never the video one; later stages only the video.
    auto first = ResultRules::Choose(S::Failed, 1, 0, 3, 0);
    EXPECT_TRUE(first.freeTryAgain);
    EXPECT_FALSE(first.videoTryAgain);
    EXPECT_TRUE(first.passOffer);
    EXPECT_TRUE(first.exitLater);
    EXPECT_EQ(first.passPrice, 1500);
    auto later = ResultRules::Choose(S::Failed, 1, 2, 5, 0);
    EXPECT_FALSE(later.freeTryAgain);
    EXPECT_TRUE(later.videoTryAgain);
    // Both prices fit 500 for each stage from the current one to the end: (3 - 0) * 500 for the
    // first call and (5 - 2) * 500 here.
    EXPECT_EQ(later.passPrice, 1500) << "stage index 2 of a 5-stage season";
    auto next = ResultRules::Choose(S::LevelCompleted, 1, 1, 3, 0);
    EXPECT_TRUE(next.nextMatch);
    EXPECT_FALSE(next.passOffer || next.exitLater || next.seasonCompleted);
    // The rating dialog after completing seasons 2, 10 and 20 (the season already advanced), once.
    for (int season : {2, 3, 4, 10, 11, 21, 22}) {
        // The season passed in is the one after the season just completed, so 3 stands for
        // completing season 2. The values 2, 4, 10 and 22 sit next to the rating seasons and would
        // expose an off-by-one.
        auto done = ResultRules::Choose(S::SeasonCompleted, season, 0, 3, 0);
        EXPECT_TRUE(done.seasonCompleted);
        EXPECT_EQ(done.rating, season == 3 || season == 11 || season == 21) << season;
        EXPECT_FALSE(ResultRules::Choose(S::SeasonCompleted, season, 0, 3, 1).rating);
    }
}

TEST(ResultRules, PassButtonLookAndPress) {
    using P = ResultRules::PassPress;
    // Having exactly the price is enough to pay. One coin short, the press opens the video offer
    // only when a video is ready and the times value is above 0; 3 passes and 0 refuses.
    struct Case {
        int coins, price;
        bool video;
        int times;
        bool active;
        P press;
    } cases[] = {
        {1500, 1500, false, 0, true, P::Pay},     {1499, 1500, true, 3, true, P::OpenVideoCoin},
        {1499, 1500, false, 3, false, P::Refuse}, {1499, 1500, true, 0, false, P::Refuse},
        {0, 500, false, 0, false, P::Refuse},
    };
    for (const Case& c : cases) {
        // The look and the press are computed separately from the same four values and must agree:
        // in these rows the button looks inactive exactly when the press is refused.
        EXPECT_EQ(ResultRules::PassLooksActive(c.coins, c.price, c.video, c.times), c.active) << c.coins;
        EXPECT_EQ(ResultRules::OnPass(c.coins, c.price, c.video, c.times), c.press) << c.coins;
    }
    EXPECT_EQ(ResultRules::ExitAction(GameFinishState::SeasonCompleted), UserActionOnFinish::CompleteSeason);
    EXPECT_EQ(ResultRules::ExitAction(GameFinishState::Failed), UserActionOnFinish::Exit);
    EXPECT_EQ(ResultRules::ExitSound(GameFinishState::SeasonCompleted), 1);
    EXPECT_EQ(ResultRules::ExitSound(GameFinishState::LevelCompleted), 2);
}

TEST(FitRules, NumbersOnPhonesAndTablets) {
    EXPECT_FLOAT_EQ(FitRules::ScaleUI(1080, 1920), 1.0f);
    // The scale compares the screen's aspect with 9:16: (1080 / 2340) / (1080 / 1920) is about
    // 0.8205.
    EXPECT_NEAR(FitRules::ScaleUI(1080, 2340), 0.8205f, 1e-3f);
    EXPECT_FLOAT_EQ(FitRules::BGFitOrthoSize(1080, 1920), 5.0f);
    EXPECT_FLOAT_EQ(FitRules::BGFitOrthoSize(1080, 2340), 5.0f);
    EXPECT_NEAR(FitRules::BGFitOrthoSize(1536, 2048), 3.807f, 1e-2f);
    EXPECT_FLOAT_EQ(FitRules::BGFitOrthoSize(2000, 1000), 2.0f) << "clamped below";
    EXPECT_EQ(FitRules::WidgetFit(1536, 2048, 720, 1280), glm::ivec2(720, 1280));
    // The tall-phone scale shrinks both sides and the fraction is cut, not rounded: 720 * 0.8205
    // is 590.8 and becomes 590, and 1280 * 0.8205 becomes 1050.
    EXPECT_EQ(FitRules::WidgetFit(1080, 2340, 720, 1280), glm::ivec2(590, 1050));
    int w = 0;
    EXPECT_FALSE(FitRules::WidgetFitNew(1080, 2340, 720, 720, w)) << "tall screens keep the width";
    // The out parameter is read only after a true return. On this 3:4 tablet a 1280-unit height
    // needs 1280 * 0.75 = 960 units of width.
    EXPECT_TRUE(FitRules::WidgetFitNew(1536, 2048, 720, 720, w));
    EXPECT_EQ(w, 960);
    EXPECT_EQ(FitRules::ResizeFitWidth(1080, 2340, 720, 720), 590);
    EXPECT_EQ(FitRules::ResizePortrait(1536, 2048, 720, 1280, 720), glm::ivec2(960, 1280));
    EXPECT_EQ(FitRules::ResizePortrait(1080, 2340, 720, 1280, 720), glm::ivec2(590, 1050));
}

TEST(SmallScreens, BannerHeightAndLoadingBarTiming) {
    // The numbers scale from the 160 case below: twice the first argument gives 200, and 200 *
    // 1280 / 1920 is 133.3, cut to 133.
    EXPECT_EQ(FitRules::BannerHeight(320.0f, 0, 1920), 133);
    EXPECT_EQ(FitRules::BannerHeight(160.0f, 0, 1280), 100);
    // An inset of 40 adds 80 to the height, not 40.
    EXPECT_EQ(FitRules::BannerHeight(160.0f, 40, 1280), 180) << "the bottom inset is kept free too";
    // From 40 the bar is full one second later.
    float p = 40.0f;
    // The 60 missing points take 60 frames, so the 59th must still fall short. The sums pick up
    // float error, so the last step is compared with a tolerance, while the capped call must
    // return exactly 100.
    for (int i = 0; i < 59; ++i)
        p = UILoading::Advance(p, 1.0f / 60.0f);
    EXPECT_LT(p, 100.0f);
    p = UILoading::Advance(p, 1.0f / 60.0f);
    EXPECT_NEAR(p, 100.0f, 1e-3f);
    EXPECT_EQ(UILoading::Advance(99.0f, 1.0f), 100.0f) << "capped";
}

TEST(MenuName, TypedNamesAreCleanedAndLimited) {
    EXPECT_EQ(UIMenu::CleanName("Ann"), "Ann");
    // Only the brackets go; the text between them stays as ordinary characters.
    EXPECT_EQ(UIMenu::CleanName("[FF0000]Red[-]"), "FF0000Red-") << "no mark-up reaches the labels";
    EXPECT_EQ(UIMenu::CleanName("a\nb\tc"), "abc");
    EXPECT_EQ(UIMenu::CleanName("Zoë"), "Zoë");
    EXPECT_EQ(UIMenu::CleanName(std::string(40, 'x')).size(), UIMenu::MaxNameLength);
    // The bytes 0xff and 0xfe never occur in valid UTF-8, while the two-byte letter in the name
    // above must survive.
    EXPECT_EQ(UIMenu::CleanName("ab\xff\xfe"), "ab") << "broken UTF-8 is dropped";
}

}  // namespace
}  // namespace quorvex::test
