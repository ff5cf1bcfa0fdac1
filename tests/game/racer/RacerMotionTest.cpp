/*
 * Checks the racer's motion rules by stepping a simulated race and comparing velocity, position,
 * state and animator values with numbers worked out by hand. A test gets its racer from a
 * RaceHarness, changes state, forces or factors on the controller directly, steps the race where
 * the rule needs time to act, and reads the result from the harness or the controller. The
 * expected values rest on a base speed of 9.5, a base jump power of 19.5 and a mass of 2, so an
 * impulse of 24 means 12 units/s. Tests that loop over cases either build a new harness for each
 * case or reset the factors between them, so one case cannot colour the next.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "RaceHarness.h"

namespace quorvex::test {
namespace {

using S = GameDefine::PlayerState;

TEST(RacerMotionTest, RidesAtMoveSpeedInEitherDirectionFacingTheWayItGoes) {
    struct Case {
        float direction;
        float yaw;
    };
    for (const Case c : {Case{1.0f, 0.0f}, Case{-1.0f, 180.0f}}) {
        SCOPED_TRACE(c.direction);
        RaceHarness h;
        h.AddFlatGround(-400.0f, 400.0f);
        PlayerController& r = h.PlaceRacer({0, 0, 0}, {c.direction, 0, 0});
        h.StartRace();
        // At the 0.02 s step this is 15 steps, which leave 0.934^15, about 0.36, of the gap: the
        // speed is near 6.1, clear of both bounds below. An instant jump to full speed or a
        // missing drive would fall outside them.
        h.StepSeconds(0.3);
        // The drive pulls the speed toward 9.5 by 6.6 % of the difference per step.
        EXPECT_GT(std::fabs(h.Velocity().x), 3.0f);
        EXPECT_LT(std::fabs(h.Velocity().x), 9.0f);
        h.StepSeconds(2.7);
        EXPECT_EQ(r.GetState(), S::OnGround);
        EXPECT_NEAR(h.Velocity().x, 9.5f * c.direction, 0.05f);
        EXPECT_NEAR(h.Position().y, 0.0f, 0.05f);
        EXPECT_EQ(h.Position().z, 0.0f);
        EXPECT_TRUE(h.Anim()->GetBool("OnGround"));
        EXPECT_EQ(h.Anim()->CurrentStateName(), "run");
        EXPECT_NEAR(r.parentTransform->GetTransform().LocalEulerAngles().y, c.yaw, 1e-3f);
        EXPECT_TRUE(h.Visual().bikeSmoke);
        EXPECT_NEAR(h.Anim()->GetFloat("YVelocity"), h.Velocity().y, 1e-6f);
    }
}

TEST(RacerMotionTest, FacingFollowsTheDirectionOnlyInTheFreeStates) {
    RaceHarness h;
    h.AddFlatGround();
    PlayerController& r = h.PlaceRacer();
    h.StartRace();
    h.StepSeconds(0.5);
    // The state is forced without a rope in the scene, so only the state decides whether the
    // facing may turn. The direction is reversed while on the rope, yet the yaw must stay 0 until
    // the racer is in the air, where one step is enough to turn it.
    r.UpdateState(S::OnRope);
    r.SetMoveDirection({-1, 0, 0});
    h.Step(2);
    EXPECT_NEAR(r.parentTransform->GetTransform().LocalEulerAngles().y, 0.0f, 1e-3f);
    r.UpdateState(S::OnAir);
    h.Step(1);
    EXPECT_NEAR(r.parentTransform->GetTransform().LocalEulerAngles().y, 180.0f, 1e-3f);
}

TEST(RacerMotionTest, OnLadderAndZiplineTheVelocityIsExactlyTheDriveWithoutGravity) {
    for (S state : {S::OnLadder, S::OnZipline}) {
        SCOPED_TRACE(int(state));
        RaceHarness h;
        h.AddFlatGround();
        PlayerController& r = h.PlaceRacer({0, 5, 0});
        h.StartRace();
        r.UpdateState(state);
        const glm::vec3 direction = glm::normalize(glm::vec3(1, 1, 0));
        r.SetMoveDirection(direction);
        r.UpdateSpeedMultiplier(0.5f);
        h.Step(10);
        // This is 4.75 along the diagonal, about 3.36 on each axis. The gradual ground drive would
        // close only about half the gap in 10 steps, so a match shows that the velocity is set
        // outright, and any gravity would show up in y.
        const glm::vec3 expected = direction * 9.5f * 0.5f;
        EXPECT_NEAR(glm::length(h.Velocity() - expected), 0.0f, 1e-3f);
        EXPECT_EQ(r.GetState(), state);
    }
}

TEST(RacerMotionTest, SuspendedDriveKeepsTheLaunchSpeedAndEndsOnlyOnceLandedAfterATenth) {
    RaceHarness h;
    h.AddFlatGround(-400.0f, 400.0f);
    PlayerController& r = h.PlaceRacer();
    h.StartRace();
    h.StepSeconds(1.0);
    // A launch backward against the move direction: with the drive on, it would be pulled back to +9.5.
    r.UpdateState(S::OnAir);
    // Clearing the riding speed first lets the impulse alone set the velocity: -8 / 2 = -4 along x
    // and 24 / 2 = 12 upward.
    r.ResetVelocity();
    r.AddForce({-8.0f, 24.0f, 0.0f}, qv::ForceMode::Impulse);
    r.UpdateLastJumpTime();
    // The argument is the downward force during the suspension; on a mass of 2 it slows the rise
    // by 5 units/s each second.
    r.DisableMoveForce(10.0f);
    EXPECT_TRUE(r.Motion().IsMoveForceDisabled());
    h.StepSeconds(0.5);
    EXPECT_NEAR(h.Velocity().x, -4.0f, 0.01f);
    // Only the suspended gravity 10 acts: 12 - 5 x 0.5.
    EXPECT_NEAR(h.Velocity().y, 12.0f - 5.0f * 0.5f, 0.15f);
    EXPECT_TRUE(r.Motion().IsMoveForceDisabled());
    // The whole flight takes about 2 x 12 / 5 = 4.8 s, of which 0.5 s has passed, so 6 s leaves
    // room to land.
    ASSERT_TRUE(h.StepUntil([&] { return r.GetState() == S::OnGround; }, 6.0));
    const double landed = RacerClock::Now();
    h.StepSeconds(0.2);
    EXPECT_FALSE(r.Motion().IsMoveForceDisabled());
    EXPECT_GT(RacerClock::Now() - landed, 0.0);
    // The drive has to turn -4 into 9.5. After about 100 steps the gap of 13.5 has shrunk to
    // roughly 0.015, inside the tolerance.
    h.StepSeconds(2.0);
    EXPECT_NEAR(h.Velocity().x, 9.5f, 0.1f);
}

TEST(RacerMotionTest, SuspensionLastsAtLeastATenthEvenOnTheGround) {
    RaceHarness h;
    h.AddFlatGround();
    PlayerController& r = h.PlaceRacer();
    h.StartRace();
    h.StepSeconds(1.0);
    const double from = RacerClock::Now();
    r.DisableMoveForce();
    // Stays at -1 if the suspension never ends within the second allowed, and the lower bound
    // below then fails.
    double endedAt = -1;
    h.StepUntil(
        [&] {
            if (!r.Motion().IsMoveForceDisabled() && endedAt < 0)
                endedAt = RacerClock::Now();
            return endedAt >= 0;
        },
        1.0);
    EXPECT_GT(endedAt - from, 0.1);
    EXPECT_LT(endedAt - from, 0.2);
}

TEST(RacerMotionTest, AForceAreaAppliesOnceAndLandingOutsideRestoresTheFactors) {
    RaceHarness h;
    h.AddFlatGround(-400.0f, 400.0f);
    PlayerController& r = h.PlaceRacer();
    h.StartRace();
    h.StepSeconds(0.5);
    // A factor other than 1 tells restoring the earlier value apart from resetting to the default.
    // Under the area it becomes 2 x 0.3 = 0.6; had the second area also counted, it would be 0.06.
    // The second call also passes the opposite flags, so the flag checks would catch it too.
    r.UpdateSpeedMultiplier(2.0f);
    r.ApplyAreaForce(0.3f, 0.7f, false, true);
    r.ApplyAreaForce(0.1f, 0.1f, true, false);  // a second area while the first applies: ignored
    EXPECT_NEAR(r.GetSpeedMultiplier(), 0.6f, 1e-5f);
    EXPECT_NEAR(r.GetJumpPower(), 19.5f * 0.7f, 1e-4f);
    EXPECT_FALSE(r.GetWallDirectionState());
    EXPECT_TRUE(r.IsDoubleJumped());
    EXPECT_EQ(h.Anim()->GetInteger("RunType"), 1);
    EXPECT_TRUE(h.Visual().Called("SetHanFxState 1"));
    h.StepSeconds(3.0);
    EXPECT_NEAR(h.Velocity().x, 9.5f * 0.6f, 0.05f);
    // The hand-over-hand animation: the first wave after 1 s, then every 3 s.
    EXPECT_EQ(h.Anim()->GetInteger("Hand"), 1);

    // Leaving the volume in the air keeps the factors; landing outside any area removes them.
    r.AddForce({0.0f, 10.0f, 0.0f}, qv::ForceMode::Impulse);
    h.StepSeconds(0.2);
    ASSERT_EQ(r.GetState(), S::OnAir);
    // Called while still airborne, because the order matters here: leaving alone must not end the
    // effect, only the landing that follows.
    r.LevelForceArea();
    h.StepSeconds(0.2);
    EXPECT_TRUE(r.IsAreaForceApplied());
    ASSERT_TRUE(h.StepUntil([&] { return r.GetState() == S::OnGround; }, 3.0));
    EXPECT_FALSE(r.IsAreaForceApplied());
    EXPECT_NEAR(r.GetSpeedMultiplier(), 2.0f, 1e-5f);
    EXPECT_NEAR(r.GetJumpPower(), 19.5f, 1e-4f);
    EXPECT_EQ(h.Anim()->GetInteger("RunType"), 0);
    EXPECT_EQ(h.Anim()->GetInteger("Hand"), 0);
    EXPECT_TRUE(h.Visual().Called("SetHanFxState 0"));
}

TEST(RacerMotionTest, FactorChangesUnderAnAreaForceDivideTheAreaOutFirst) {
    RaceHarness h;
    h.AddFlatGround();
    PlayerController& r = h.PlaceRacer();
    h.StartRace();
    r.ApplyAreaForce(0.3f, 0.7f, false, false);
    // The area's 0.3 has to be taken out before the new factor goes in, otherwise the result would
    // be 0.6 instead of 2. The area's jump factor goes with it, from 13.65 back to 19.5.
    r.UpdateSpeedMultiplier(2.0f);
    EXPECT_FALSE(r.IsAreaForceApplied());
    EXPECT_NEAR(r.GetSpeedMultiplier(), 2.0f, 1e-5f);
    EXPECT_NEAR(r.GetJumpPower(), 19.5f, 1e-4f);
    r.ApplyAreaForce(0.5f, 1.0f, false, false);
    r.ResetSpeed();
    EXPECT_FALSE(r.IsAreaForceApplied());
    EXPECT_FLOAT_EQ(r.GetSpeedMultiplier(), 1.0f);
}

TEST(RacerMotionTest, CheckSpeedRaisesToTheFloorsButNeverLowers) {
    struct Case {
        float speed, jump, expectedSpeed, expectedJump;
    };
    // The floors are the base values 1 and 19.5. A jump factor of 0.5 gives 9.75 and is raised to
    // 19.5, while 1.5 gives 29.25 and is kept.
    const Case cases[] = {
        {0.3f, 0.5f, 1.0f, 19.5f},
        {2.0f, 1.5f, 2.0f, 29.25f},
        {1.0f, 1.0f, 1.0f, 19.5f},
    };
    RaceHarness h;
    PlayerController& r = h.PlaceRacer();
    for (const Case& c : cases) {
        r.ResetSpeed();
        r.ResetJumpPower();
        r.UpdateSpeedMultiplier(c.speed);
        r.UpdateJumpPower(c.jump);
        r.CheckSpeed();
        EXPECT_FLOAT_EQ(r.GetSpeedMultiplier(), c.expectedSpeed);
        EXPECT_FLOAT_EQ(r.GetJumpPower(), c.expectedJump);
    }
}

TEST(RacerMotionTest, ARacerPressedAgainstAStepJumpsStraightUp) {
    RaceHarness h;
    h.AddFlatGround();
    h.AddWall(30.0f, 32.0f, 0.0f, 3.0f);
    PlayerController& r = h.PlaceRacer({20, 0, 0});
    h.StartRace();
    // The capsule stops a radius short of the face at x = 30, so passing 28.5 means it is almost
    // touching; the extra half second presses it firmly against the step.
    h.StepUntil([&] { return h.Position().x > 28.5f; }, 3.0);
    h.StepSeconds(0.5);
    ASSERT_EQ(r.GetState(), S::OnGround);
    ASSERT_TRUE(r.Jump());
    // Exactly zero, not merely small: the jump must leave no push into the step. The rise is the
    // full 19.5 / 2 = 9.75.
    EXPECT_EQ(h.Velocity().x, 0.0f);
    EXPECT_NEAR(h.Velocity().y, 9.75f, 1e-3f);

    // Away from the step the same jump keeps the riding speed.
    r.ResetPlayer();
    r.isGamePlaying = true;
    r.GetTransform().SetPosition({10, 0, 0});
    // At no more than 9.5 units/s the racer stays below x = 20, well away from the step at 30.
    h.StepSeconds(1.0);
    ASSERT_TRUE(r.Jump());
    EXPECT_NEAR(h.Velocity().x, 9.5f, 1e-3f);
}

TEST(RacerMotionTest, AFirstWallTouchLongAfterAJumpSlowsTheRise) {
    RaceHarness h;
    h.AddFlatGround();
    h.AddWall(30.0f, 32.0f, 0.0f, 60.0f);
    // Leaves a gap of 0.4 between the racer's side and the wall, close enough to count as a touch
    // without overlapping it.
    PlayerController& r = h.PlaceRacer({30.0f - GameDefine::CollRadius - 0.4f, 10, 0});
    h.StartRace();
    r.UpdateState(S::OnAir);
    r.GetRigidbody()->SetVelocity({0.0f, 10.0f, 0.0f});
    // No step runs after the velocity is set, so the drop from 10 to 4 comes from this call alone
    // and not from gravity.
    r.CheckFirstTouch();
    EXPECT_NEAR(h.Velocity().y, 4.0f, 1e-4f);
    r.UpdateLastJumpTime();
    r.CheckFirstTouch();  // within 0.2 s of a jump: untouched
    EXPECT_NEAR(h.Velocity().y, 4.0f, 1e-4f);
}

TEST(RacerMotionTest, NonFiniteMotionIsLoggedAndTheRacerPutBack) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        std::function<void(PlayerController&)> spoil;
    };
    const Case cases[] = {
        {"position",
         [&](PlayerController& r) {
             r.GetTransform().SetPosition({nan, 0, 0});
         }},
        {"speed multiplier", [&](PlayerController& r) { r.Motion().SetSpeedMultiplier(inf); }},
        {"move direction",
         [&](PlayerController& r) {
             r.SetMoveDirection({nan, 0, 0});
         }},
        {"jump power", [&](PlayerController& r) { r.Motion().SetJumpPower(nan); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaceHarness h;
        h.AddFlatGround();
        PlayerController& r = h.PlaceRacer();
        h.StartRace();
        h.StepSeconds(1.0);
        // Taken just before the number is spoiled. One step at riding speed covers only about
        // 0.19, so the 0.5 allowed below accepts a return to the last sound spot but not to the
        // start.
        const glm::vec3 good = h.Position();
        c.spoil(r);
        h.Step(1);
        EXPECT_TRUE(h.log.Contains(qv::LogLevel::Error, "non-finite motion"));
        EXPECT_NEAR(glm::length(h.Position() - good), 0.0f, 0.5f);
        // The ride goes on from there with sane numbers.
        h.StepSeconds(2.0);
        EXPECT_TRUE(r.IsPlayerAlive());
        EXPECT_EQ(r.GetState(), S::OnGround);
        EXPECT_NEAR(h.Velocity().x, 9.5f, 0.1f);
        EXPECT_GT(h.Position().x, good.x + 10.0f);
        EXPECT_FLOAT_EQ(r.GetJumpPower(), 19.5f);
        // Still one after two more seconds of riding: the repair must replace the bad number
        // itself, or later steps would report it again.
        EXPECT_EQ(h.log.Count(qv::LogLevel::Error), 1);
    }
}

}  // namespace
}  // namespace quorvex::test
