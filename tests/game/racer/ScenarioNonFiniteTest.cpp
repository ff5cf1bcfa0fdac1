// A racer whose motion goes non-finite in the middle of a ride (a broken factor from a track
// object, a bad number from outside) is logged once, put back where it last was sound, and rides on:
// no later frame carries a non-finite position or velocity.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "ScenarioRide.h"
#include "game/racer/PlayerController.h"

namespace quorvex::test {
namespace {

using S = GameDefine::PlayerState;
using Frame = RideTool::Frame;

TEST(ScenarioNonFiniteTest, ABrokenNumberMidRideIsLoggedAndTheRacerRidesOn) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        std::function<void(PlayerController&)> breakIt;
    };
    for (const Case& c : {
             Case{"speed factor NaN", [nan](PlayerController& r) { r.Motion().SetSpeedMultiplier(nan); }},
             Case{"move direction infinite",
                  [inf](PlayerController& r) {
                      r.SetMoveDirection({inf, 0, 0});
                  }},
             Case{"jump power NaN before a jump",
                  [nan](PlayerController& r) { r.Motion().SetJumpPower(nan); }},
         }) {
        SCOPED_TRACE(c.what);
        // On the wall track with a jump at 1.2 s, so that the broken jump power is used.
        const ScenarioRide ride =
            ScenarioRide::Run(ScenarioRide::Options("test_wall", 60, {1.2}), 5.0, {}, [&](RideTool& r) {
                if (r.FramesRun() == 60)
                    c.breakIt(*r.Racer());
            });
        ASSERT_TRUE(ride.begun);
        for (const Frame& f : ride.frames) {
            if (f.frame == 60)
                continue;  // recorded right after the number was broken, before the racer's next step
            ASSERT_TRUE(ScenarioRide::Finite(f.position)) << "frame " << f.frame;
            ASSERT_TRUE(ScenarioRide::Finite(f.velocity)) << "frame " << f.frame;
            ASSERT_TRUE(ScenarioRide::Finite(f.moveDirection)) << "frame " << f.frame;
        }
        int reports = 0;
        for (const std::string& line : ride.log)
            reports += line.find("non-finite") != std::string::npos ? 1 : 0;
        EXPECT_GE(reports, 1);
        // Repaired: riding on along +x at its speed, then pressed against the wall at x = 30.
        EXPECT_EQ(ride.Last().moveDirection, glm::vec3(1, 0, 0));
        EXPECT_NEAR(ride.Last().position.x, 30.0f - 1.18f, 0.05f);
        EXPECT_EQ(ride.Last().state, S::OnGround);
    }
}

}  // namespace
}  // namespace quorvex::test
