#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FlowFixture.h"

namespace quorvex::test {
namespace {

using Mode = GameDefine::GameMode;

/// The game scene over a level table of ten seasons (IDs "1".."10", three stages each unless
/// given, gift-box flags on the stages listed).
class SeasonTest : public FlowFixture {
  protected:
    void SetUpTable(const std::vector<int>& stageCounts = {}, const std::string& boxFlags = "0#0#0") {
        auto list = std::make_shared<RecordList<LevelData>>();
        for (int i = 0; i < 10; ++i) {
            auto row = std::make_shared<LevelData>();
            row->ID = std::to_string(i + 1);
            row->mLevelRes_Name = "level_" + std::to_string(i + 1);
            row->mSublevel_count = i < int(stageCounts.size()) ? stageCounts[std::size_t(i)] : 3;
            row->BoxRewardFlag = boxFlags;
            list->push_back(row);
        }
        gm->levelDataList = list;
    }
    void At(int season, int stage) {
        SeasonManager::SetCurrentSeason(season);
        SeasonManager::SetCurrentStage(stage);
    }
    std::pair<int, int> Position() const {
        return {SeasonManager::CurrentSeason(), SeasonManager::CurrentStage()};
    }
};

TEST_F(SeasonTest, SeasonsBeyondTheTableLoopOverTheRowsFromTheFifthOn) {
    LoadGame();
    SetUpTable();
    const std::vector<std::pair<int, std::string>> cases = {{1, "1"},   {4, "4"},  {10, "10"}, {11, "5"},
                                                            {16, "10"}, {17, "5"}, {23, "5"},  {26, "8"}};
    for (const auto& [season, id] : cases) {
        Record<LevelData> row = GameManager::CalSeasonLevelData(season);
        ASSERT_TRUE(row);
        EXPECT_EQ(*row->ID, id) << "season " << season;
    }
}

TEST_F(SeasonTest, StageCountsAndBonusSeasons) {
    LoadGame();
    SetUpTable({1, 2, 3});
    EXPECT_EQ(GameManager::GetSubLevelCount(1), 1);
    EXPECT_EQ(GameManager::GetSubLevelCount(2), 2);
    EXPECT_EQ(GameManager::GetSubLevelCount(10), 3);
    EXPECT_EQ(GameManager::GetSubLevelCount(11), 3) << "beyond the table every season has 3 stages";
    const std::vector<std::pair<int, bool>> bonus = {{1, false}, {2, false}, {3, true},  {4, false},
                                                     {6, true},  {9, true},  {12, true}, {13, false}};
    for (const auto& [season, has] : bonus)
        EXPECT_EQ(GameManager::HaveBonusLevel(season), has) << "season " << season;
    settings->BonusModeFrequency = 2;
    EXPECT_TRUE(GameManager::HaveBonusLevel(2));
    EXPECT_FALSE(GameManager::HaveBonusLevel(1)) << "season 1 never has one";
}

/// One race result applied to the position, and where it leaves it.
struct ResultStep {
    int season, stage, rank;
    GameFinishState state;
    int nextSeason, nextStage;
};

TEST_F(SeasonTest, RaceResultsMoveThePosition) {
    LoadGame();
    SetUpTable();
    const std::vector<ResultStep> steps = {
        // Season 2 (3 stages, no bonus level): the last stage's win starts season 3.
        {2, 2, 1, GameFinishState::SeasonCompleted, 3, 0},
        // Season 3 (3 stages and a bonus level): stage 3 is the bonus, whose win starts season 4.
        {3, 0, 1, GameFinishState::LevelCompleted, 3, 1},
        {3, 2, 1, GameFinishState::LevelCompleted, 3, 3},
        {3, 3, 1, GameFinishState::SeasonCompleted, 4, 0},
        // A loss keeps the stage.
        {5, 1, 2, GameFinishState::Failed, 5, 1},
        {5, 0, 3, GameFinishState::Failed, 5, 0},
    };
    std::vector<int> completed;
    qv::EventToken token = SeasonManager::OnStageCompleted.Subscribe([&](int s) { completed.push_back(s); });
    for (const ResultStep& s : steps) {
        At(s.season, s.stage);
        seasons->OnGameFinished(Mode::battleRoyale, s.rank);
        EXPECT_EQ(seasons->GameFinishState, s.state) << "season " << s.season << " stage " << s.stage;
        EXPECT_EQ(Position(), std::make_pair(s.nextSeason, s.nextStage))
            << "season " << s.season << " stage " << s.stage;
    }
    EXPECT_EQ(completed, (std::vector<int>{3, 1, 3, 4}));
}

TEST_F(SeasonTest, TheBonusRaceIsTheStageAfterTheLastWonRace) {
    LoadGame();
    SetUpTable();
    At(3, 3);
    EXPECT_TRUE(gm->ShouldGoBonusMode());
    At(3, 2);
    EXPECT_FALSE(gm->ShouldGoBonusMode());
    At(2, 3);
    EXPECT_FALSE(gm->ShouldGoBonusMode()) << "season 2 never has one";
    settings->TestBonusLevel = true;
    EXPECT_TRUE(gm->ShouldGoBonusMode());
}

TEST_F(SeasonTest, OtherMovesOfThePosition) {
    LoadGame();
    SetUpTable();
    At(4, 0);
    SeasonManager::RestartBonus();
    EXPECT_EQ(Position(), std::make_pair(3, 3)) << "back to the bonus level of season 3";
    At(2, 0);
    SeasonManager::DelOneStage();
    EXPECT_EQ(Position(), std::make_pair(2, 0)) << "never below stage 0";
    At(2, 2);
    SeasonManager::DelOneStage();
    EXPECT_EQ(Position(), std::make_pair(2, 1));
    At(6, 1);
    SeasonManager::FinishStage();
    EXPECT_EQ(Position(), std::make_pair(6, 3));
    SeasonManager::NextSeason();
    EXPECT_EQ(Position(), std::make_pair(7, 0));
}

TEST_F(SeasonTest, StartUpMovesOnFromAFinishedSeason) {
    // The shipped table: season 2 has 2 stages and no bonus level; season 3 has 3 and a bonus.
    At(2, 2);
    LoadGame();
    EXPECT_EQ(Position(), std::make_pair(3, 0));
    At(3, 3);
    Relaunch();
    EXPECT_EQ(Position(), std::make_pair(3, 3)) << "the bonus level is still to be raced";
    At(3, 4);
    Relaunch();
    EXPECT_EQ(Position(), std::make_pair(4, 0));
}

/// The gift box after a won race: season, stage, the stage code already rewarded, and whether it
/// is due.
struct BoxCase {
    int season, stage, maxRewarded;
    bool due;
};

TEST_F(SeasonTest, GiftBoxSchedule) {
    LoadGame();
    SetUpTable({}, "0#1#0");
    const std::vector<BoxCase> cases = {
        // Inside the table: the row's flag for the stage, and only for a stage not rewarded yet.
        {2, 1, 0, true},
        {2, 0, 0, false},
        {2, 1, 21, false},
        {2, 1, 20, true},
        // Beyond the table (10 rows): n = 3 × season + stage − 33 a positive multiple of 12.
        {11, 0, 0, false},  // n = 0
        {14, 2, 0, false},  // n = 11
        {15, 0, 0, true},   // n = 12
        {18, 2, 0, false},  // n = 23
        {19, 0, 0, true},   // n = 24
        {19, 0, 190, false},
    };
    for (const BoxCase& c : cases) {
        At(c.season, c.stage);
        PlayerPrefsManager::SetBoxMaxLevelRewardNum(c.maxRewarded);
        EXPECT_EQ(gm->CheckShowBoxReward(), c.due)
            << "season " << c.season << " stage " << c.stage << " rewarded " << c.maxRewarded;
    }
    settings->useCustomMap = true;
    At(15, 0);
    PlayerPrefsManager::SetBoxMaxLevelRewardNum(0);
    EXPECT_FALSE(gm->CheckShowBoxReward()) << "never on a custom map";
}

}  // namespace
}  // namespace quorvex::test
