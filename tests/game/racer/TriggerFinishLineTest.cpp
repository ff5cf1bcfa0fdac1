#include <gtest/gtest.h>

#include <vector>

#include "TriggerTestRig.h"
#include "game/racer/DirectionCheck.h"
#include "game/racer/LevelFinish.h"

namespace quorvex::test {
namespace {

// A lap counts only for a racer crossing the finish line along its direction.
TEST(TriggerFinishLine, CountsOnlyWhenCrossedForward) {
    struct Case {
        float rideX, lineX;
        int laps;
    };
    for (const Case& c : {Case{1, 1, 1}, Case{-1, -1, 1}, Case{1, -1, 0}, Case{-1, 1, 0}}) {
        TriggerTestRig rig;
        rig.h.AddFlatGround(-100.0f, 100.0f);
        rig.PlaceRacer({0, 0, 0}, {c.rideX, 0, 0});
        qv::GameObject* line = rig.Piece("FinishLine", {10.0f * c.rideX, 0, 0});
        ASSERT_NE(line, nullptr);
        line->GetComponent<LevelFinish>()->finishDirection = {c.lineX, 0, 0};
        int raised = 0;
        qv::EventToken token =
            PlayerController::LapFinishedEvent.Subscribe([&](PlayerController*) { ++raised; });
        rig.h.StartRace();
        rig.h.StepSeconds(3.0);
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
            const float d = rig.h.Racer().GetMoveDirection().x;
            if (d != lastDirection)
                lapsAtTurns.push_back(rig.h.Racer().GetLapCount());
            lastDirection = d;
            return rig.h.Position().x > 20.0f && lapsAtTurns.size() == 2;
        },
        12.0);
    EXPECT_EQ(lapsAtTurns, (std::vector<int>{1, 1})) << "turned after one lap, no lap on the way back";
    EXPECT_EQ(rig.h.Racer().GetLapCount(), 2);
}

}  // namespace
}  // namespace quorvex::test
