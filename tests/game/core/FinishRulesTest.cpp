#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FlowFixture.h"
#include "engine/anim/Animator.h"

namespace quorvex::test {
namespace {

using Mode = GameDefine::GameMode;
constexpr int H = 0, A = 1, B = 2;  // the human rider and the two opponents of the scene

/// One race told as the order in which racers cross the finish line, and what must follow.
struct LapCase {
    std::string name;
    Mode mode;
    bool onePlayer;
    std::vector<int> laps;      // racer indices, in the order their laps complete
    std::vector<int> finished;  // GameManager::finishedPlayers afterwards, as racer indices
    std::vector<int> ranks;     // rank of racer 0, 1, 2 afterwards (0: not checked)
    std::vector<int> out;       // racers eliminated (no longer alive) right after the last lap
    int eventRank;              // rank carried by GameFinishedEvent, 0 for none
    int rankListRefreshes;      // result-screen standings refreshed after the human's race was decided
};

std::string CaseName(const ::testing::TestParamInfo<LapCase>& info) {
    return info.param.name;
}

class FinishRulesTest : public FlowFixture, public ::testing::WithParamInterface<LapCase> {};

TEST_P(FinishRulesTest, LapSequenceDecidesEliminationsRanksAndResult) {
    const LapCase& c = GetParam();
    LoadGame();
    settings->isOnePlayer = c.onePlayer;
    if (c.mode == Mode::fixedLap)
        settings->TestBonusLevel = true;
    StartRace();
    ASSERT_EQ(gm->curGameMode, c.mode);

    for (int i : c.laps)
        Lap(i);

    std::vector<int> out;
    for (int i = 0; i < 3; ++i)
        if (Racer(i).PlayerIsActive() && !Racer(i).IsPlayerAlive())
            out.push_back(i);
    EXPECT_EQ(out, c.out) << "eliminated right after the last lap";

    std::vector<int> finished;
    for (PlayerController* p : gm->GetFinishedPlayers())
        for (int i = 0; i < 3; ++i)
            if (p == &Racer(i))
                finished.push_back(i);
    EXPECT_EQ(finished, c.finished);
    for (int i = 0; i < int(c.ranks.size()); ++i) {
        if (c.ranks[std::size_t(i)]) {
            EXPECT_EQ(Racer(i).playerRank, c.ranks[std::size_t(i)]) << "racer " << i;
        }
    }

    // The finish routine waits for the landing (and a win for the trick's show time) first.
    Seconds(4.0);
    if (c.eventRank) {
        ASSERT_EQ(finishes.size(), 1u);
        EXPECT_EQ(finishes[0].first, c.mode);
        EXPECT_EQ(finishes[0].second, c.eventRank);
    } else {
        EXPECT_TRUE(finishes.empty());
    }
    EXPECT_EQ(screens.Count("UpdateRankList"), c.rankListRefreshes);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FinishRulesTest,
    ::testing::Values(
        // Two racers complete lap 1 before the human: the human is out at once with rank 3, on lap 1.
        // The opponents race on; the one behind on lap 2 is out and the last one wins.
        LapCase{"HumanLastAfterLapOne", Mode::battleRoyale, false, {A, B}, {H}, {3, 0, 0}, {H}, 3, 0},
        LapCase{"OpponentsRaceOnBehindTheResult",
                Mode::battleRoyale,
                false,
                {A, B, A},
                {H, B, A},
                {3, 1, 2},
                {H, B},
                3,
                2},
        // The first racer of a lap changes nothing; the second eliminates the third.
        LapCase{"FirstOfLapChangesNothing", Mode::battleRoyale, false, {H}, {}, {}, {}, 0, 0},
        LapCase{
            "SecondOfLapOneEliminatesThird", Mode::battleRoyale, false, {H, B}, {A}, {0, 3, 0}, {A}, 0, 0},
        // Final lap: the human first wins, the opponent still behind is out with rank 2.
        LapCase{
            "HumanWinsFinalLap", Mode::battleRoyale, false, {H, A, H}, {B, A, H}, {1, 2, 3}, {A, B}, 1, 0},
        // Final lap: the opponent first: the human is out with rank 2, the opponent wins.
        LapCase{
            "OpponentWinsFinalLap", Mode::battleRoyale, false, {H, A, A}, {B, H, A}, {2, 1, 3}, {H, B}, 2, 0},
        // The winner reported twice is listed once.
        LapCase{"RepeatedReportListedOnce",
                Mode::battleRoyale,
                false,
                {H, A, A, A},
                {B, H, A},
                {2, 0, 3},
                {H, A, B},
                2,
                1},
        // One racer, one lap: the human's only lap wins.
        LapCase{"OnePlayerOneLap", Mode::battleRoyale, true, {H}, {H}, {1, 0, 0}, {}, 1, 0},
        // Bonus race: the human alone; completing the lap wins with rank 1.
        LapCase{"BonusLapWins", Mode::fixedLap, false, {H}, {H}, {}, {}, 1, 0}),
    CaseName);

TEST_F(FinishRulesTest, OpponentLapsNeverEndAFixedLapRace) {
    LoadGame();
    settings->TestBonusLevel = true;
    StartRace();
    ASSERT_EQ(gm->ActivePlayerCount(), 1);
    Racer(A).currentLapCount = 0;
    gm->FixedLapFinish(&Racer(A));  // an opponent reaching the lap count
    Racer(A).currentLapCount = 1;
    gm->FixedLapFinish(&Racer(A));
    Seconds(4.0);
    EXPECT_TRUE(finishes.empty());
    EXPECT_FALSE(gm->IsLevelCompleted());
}

TEST_F(FinishRulesTest, AWinWaitsForTheLandingThenTheTricksShowTime) {
    LoadGame();
    StartRace();
    Lap(H);
    Lap(A);
    // The human wins the final lap 8 units up in the air: the finish waits for the landing at the
    // start's height (a fall of about 0.95 s), then trick 1's show time (2.5 s) and 0.2 s more.
    Racer(H).GetTransform().SetPosition(Racer(H).GetTransform().Position() + glm::vec3(0, 8, 0));
    Frames(1);
    Lap(H);
    const double decided = qv::Time::GameTime();
    double landed = -1;
    ASSERT_TRUE(RunUntil(
        [&] {
            if (landed < 0 && Racer(H).GetState() == GameDefine::PlayerState::OnGround &&
                Racer(H).GetTransform().Position().y < 0.05f)
                landed = qv::Time::GameTime();
            return !finishes.empty();
        },
        6.0));
    ASSERT_GT(landed, 0);
    EXPECT_GT(landed - decided, 0.7);
    EXPECT_NEAR(qv::Time::GameTime() - landed, 2.7, 0.05);
    EXPECT_EQ(finishes[0].second, 1);
}

TEST_F(FinishRulesTest, ANewRaceStopsTheCelebrationOfTheRaceBefore) {
    LoadGame();
    StartRace();
    Lap(A);
    Lap(B);  // the human is out
    // A wins the last lap high in the air: its celebration waits for the landing.
    Racer(A).GetTransform().SetPosition(Racer(A).GetTransform().Position() + glm::vec3(0, 8, 0));
    Frames(1);
    Lap(A);
    ASSERT_FALSE(Racer(B).IsPlayerAlive());
    // The player tries again at once; the new race's racers stand at the start, where the old
    // celebration would see its racer land and make it dance.
    ASSERT_NE(Racer(A).currentAnim.Get(), nullptr);
    ASSERT_EQ(Racer(A).currentAnim->GetFloat("DanceType"), 0.0f);
    StartRace();
    EXPECT_EQ(Racer(A).currentAnim->GetFloat("DanceType"), 0.0f) << "no dance from the race before";
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Racer(i).IsPlayerAlive()) << "racer " << i << " rides the new race";
}

TEST_F(FinishRulesTest, ARacerHeldByAnObstacleOfTheOldLevelRidesTheNextRace) {
    LoadGame();
    StartRace();
    // A swing carries its racer as a child of the level; the next race destroys that level.
    qv::GameObject* level = gm->GetLevelObject();
    ASSERT_NE(level, nullptr);
    Racer(A).GetTransform().SetParent(&level->GetTransform(), true);
    StartRace();
    const float x0 = Racer(A).GetTransform().Position().x;
    Seconds(1.0);
    EXPECT_FALSE(Racer(A).IsDestroying());
    EXPECT_TRUE(Racer(A).IsPlayerAlive());
    EXPECT_GT(Racer(A).GetTransform().Position().x, x0 + 5.0f) << "it rides";
}

}  // namespace
}  // namespace quorvex::test
