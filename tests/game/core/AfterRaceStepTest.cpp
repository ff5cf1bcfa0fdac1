#include <gtest/gtest.h>

#include <vector>

#include "FlowFixture.h"

namespace quorvex::test {
namespace {

using Screen = AfterRaceScreen;
using Mode = GameDefine::GameMode;

class AfterRaceStepTest : public FlowFixture {
  protected:
    /// An elimination stage of the first seasons whose level row grants the gift box and whose win
    /// leaves the season where it is (a bonus level or another stage follows). Sets the position
    /// there.
    bool GoToGiftBoxStage() {
        for (int season = 1; season <= 6; ++season) {
            Record<LevelData> row = SeasonManager::CalSeasonLevelData(season);
            const int stages = SeasonManager::GetSubLevelCount(season);
            const int end = stages + (SeasonManager::HaveBonusLevel(season) ? 1 : 0);
            for (int stage = 0; row && stage < stages && stage + 1 < end; ++stage)
                if (row->GetBoxRewardFlag(stage) == 1) {
                    SeasonManager::SetCurrentSeason(season);
                    SeasonManager::SetCurrentStage(stage);
                    return true;
                }
        }
        return false;
    }
};

TEST_F(AfterRaceStepTest, AWinOffersTheDueRewardScreensInOrderAndMovesTheSeasonOnlyAtTheResult) {
    LoadGame();
    ASSERT_TRUE(GoToGiftBoxStage()) << "the level table grants no gift box below a season's last stage";
    StartRace();  // the season's level row is taken when the level is built
    const int season = SeasonManager::CurrentSeason(), stage = SeasonManager::CurrentStage();
    PlayerPrefsManager::SetKeyNum(3);

    ASSERT_EQ(gm->OnRaceFinished(Mode::battleRoyale, 1), Screen::GiftBox);
    EXPECT_EQ(gm->OnRewardScreenClosed(Screen::GiftBox), Screen::ChestRoom);
    EXPECT_EQ(gm->OnRewardScreenClosed(Screen::ChestRoom), Screen::LevelReward);
    EXPECT_EQ(SeasonManager::CurrentStage(), stage) << "the reward screens still see the stage just played";
    EXPECT_EQ(gm->OnRewardScreenClosed(Screen::LevelReward), Screen::Result);
    EXPECT_EQ(SeasonManager::CurrentSeason(), season);
    EXPECT_EQ(SeasonManager::CurrentStage(), stage + 1);
    EXPECT_EQ(seasons->GameFinishState, GameFinishState::LevelCompleted);
    EXPECT_EQ(gm->LastRaceRank(), 1);
    EXPECT_EQ(gm->OnRewardScreenClosed(Screen::Result), Screen::Result) << "nothing follows the result";
}

TEST_F(AfterRaceStepTest, TheRewardDecisionsUseTheStagePlayedNotTheNextOne) {
    LoadGame();
    ASSERT_TRUE(GoToGiftBoxStage());
    StartRace();
    // The stage played has fed the bar and granted its box already; the next one has not.
    const int played = GameManager::StageNumber();
    PlayerPrefsManager::SetMaxLevelRewardNum(played);
    PlayerPrefsManager::SetBoxMaxLevelRewardNum(played);
    PlayerPrefsManager::SetKeyNum(0);
    EXPECT_EQ(gm->ApplyRaceResult(Mode::battleRoyale, 1), std::vector<Screen>{Screen::Result});
    EXPECT_EQ(GameManager::StageNumber(), played + 1);
}

TEST_F(AfterRaceStepTest, LossBonusAndTutorialSkipTheRewards) {
    struct Case {
        const char* what;
        int season, stage;
        bool tutorial;
        int rank;
        std::vector<Screen> screens;
        int seasonAfter, stageAfter;
        GameFinishState state;
    };
    const Case cases[] = {
        {"loss", 2, 1, false, 2, {Screen::Result}, 2, 1, GameFinishState::Failed},
        {"bonus win", 3, 3, false, 1, {Screen::BonusResult}, 4, 0, GameFinishState::SeasonCompleted},
        {"tutorial", 2, 1, true, 1, {Screen::Menu}, 2, 1, GameFinishState::Failed},
    };
    bool loaded = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SeasonManager::SetCurrentSeason(c.season);
        SeasonManager::SetCurrentStage(c.stage);
        PlayerPrefsManager::SetKeyNum(3);  // a chest room would be due after a won elimination race
        if (loaded)
            Relaunch();
        else
            LoadGame();
        loaded = true;
        if (c.tutorial)
            gm->StartTutorial();
        else
            gm->StartSearching();
        EXPECT_EQ(gm->ApplyRaceResult(gm->curGameMode, c.rank), c.screens);
        EXPECT_EQ(SeasonManager::CurrentSeason(), c.seasonAfter);
        EXPECT_EQ(SeasonManager::CurrentStage(), c.stageAfter);
        EXPECT_EQ(seasons->GameFinishState, c.state);
    }
}

}  // namespace
}  // namespace quorvex::test
