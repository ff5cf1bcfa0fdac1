#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "TriggerTestRig.h"
#include "engine/core/Random.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/racer/DirectionCheck.h"
#include "game/racer/LapJudge.h"
#include "game/racer/LevelFinish.h"

namespace quorvex::test {
namespace {

// A lap counts only for a racer crossing the finish line along its direction.
TEST(TriggerFinishLine, CountsOnlyWhenCrossedForward) {
    struct Case {
        float rideX, lineX;
        int laps;
    };
    // A lap is expected where the two signs agree, so riding towards -x over a line that faces -x
    // counts as well.
    for (const Case& c : {Case{1, 1, 1}, Case{-1, -1, 1}, Case{1, -1, 0}, Case{-1, 1, 0}}) {
        TriggerTestRig rig;
        rig.h.AddFlatGround(-100.0f, 100.0f);
        rig.PlaceRacer({0, 0, 0}, {c.rideX, 0, 0});
        qv::GameObject* line = rig.Piece("FinishLine", {10.0f * c.rideX, 0, 0});
        ASSERT_NE(line, nullptr);
        line->GetComponent<LevelFinish>()->finishDirection = {c.lineX, 0, 0};
        int raised = 0;
        // The event belongs to the class and not to one racer, so the token is held in a local for
        // this case's ride.
        qv::EventToken token =
            PlayerController::LapFinishedEvent.Subscribe([&](PlayerController*) { ++raised; });
        rig.h.StartRace();
        rig.h.StepSeconds(3.0);
        // Without this check, a racer that stopped short of the line at 10 would pass the cases
        // that expect no lap.
        ASSERT_GT(rig.h.Position().x * c.rideX, 15.0f) << "the racer rode over the line";
        EXPECT_EQ(rig.h.Racer().GetLapCount(), c.laps) << "ride " << c.rideX << ", line " << c.lineX;
        EXPECT_EQ(raised, c.laps);
        EXPECT_EQ(rig.TrackProblems(), "");
    }
}

// Riding over the line, back over it and over it again gives two laps, not three.
TEST(TriggerFinishLine, BackAndForthCountsForwardCrossingsOnly) {
    TriggerTestRig rig;
    rig.h.AddFlatGround(-100.0f, 100.0f);
    // More laps than the two ridden here, so that the second one doesn't complete the race.
    rig.h.host.lapCount = 5;
    rig.PlaceRacer({0, 0, 0});
    ASSERT_NE(rig.Piece("FinishLine", {10, 0, 0}), nullptr);
    qv::GameObject* turnBack = rig.Piece("DirectionMarker", {25, 0, 0});
    qv::GameObject* turnAgain = rig.Piece("DirectionMarker", {-5, 0, 0});
    ASSERT_TRUE(turnBack && turnAgain);
    turnBack->GetComponent<DirectionCheck>()->MoveDirection = {-1, 0, 0};
    turnAgain->GetComponent<DirectionCheck>()->MoveDirection = {1, 0, 0};
    rig.h.StartRace();

    std::vector<int> lapsAtTurns;
    float lastDirection = 1.0f;
    rig.h.StepUntil(
        [&] {
            // The condition also serves as a recorder: whenever the direction flips, it notes the
            // lap count at that moment. The way is 25 out, 30 back and 25 out again, about 8.4 s
            // at a speed of 9.5.
            const float d = rig.h.Racer().GetMoveDirection().x;
            if (d != lastDirection)
                lapsAtTurns.push_back(rig.h.Racer().GetLapCount());
            lastDirection = d;
            // The racer passes x = 20 on its first way out too, so both turns must have been seen
            // before the ride may end.
            return rig.h.Position().x > 20.0f && lapsAtTurns.size() == 2;
        },
        12.0);
    EXPECT_EQ(lapsAtTurns, (std::vector<int>{1, 1})) << "turned after one lap, no lap on the way back";
    EXPECT_EQ(rig.h.Racer().GetLapCount(), 2);
}

// Who completed a lap, in the order the laps completed, with the physics step of each.
struct LapLog {
    std::vector<std::pair<std::string, std::int64_t>> laps;
    qv::EventToken token;
    explicit LapLog(const qv::PhysicsWorld& physics) {
        token = PlayerController::LapFinishedEvent.Subscribe(
            [this, &physics](PlayerController* p) { laps.emplace_back(p->playerName, physics.StepCount()); });
    }
};

// Two racers crossing the line in one physics step complete their laps in the order they crossed
// within the step (the racer a few hundredths ahead first), whichever of them the racer list, and so
// the physics, has first.
TEST(TriggerFinishLine, SameStepCrossingsCompleteInCrossingOrder) {
    for (bool aheadListedFirst : {true, false}) {
        SCOPED_TRACE(aheadListedFirst ? "the leader listed first" : "the leader listed second");
        TriggerTestRig rig;
        rig.h.AddFlatGround(-100.0f, 100.0f);
        const glm::vec3 ahead{0.05f, 0, 0}, behind{0, 0, 0};
        rig.h.PlaceRacer(aheadListedFirst ? ahead : behind, {1, 0, 0}, aheadListedFirst ? "ahead" : "behind");
        rig.h.PlaceRacer(aheadListedFirst ? behind : ahead, {1, 0, 0}, aheadListedFirst ? "behind" : "ahead");
        ASSERT_NE(rig.Piece("FinishLine", {10, 0, 0}), nullptr);
        LapLog log(rig.h.Physics());
        rig.h.StartRace();
        ASSERT_TRUE(rig.h.StepUntil([&] { return log.laps.size() == 2; }, 3.0));
        ASSERT_EQ(log.laps[0].second, log.laps[1].second) << "both crossed in one step";
        EXPECT_EQ(log.laps[0].first, "ahead");
        EXPECT_EQ(log.laps[1].first, "behind");
        EXPECT_EQ(LapJudge::Pending(), 0u);
    }
}

// Side by side the crossing points are the same: the order is drawn from the engine random, so over
// seeded races each racer completes first about half the time, whatever its place in the list.
TEST(TriggerFinishLine, ExactDeadHeatsFavourNobody) {
    int listedFirstWins = 0;
    constexpr int kRaces = 20;
    for (int seed = 1; seed <= kRaces; ++seed) {
        qv::Random::InitState(std::uint64_t(seed));
        TriggerTestRig rig;
        rig.h.AddFlatGround(-100.0f, 100.0f);
        rig.h.PlaceRacer({0, 0, 0}, {1, 0, 0}, "first");
        rig.h.PlaceRacer({0, 0, 0}, {1, 0, 0}, "second");
        ASSERT_NE(rig.Piece("FinishLine", {10, 0, 0}), nullptr);
        LapLog log(rig.h.Physics());
        rig.h.StartRace();
        ASSERT_TRUE(rig.h.StepUntil([&] { return log.laps.size() == 2; }, 3.0));
        ASSERT_EQ(log.laps[0].second, log.laps[1].second);
        listedFirstWins += log.laps[0].first == "first" ? 1 : 0;
    }
    EXPECT_GE(listedFirstWins, 5);
    EXPECT_LE(listedFirstWins, kRaces - 5);
}

// The order of one step's crossings: by crossing point; only equal points are drawn.
TEST(TriggerFinishLine, JudgeOrdersByCrossingPoint) {
    TriggerTestRig rig;
    PlayerController& a = rig.PlaceRacer({0, 0, 0});
    PlayerController& b = rig.PlaceRacer({0, 0, 0});
    PlayerController& c = rig.PlaceRacer({0, 0, 0});
    for (int seed = 1; seed <= 8; ++seed) {
        qv::Random::InitState(std::uint64_t(seed));
        const std::vector<LapJudge::Crossing> order = LapJudge::Order({{&a, 0.7f}, {&b, 0.2f}, {&c, 0.45f}});
        ASSERT_EQ(order.size(), 3u);
        EXPECT_EQ(order[0].racer.Get(), &b);
        EXPECT_EQ(order[1].racer.Get(), &c);
        EXPECT_EQ(order[2].racer.Get(), &a);
    }
}

}  // namespace
}  // namespace quorvex::test
