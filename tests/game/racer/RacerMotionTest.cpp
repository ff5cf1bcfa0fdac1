#include <gtest/gtest.h>

#include "RaceHarness.h"

namespace quorvex::test {
namespace {

using S = GameDefine::PlayerState;

TEST(RacerMotionTest, RidesFlatGroundAtMoveSpeed) {
    RaceHarness h;
    h.AddFlatGround();
    h.PlaceRacer({0, 0, 0});
    h.StartRace();
    h.StepSeconds(3.0);
    EXPECT_EQ(h.State(), S::OnGround);
    EXPECT_NEAR(h.Velocity().x, 9.5f, 0.05f);
    EXPECT_NEAR(h.Position().y, 0.0f, 0.1f);
    EXPECT_EQ(h.Position().z, 0.0f);
    EXPECT_TRUE(h.Anim()->GetBool("OnGround"));
    for (const auto& e : h.log.Entries())
        ADD_FAILURE() << e.text;
}

}  // namespace
}  // namespace quorvex::test
