/*
 * Checks when a racer's jump is accepted and what it does to velocity, state, animation and the
 * extra-jump flag. Two fixtures first drive the simulation into a known state: running on flat
 * ground, or climbing a wall. Tests then mostly call the jump or launch directly and read the
 * velocity before the next step, so the result is exactly impulse / mass with no gravity or drive
 * mixed in. Steps in between let the state change, the racer land or a lock run out. ASSERT guards
 * the setup that later checks depend on.
 */
#include <gtest/gtest.h>

#include "RaceHarness.h"
#include "game/racer/JumpManager.h"
#include "game/racer/PlatformBase.h"
#include "game/racer/PlayerHeadInfo.h"

namespace quorvex::test {
namespace {

using S = GameDefine::PlayerState;

// Racer mass in the template; every impulse changes the velocity by impulse / mass.
constexpr float kMass = 2.0f;

struct JumpFixture : ::testing::Test {
    RaceHarness h;
    PlayerController* r = nullptr;
    void SetUp() override {
        h.AddFlatGround();
        r = &h.PlaceRacer({0, 0, 0});
        h.StartRace();
        h.StepSeconds(1.0);  // up to speed, on the ground
        // A fatal failure in SetUp skips the test body, so no test runs from a wrong starting
        // state.
        ASSERT_EQ(r->GetState(), S::OnGround);
    }
};

TEST_F(JumpFixture, GroundJumpThenOneExtraJumpThenNothing) {
    ASSERT_TRUE(r->Jump());
    // 19.5 / 2 = 9.75 upwards, while the running speed of 9.5 stays untouched.
    EXPECT_NEAR(h.Velocity().y, 19.5f / kMass, 1e-3f);
    EXPECT_NEAR(h.Velocity().x, 9.5f, 1e-3f);
    EXPECT_EQ(h.Anim()->CurrentStateName(), "Jump Start");
    EXPECT_TRUE(h.Anim()->GetBool("isJumped"));
    EXPECT_FALSE(h.Anim()->GetBool("OnGround"));
    // The jump off the ground does not count as the extra one, which is why a second tap can still
    // succeed.
    EXPECT_FALSE(r->IsDoubleJumped());

    h.StepSeconds(0.3);
    ASSERT_EQ(r->GetState(), S::OnAir);
    ASSERT_TRUE(r->Jump());
    // The vertical speed is replaced, not added to: 19.5 x 0.65 = 12.675.
    EXPECT_NEAR(h.Velocity().y, 12.675f / kMass, 1e-3f);
    EXPECT_TRUE(r->IsDoubleJumped());
    EXPECT_EQ(h.Anim()->CurrentStateName(), "Jump Turn Round");
    // Read without a step since the tap, so the clip must be entered at its half or later rather
    // than played up to it.
    EXPECT_GE(h.Anim()->NormalizedTime(), 0.5f);
    // Being fatal, this also protects the read of requests[0] below from an empty list.
    ASSERT_EQ(h.effects.Names(), std::vector<std::string>{"JumpFx"});
    const glm::vec3 success = h.GetWorld().Find("Racer/Visual/Rig/SuccessPoint")->GetTransform().Position();
    EXPECT_NEAR(glm::length(h.effects.requests[0].position - success), 0.0f, 1e-4f);

    h.StepSeconds(0.1);
    // No step runs between this copy and the comparison, so exact equality is right: a refused tap
    // may not change the velocity at all.
    const glm::vec3 before = h.Velocity();
    EXPECT_FALSE(r->Jump());
    EXPECT_EQ(h.Velocity(), before);
    EXPECT_FALSE(r->CanJump());
}

TEST_F(JumpFixture, InTheAirOnlyTheAllowedUnusedExtraJumpIsTaken) {
    struct Case {
        const char* name;
        bool allowed;
        bool used;
        bool taken;
    };
    const Case cases[] = {
        {"allowed and unused", true, false, true},
        {"not allowed (opponent)", false, false, false},
        {"already used", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one racer, so each waits for the landing from the row before.
        h.StepUntil([&] { return r->GetState() == S::OnGround; }, 3.0);
        h.StepSeconds(0.1);
        ASSERT_TRUE(r->Jump());
        h.StepSeconds(0.25);
        ASSERT_EQ(r->GetState(), S::OnAir);
        // Set only once airborne, so the takeoff cannot overwrite the flags this row wants to
        // test.
        r->SetDoubleJump(c.allowed);
        r->SetDoubleJumpState(c.used);
        // CanJump has to predict what Jump then does, without using up the jump itself.
        EXPECT_EQ(r->CanJump(), c.taken);
        const float vy = h.Velocity().y;
        EXPECT_EQ(r->Jump(), c.taken);
        if (c.taken)
            EXPECT_NEAR(h.Velocity().y, 12.675f / kMass, 1e-3f);
        else
            EXPECT_EQ(h.Velocity().y, vy);
    }
}

TEST_F(JumpFixture, TapsThroughThePointerReachTheRacerAndNotInTheTutorial) {
    const double t0 = h.RaceTime();
    // The tap is due 0.05 s ahead and the step covers 0.1 s, so it is delivered within the step.
    h.TapAt(t0 + 0.05);
    h.StepSeconds(0.1);
    EXPECT_EQ(r->GetState(), S::OnAir);
    // A loose bound, since gravity has already eaten into the 9.75 when this is read.
    EXPECT_GT(h.Velocity().y, 5.0f);

    h.StepUntil([&] { return r->GetState() == S::OnGround; }, 3.0);
    h.StepSeconds(0.1);
    r->curGameMode = GameDefine::GameMode::tutorial;
    h.TapAt(h.RaceTime() + 0.05);
    h.StepSeconds(0.1);
    EXPECT_EQ(r->GetState(), S::OnGround);
}

TEST_F(JumpFixture, AFinishedRacerIgnoresTaps) {
    // Reaching the host's lap count is what makes the racer finished here.
    r->currentLapCount = h.host.lapCount;
    const glm::vec3 v = h.Velocity();
    EXPECT_FALSE(r->Jump());
    EXPECT_EQ(h.Velocity(), v);
    EXPECT_EQ(h.Anim()->CurrentStateName(), "run");
}

TEST_F(JumpFixture, UnderAnAreaForceNoJumpInTheAirAndNoneFor1_1SecondsAfterAJump) {
    r->ApplyAreaForce(0.3f, 0.7f, false, false);
    // Applying the area marks the extra jump as used, even before any jump.
    EXPECT_TRUE(r->IsDoubleJumped());
    ASSERT_TRUE(r->Jump());
    // 19.5 x 0.7 = 13.65, and 13.65 / 2 = 6.825 upwards.
    EXPECT_NEAR(h.Velocity().y, 19.5f * 0.7f / kMass, 1e-3f);
    const double jumpedAt = h.RaceTime();

    h.StepSeconds(0.2);
    ASSERT_EQ(r->GetState(), S::OnAir);
    r->SetDoubleJumpState(false);  // even with the extra jump back, the area forbids it
    EXPECT_FALSE(r->Jump());

    h.StepUntil([&] { return r->GetState() == S::OnGround; }, 2.0);
    // If the flight lasted longer than the 1.1 s lock, the refusal below would prove nothing.
    ASSERT_LT(h.RaceTime() - jumpedAt, 1.0);
    ASSERT_TRUE(r->IsAreaForceApplied());  // still inside the area's volume: the factors stay
    EXPECT_FALSE(r->Jump());
    h.StepUntil([&] { return h.RaceTime() - jumpedAt > 1.15; }, 2.0);
    EXPECT_TRUE(r->Jump());
}

TEST_F(JumpFixture, OnARampThatIgnoresTapsNothingHappens) {
    qv::GameObject* rampObject = h.GetWorld().CreateObject("Ramp");
    auto* ramp = rampObject->AddComponent<PlatformBase>();
    struct Case {
        bool disablesX;
        bool impulse;
    };
    for (const Case c : {Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(c.disablesX);
        ramp->disabledXVelocity = c.disablesX;
        r->UpdateState(S::OnRamp);
        r->SetLastPlatform(ramp);
        r->SetDoubleJumpState(false);
        const glm::vec3 v = h.Velocity();
        // True here means the tap was accepted, not that the racer was pushed: with
        // disabledXVelocity the velocity stays the same.
        EXPECT_TRUE(r->Jump());
        if (c.impulse) {
            // Full power, but off the ground it counts as the extra jump.
            EXPECT_NEAR(h.Velocity().y, 19.5f / kMass, 1e-3f);
            EXPECT_TRUE(r->IsDoubleJumped());
            EXPECT_EQ(h.Anim()->CurrentStateName(), "Jump Turn Round");
        } else {
            EXPECT_EQ(h.Velocity(), v);
        }
        // Back to the ground state, with time to settle, before the next case forces the ramp
        // again.
        r->UpdateState(S::OnGround);
        h.StepSeconds(1.5);
    }
}

TEST_F(JumpFixture, ATapOnALadderNeverAddsAnImpulse) {
    r->UpdateState(S::OnLadder);
    const glm::vec3 v = h.Velocity();
    EXPECT_TRUE(r->Jump());
    EXPECT_EQ(h.Velocity(), v);
}

TEST_F(JumpFixture, TrampolineLaunchPlaysItsTrickAndLaunchesOnceWithin0_2Seconds) {
    struct Case {
        TrampolineJumpType type;
        const char* state;
        bool headHidden;
    };
    const Case cases[] = {
        {TrampolineJumpType::Normal, "Jump Start", false},
        {TrampolineJumpType::TrunRound, "Jump Turn Round", false},
        {TrampolineJumpType::BcakFlip, "Jump Back Flip", true},
        {TrampolineJumpType::Fly, "Jump Fly", false},
        {TrampolineJumpType::OneHand, "Jump One Hand", false},
    };
    // An impulse, not a velocity: with mass 2 it adds 2 to x (9.5 to 11.5) and gives 15 upwards.
    const glm::vec3 launch{4.0f, 30.0f, 0.0f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        h.StepUntil([&] { return r->GetState() == S::OnGround; }, 5.0);
        // Outlasts the 0.2 s in which a repeated launch is ignored; the drive must also be back at
        // 9.5, on which the expected x builds.
        h.StepSeconds(0.3);
        r->TrampolineJump(launch, c.type);
        const glm::vec3 after = h.Velocity();
        EXPECT_NEAR(after.x, 9.5f + launch.x / kMass, 1e-3f);
        EXPECT_NEAR(after.y, launch.y / kMass, 1e-3f);
        EXPECT_EQ(h.Anim()->CurrentStateName(), c.state);
        EXPECT_EQ(r->isStopHeadInfo, c.headHidden);
        EXPECT_TRUE(r->IsDoubleJumped());
        EXPECT_FALSE(h.Anim()->GetBool("OnGround"));
        EXPECT_TRUE(h.Anim()->GetBool("isJumped"));

        h.Step(1);
        const glm::vec3 v = h.Velocity();
        r->TrampolineJump(launch, c.type);  // touched again within 0.2 s
        EXPECT_EQ(h.Velocity(), v);
        EXPECT_FALSE(r->Jump());  // the launch used up the extra jump
    }
}

TEST_F(JumpFixture, ATrampolineLaunchRemovesTheAreaForce) {
    // Halves both factors, so the values 1 and 19.5 below can only come from the launch restoring
    // them.
    r->ApplyAreaForce(0.5f, 0.5f, false, false);
    r->TrampolineJump({0.0f, 20.0f, 0.0f}, TrampolineJumpType::Normal);
    EXPECT_FALSE(r->IsAreaForceApplied());
    EXPECT_FLOAT_EQ(r->GetSpeedMultiplier(), 1.0f);
    EXPECT_FLOAT_EQ(r->GetJumpPower(), 19.5f);
}

TEST_F(JumpFixture, SwingLaunchStartsFromRest) {
    r->Motion().SwingJump({6.0f, 10.0f, 0.0f});
    // 6 / 2 = 3; had the running speed been kept, x would be 12.5.
    EXPECT_NEAR(h.Velocity().x, 3.0f, 1e-4f);
    EXPECT_NEAR(h.Velocity().y, 5.0f, 1e-4f);
    EXPECT_EQ(h.Anim()->CurrentStateName(), "Jump Start");
}

// --- against a wall ---------------------------------------------------------------------------

struct WallJumpFixture : ::testing::Test {
    RaceHarness h;
    PlayerController* r = nullptr;
    void SetUp() override {
        h.AddFlatGround();
        h.AddWall(30.0f, 32.0f);
        r = &h.PlaceRacer({20, 0, 0});
        h.StartRace();
        // Ride into the wall and jump: the jump presses the racer up the wall.
        h.StepUntil([&] { return h.Position().x > 28.0f; }, 5.0);
        // Half a second at 9.5 would cover 4.75 units, so by now the wall is holding the racer
        // back.
        h.StepSeconds(0.5);
        ASSERT_TRUE(r->Jump());
        ASSERT_TRUE(h.StepUntil([&] { return r->GetState() == S::ClimbingUp; }, 0.5));
    }
};

TEST_F(WallJumpFixture, WallJumpWaitsAQuarterSecondThenReversesAndLeavesNoExtraJump) {
    EXPECT_TRUE(r->IsDoubleJumped());  // touching the wall used it up
    // Makes sure the refusal below falls inside the quarter-second wait.
    ASSERT_LT(h.RaceTime() - r->GetLastJumpPlayTime(), 0.25);
    EXPECT_FALSE(r->Jump());
    EXPECT_EQ(r->GetMoveDirection(), glm::vec3(1, 0, 0));

    h.StepUntil([&] { return RacerClock::Now() - r->GetLastJumpPlayTime() >= 0.3; }, 1.0);
    // The climb may have turned into a slide during the wait; a wall jump is allowed from both.
    ASSERT_TRUE(r->GetState() == S::ClimbingUp || r->GetState() == S::ClimbingDown);
    ASSERT_TRUE(r->Jump());
    EXPECT_EQ(r->GetMoveDirection(), glm::vec3(-1, 0, 0));
    // Full power, 9.75 upwards, not the 0.65 share of an extra jump, although the flag is already
    // set.
    EXPECT_NEAR(h.Velocity().y, 19.5f / kMass, 1e-3f);
    // The run is reversed at once, not slowed down and built up again by the drive.
    EXPECT_NEAR(h.Velocity().x, -9.5f, 1e-3f);
    EXPECT_EQ(h.Anim()->CurrentStateName(), "Jump Start");

    h.StepSeconds(0.3);
    ASSERT_EQ(r->GetState(), S::OnAir);
    EXPECT_FALSE(r->Jump());  // no extra jump after a wall jump
    h.StepUntil([&] { return r->GetState() == S::OnGround; }, 3.0);
    EXPECT_LT(h.Position().x, 25.0f);
    // Landing gives the extra jump back.
    EXPECT_FALSE(r->IsDoubleJumped());
}

}  // namespace
}  // namespace quorvex::test
