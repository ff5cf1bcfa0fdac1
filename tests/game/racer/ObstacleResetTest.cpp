#include <gtest/gtest.h>

#include <algorithm>

#include <glm/geometric.hpp>

#include "ObstacleTestRig.h"

namespace quorvex::test {
namespace {

using S = GameDefine::PlayerState;

template <class T>
bool Listed(const PlayerController& r) {
    return std::any_of(r.controls.begin(), r.controls.end(),
                       [](IStopControl* c) { return dynamic_cast<T*>(c) != nullptr; });
}

// The racer's reset reaches the pole, rope, swing and zipline controllers through their stop
// interface: whatever the racer hung on, it ends up detached, unturned and on the ground, and no
// routine of a controller moves or changes it afterwards.
TEST(ObstacleResetTest, ResetWhileAttachedStopsTheControllerAndDetaches) {
    for (ObstacleKind kind : {ObstacleKind::Ladder, ObstacleKind::Pole, ObstacleKind::Rope,
                              ObstacleKind::Swing, ObstacleKind::Zipline}) {
        SCOPED_TRACE(KindName(kind));
        ObstacleCourse c;
        PlayerController& r = *c.racer;
        ASSERT_TRUE(Listed<PoleControl>(r) && Listed<RopeControl>(r) && Listed<SwingControl>(r) &&
                    Listed<ZiplineControl>(r))
            << "the stoppable controllers are the racer's controls";
        c.pole->exitDirection = {-1, 0, 0};
        ASSERT_TRUE(c.Attach(kind));
        c.rig.h.StepSeconds(0.25);  // the controller's routines are running
        ASSERT_EQ(r.GetState(), ObstacleState(kind));

        r.ResetPlayer();
        EXPECT_EQ(r.GetState(), S::OnGround);
        EXPECT_EQ(r.GetTransform().Parent(), nullptr);
        EXPECT_EQ(r.GetTransform().Rotation(), glm::quat(1, 0, 0, 0));
        EXPECT_EQ(r.GetRigidbody()->Velocity(), glm::vec3(0.0f));
        EXPECT_FLOAT_EQ(r.GetSpeedMultiplier(), 1.0f);
        EXPECT_TRUE(r.GetInteractionState());
        EXPECT_FALSE(c.rig.h.Anim()->GetBool(ObstacleAnimFlag(kind)));
        EXPECT_FLOAT_EQ(c.rig.h.Anim()->Speed(), 1.0f);

        // A live slide would find the ground here and turn the racer to the pole's exit; a live
        // climb would lift it; a live swing would carry it; a live ride timer would end a ride.
        const glm::vec3 direction = r.GetMoveDirection();
        ObstacleRig::Put(r, r.GetTransform().Position() * glm::vec3(1, 0, 1) + glm::vec3(0, 0.5f, 0));
        const glm::vec3 at = r.GetTransform().Position();
        c.rig.h.StepSeconds(3.0);
        EXPECT_EQ(r.GetState(), S::OnGround);
        EXPECT_EQ(r.GetMoveDirection(), direction);
        EXPECT_LT(glm::length(r.GetTransform().Position() - at), 1e-4f);
        EXPECT_EQ(r.GetTransform().Parent(), nullptr);
        EXPECT_FLOAT_EQ(r.GetSpeedMultiplier(), 1.0f);
        EXPECT_EQ(ObstacleRig::Control<RopeControl>(r).activeRope, nullptr);
        EXPECT_EQ(ObstacleRig::Control<SwingControl>(r).CurSwing, nullptr);
    }
}

// Letting go after a reset changes nothing: the controller is no longer attached.
TEST(ObstacleResetTest, ReleaseAfterResetDoesNothing) {
    ObstacleCourse c;
    PlayerController& r = *c.racer;
    ASSERT_TRUE(c.Attach(ObstacleKind::Ladder));
    r.ResetPlayer();
    r.Motion().SetSpeedMultiplier(2.0f);
    ObstacleRig::Control<LadderControl>(r).ExitLadder();
    ObstacleRig::Control<ZiplineControl>(r).JumpOnZipline();
    ObstacleRig::Control<PoleControl>(r).JumpOnPole();
    ObstacleRig::Control<RopeControl>(r).ExitRope();
    ObstacleRig::Control<SwingControl>(r).ExitSwing();
    EXPECT_EQ(r.GetState(), S::OnGround);
    EXPECT_FLOAT_EQ(r.GetSpeedMultiplier(), 2.0f);
    EXPECT_EQ(r.GetRigidbody()->Velocity(), glm::vec3(0.0f));
}

}  // namespace
}  // namespace quorvex::test
