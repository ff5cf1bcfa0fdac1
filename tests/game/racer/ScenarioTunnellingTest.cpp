// A racer at its highest speed never passes through the thinnest solid piece a level may use (1
// thick), whatever the phase of its motion against the 0.02 s physics step: riding at three times
// its speed into a thin wall, launched by a trampoline into a thin ceiling, and coming down from a
// trampoline's height onto a thin platform. "Through" means any part of its body coming out of the
// far face; continuous detection stops the body's centre at the near face, and the solver then
// pushes the body back out of the piece, where it ends at rest.
#include <gtest/gtest.h>

#include <algorithm>

#include "ScenarioRide.h"
#include "game/racer/PlayerController.h"

namespace quorvex::test {
namespace {

using S = GameDefine::PlayerState;
using Frame = RideTool::Frame;

constexpr int kPhases = 8;
constexpr float kCapsuleRadius = 1.18f;
constexpr float kCapsuleHeight = 2.4f;

// Rides `track` with the racer's start moved on by `offset` (and its speed factor set), so that
// the racer meets the piece at a different point between two physics steps.
ScenarioRide RideShifted(const char* track, float offset, float speedFactor, double seconds) {
    return ScenarioRide::Run(ScenarioRide::Options(track), seconds, [&](RideTool& ride) {
        PlayerController* racer = ride.Racer();
        racer->Motion().SetSpeedMultiplier(speedFactor);
        racer->GetTransform().SetPosition(racer->GetTransform().Position() + glm::vec3(offset, 0, 0));
    });
}

TEST(ScenarioTunnellingTest, ThreeTimesRidingSpeedStopsAtTheThinnestWall) {
    const float speed = 9.5f * 3.0f;
    const float perStep = speed * 0.02f;  // 0.57 a step
    for (int phase = 0; phase < kPhases; ++phase) {
        SCOPED_TRACE("phase " + std::to_string(phase));
        const ScenarioRide ride = RideShifted("test_thin_wall", perStep * float(phase) / kPhases, 3.0f, 6.0);
        ASSERT_TRUE(ride.begun);
        float fastest = 0.0f;
        for (const Frame& f : ride.frames) {
            fastest = std::max(fastest, f.velocity.x);
            // The capsule's front stays short of the far face at 81.
            ASSERT_LT(f.position.x + kCapsuleRadius, 81.0f) << "frame " << f.frame;
        }
        EXPECT_GT(fastest, speed - 0.3f);  // it did reach the wall at full speed
        EXPECT_NEAR(ride.Last().position.x, 80.0f - kCapsuleRadius, 0.02f);
        EXPECT_EQ(ride.Last().state, S::OnGround);
        EXPECT_TRUE(ride.faults.empty()) << ride.faults.front();
    }
}

TEST(ScenarioTunnellingTest, ATrampolineLaunchStopsUnderTheThinnestCeiling) {
    const float perStep = 9.5f * 0.02f;
    for (int phase = 0; phase < kPhases; ++phase) {
        SCOPED_TRACE("phase " + std::to_string(phase));
        const ScenarioRide ride = RideShifted("test_ceiling", perStep * float(phase) / kPhases, 1.0f, 5.0);
        ASSERT_TRUE(ride.begun);
        float fastestUp = 0.0f, highest = 0.0f;
        for (const Frame& f : ride.frames) {
            fastestUp = std::max(fastestUp, f.velocity.y);
            highest = std::max(highest, f.position.y);
        }
        EXPECT_GT(fastestUp, 27.5f);                       // launched
        EXPECT_LT(highest + kCapsuleHeight, 10.5f);        // the head never comes out of the top face
        EXPECT_GT(highest + kCapsuleHeight, 9.5f - 0.1f);  // and it did reach the bottom face at 9.5
        EXPECT_EQ(ride.Last().state, S::OnGround);
        EXPECT_NEAR(ride.Last().position.y, 0.0f, 0.05f);
        EXPECT_TRUE(ride.faults.empty()) << ride.faults.front();
    }
}

TEST(ScenarioTunnellingTest, AFallFromATrampolinesHeightLandsOnTheThinnestPlatform) {
    const float perStep = 9.5f * 0.02f;
    for (int phase = 0; phase < kPhases; ++phase) {
        SCOPED_TRACE("phase " + std::to_string(phase));
        const ScenarioRide ride = RideShifted("test_landing", perStep * float(phase) / kPhases, 1.0f, 6.5);
        ASSERT_TRUE(ride.begun);
        float fastestDown = 0.0f;
        bool landed = false;
        for (const Frame& f : ride.frames) {
            const bool over = f.position.x > 38.0f + kCapsuleRadius && f.position.x < 70.0f - kCapsuleRadius;
            if (!landed)
                fastestDown = std::min(fastestDown, f.velocity.y);
            if (over) {
                ASSERT_GT(f.position.y, 2.0f) << "frame " << f.frame;  // the feet stay above the bottom face
                landed = landed || f.state == S::OnGround;
            }
        }
        EXPECT_TRUE(landed);
        EXPECT_LT(fastestDown, -25.5f);  // over half a unit a step
        // Pushed back up onto the top face before it rides off the end.
        const auto onTop = [](const Frame& f) { return f.position.x > 60.0f && f.position.x < 68.0f; };
        for (const Frame& f : ride.frames) {
            if (onTop(f)) {
                ASSERT_NEAR(f.position.y, 3.0f, 0.05f) << "frame " << f.frame;
            }
        }
        EXPECT_TRUE(ride.faults.empty()) << ride.faults.front();
    }
}

}  // namespace
}  // namespace quorvex::test
