/*
 * Drives the racer's state machine through simulated races and checks which state it settles on in
 * free fall, on the ground, against a wall and while attached to a track piece. A test builds a
 * RaceHarness, adds ground or walls, places the racer and then starts the race, since a body moves
 * by itself only from then on. It steps frames until a condition holds or a time limit runs out,
 * then reads state, velocity and animator flags. A few tests call the state manager directly
 * between frames, so that physics cannot alter the values they have just set.
 */
#include <gtest/gtest.h>

#include "RaceHarness.h"
#include "game/racer/StateManager.h"

namespace quorvex::test {

// Stand-ins for track markers: the state machine recognises them by their type names only.
class DirectionCheck : public qv::Component {
    QV_COMPONENT(DirectionCheck)
};
class Ramp : public qv::Component {
    QV_COMPONENT(Ramp)
};

namespace {

using S = GameDefine::PlayerState;

TEST(StateMachineTest, LandingIsNotRecognisedWithin0_2SecondsOfAJump) {
    RaceHarness h;
    h.AddFlatGround();
    PlayerController& r = h.PlaceRacer();
    h.StartRace();
    h.StepSeconds(0.5);
    ASSERT_EQ(r.GetState(), S::OnGround);
    // A jump time without a jump: the sweep keeps touching the ground, but the racer may not land.
    r.UpdateLastJumpTime();
    // Read right after the jump time is stamped, so both measure from the same moment. The two
    // samples, at 0.18 s and 0.25 s, lie on either side of the 0.2 s limit with room for a frame
    // of overshoot.
    const double t0 = RacerClock::Now();
    h.StepUntil([&] { return RacerClock::Now() - t0 >= 0.18; }, 1.0);
    EXPECT_EQ(r.GetState(), S::OnAir);
    EXPECT_TRUE(h.Anim()->GetBool("OnAir"));
    h.StepUntil([&] { return RacerClock::Now() - t0 >= 0.25; }, 1.0);
    EXPECT_EQ(r.GetState(), S::OnGround);
    EXPECT_TRUE(h.Anim()->GetBool("OnGround"));
    EXPECT_FALSE(h.Anim()->GetBool("OnAir"));
}

TEST(StateMachineTest, FallingIsOnAirAndRestingNeverFlickers) {
    RaceHarness h;
    h.AddFlatGround();
    PlayerController& r = h.PlaceRacer({0, 6, 0});
    h.StartRace();
    h.StepSeconds(0.3);
    EXPECT_EQ(r.GetState(), S::OnAir);
    // 17.5 units per second squared for 0.3 s gives -5.25. The racer has dropped only about 0.8 of
    // its 6 units by then, so it is still clear of the ground.
    EXPECT_NEAR(h.Velocity().y, -35.0f / 2.0f * 0.3f, 0.4f);  // gravity 35 on mass 2
    h.StepUntil([&] { return r.GetState() == S::OnGround; }, 2.0);
    // Riding on flat ground the state stays put, frame after frame.
    const std::size_t from = h.Trace().size();
    h.StepSeconds(4.0);
    for (std::size_t i = from; i < h.Trace().size(); ++i)
        ASSERT_EQ(h.Trace()[i].state, S::OnGround)
            << "frame " << h.Trace()[i].frame << " vy " << h.Trace()[i].velocity.y << " y "
            << h.Trace()[i].position.y << " prev vy " << h.Trace()[i - 1].velocity.y;
}

TEST(StateMachineTest, LandingOnARampSurfaceLeavesTheStateToTheRamp) {
    RaceHarness h;
    qv::GameObject* ground = h.AddFlatGround();
    ground->AddComponent<Ramp>();
    PlayerController& r = h.PlaceRacer({0, 2, 0});
    h.StartRace();
    // A drop of 2 units takes about 0.48 s, so the racer has long touched the surface by now and
    // OnAir is not just an unfinished fall.
    h.StepSeconds(1.5);
    EXPECT_EQ(r.GetState(), S::OnAir);
    EXPECT_FALSE(h.Anim()->GetBool("OnGround"));
}

// The wall's near face is at x = 30. `r` stays null until Place has run, so each test that uses it
// calls Place first.
struct WallFixture : ::testing::Test {
    RaceHarness h;
    PlayerController* r = nullptr;
    qv::GameObject* ground = nullptr;
    void Place(const glm::vec3& at) {
        ground = h.AddFlatGround();
        h.AddWall(30.0f, 32.0f, 0.0f, 60.0f);
        r = &h.PlaceRacer(at);
        h.StartRace();
    }
};

TEST_F(WallFixture, RisingAgainstAWallClimbsUpThenSlidesDownWithTheWallAnimation) {
    Place({20, 0, 0});
    h.StepUntil([&] { return h.Position().x > 28.0f; }, 5.0);
    // Less than 2 units are left at this point; the extra time brings the racer up against the
    // wall before it jumps.
    h.StepSeconds(0.3);
    ASSERT_TRUE(r->Jump());
    ASSERT_TRUE(h.StepUntil([&] { return r->GetState() == S::ClimbingUp; }, 0.5));
    EXPECT_FALSE(h.Anim()->GetBool("OnWall"));
    EXPECT_FALSE(h.Anim()->GetBool("OnGround"));
    // True after a single Jump: the climb itself takes the extra jump, and landing is what returns
    // it.
    EXPECT_TRUE(r->IsDoubleJumped());
    ASSERT_TRUE(h.StepUntil([&] { return r->GetState() == S::ClimbingDown; }, 2.0));
    ASSERT_TRUE(h.StepUntil([&] { return h.Velocity().y < -0.4f; }, 2.0));
    // One more frame lets the state update act on the downward speed just reached, before the
    // animation flag is read.
    h.Step(1);
    EXPECT_EQ(r->GetState(), S::ClimbingDown);
    EXPECT_TRUE(h.Anim()->GetBool("OnWall"));
    EXPECT_EQ(h.Anim()->GetInteger("Hand"), 0);
    // The sweep keeps the racer off the wall by its radius.
    EXPECT_NEAR(h.Position().x, 30.0f - GameDefine::CollRadius, 0.05f);
}

TEST_F(WallFixture, WallSlideGravityGrowsTo36AfterOneSecondAnd60AfterTwo) {
    h.SetFrameRate(50.0);  // one physics step per frame, so the clock lands on whole seconds
    // Starts 0.05 short of touching the wall, and high enough that the floor does not end the
    // slide before two seconds are up.
    Place({30.0f - GameDefine::CollRadius - 0.05f, 40, 0});
    ASSERT_TRUE(h.StepUntil([&] { return r->GetState() == S::ClimbingDown; }, 1.0));
    const double start = r->Motion().GetClimbTime();
    // The 1e-4 absorbs rounding in the clock. Without it the wait could run one 0.02 s frame too
    // long, and with gravity growing by 24 a second that is 0.48 too much, far outside the 0.05
    // tolerance.
    h.StepUntil([&] { return RacerClock::Now() - start >= 1.0 - 1e-4; }, 2.0);
    EXPECT_NEAR(r->GetGravity(), 36.0f, 0.05f);
    const float v1 = h.Velocity().y;
    h.StepUntil([&] { return RacerClock::Now() - start >= 2.0 - 1e-4; }, 2.0);
    ASSERT_EQ(r->GetState(), S::ClimbingDown);
    EXPECT_NEAR(r->GetGravity(), 60.0f, 0.05f);
    // The growing force really pulls: over the second second the mean is 48 on mass 2.
    EXPECT_NEAR(h.Velocity().y - v1, -24.0f, 0.5f);
    // Off the wall the normal gravity is back.
    r->UpdateState(S::OnAir);
    EXPECT_FLOAT_EQ(r->GetGravity(), 35.0f);
}

TEST_F(WallFixture, SlidingToTheFloorTurnsRoundUnlessTheFloorOrTheAreaSaysNot) {
    struct Case {
        const char* name;
        bool markerOnFloor;
        bool area;
        bool areaTurns;
        // Expected x of the move direction after landing: the racer meets the wall heading towards
        // +x, so -1 means it turned round.
        float direction;
    };
    const Case cases[] = {
        {"plain floor", false, false, false, -1.0f},
        {"floor with a direction marker", true, false, false, 1.0f},
        {"area that does not turn at walls", false, true, false, 1.0f},
        {"area that turns at walls", false, true, true, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A world of its own for each case, so that no marker or area force carries over; the
        // fixture's harness and Place are not used here.
        RaceHarness local;
        qv::GameObject* floor = local.AddFlatGround();
        if (c.markerOnFloor)
            floor->AddComponent<DirectionCheck>();
        local.AddWall(30.0f, 32.0f, 0.0f, 60.0f);
        PlayerController& racer = local.PlaceRacer({30.0f - GameDefine::CollRadius - 0.05f, 6, 0});
        local.StartRace();
        ASSERT_TRUE(local.StepUntil([&] { return racer.GetState() == S::ClimbingDown; }, 1.0));
        if (c.area)
            racer.ApplyAreaForce(1.0f, 1.0f, c.areaTurns, false);
        racer.LevelForceArea();  // outside the area's volume, so that landing may remove it
        ASSERT_TRUE(local.StepUntil([&] { return racer.GetState() == S::OnGround; }, 3.0));
        EXPECT_EQ(racer.GetMoveDirection().x, c.direction);
        EXPECT_FALSE(racer.IsDoubleJumped());  // landing gives the extra jump back
        EXPECT_FALSE(racer.IsAreaForceApplied());
    }
}

// The heights are picked to land just past the speed in each name: 17.9 gives sqrt(626.5), about
// 25.03, and 27.5 gives sqrt(962.5), about 31.02. The hop of 0.02 reaches only about 0.84 and
// raises no smoke.
TEST(StateMachineTest, LandingSmokeFollowsTheFallSpeed) {
    struct Case {
        const char* name;
        float height;
        bool effects;
        std::vector<std::string> expected;
    };
    // Falling h units under gravity 35 on mass 2 reaches sqrt(35 h).
    const std::vector<Case> cases = {
        {"short hop", 0.02f, true, {}},
        {"fall to -25", 17.9f, true, {"FallSmoke"}},
        {"fall to -31", 27.5f, true, {"BigFallSmoke"}},
        {"effects off", 27.5f, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaceHarness h;
        // The switch is static and not part of one harness, so every case sets it rather than
        // inheriting the previous case's value.
        RaceHarness::SetEffectsEnabled(c.effects);
        h.AddFlatGround();
        PlayerController& r = h.PlaceRacer({0, c.height, 0});
        h.StartRace();
        h.Step(3);
        // Drops whatever was requested during the first frames, leaving only the effects of the
        // landing to compare.
        h.effects.requests.clear();
        ASSERT_TRUE(h.StepUntil([&] { return r.GetState() == S::OnGround; }, 3.0));
        EXPECT_EQ(h.effects.Names(), c.expected);
        // Landing clears the recorded fall speed, so the next landing is not judged by this fall.
        EXPECT_EQ(r.stateManager->minYVel, 0.0f);
        if (!c.expected.empty()) {
            const glm::vec3 smokePos =
                h.GetWorld().Find("Racer/Visual/Rig/BikeSmokePos")->GetTransform().Position();
            EXPECT_NEAR(glm::length(h.effects.requests[0].position - smokePos), 0.0f, 0.5f);
        }
    }
}

// The racer hangs 10 units up, where an ordinary update would have reason to choose OnAir. Setting
// minYVel to -5 first makes its reset to zero visible for each state.
TEST(StateMachineTest, AttachedStatesStandStill) {
    RaceHarness h;
    h.AddFlatGround();
    PlayerController& r = h.PlaceRacer({0, 10, 0});
    h.StartRace();
    for (S attached : {S::OnZipline, S::OnPole, S::OnLadder, S::OnRope, S::OnSwing, S::OnRamp}) {
        SCOPED_TRACE(int(attached));
        r.UpdateState(attached);
        r.stateManager->minYVel = -5.0f;
        r.stateManager->UpdatePlayerState();
        EXPECT_EQ(r.GetState(), attached);
        EXPECT_EQ(r.stateManager->minYVel, 0.0f);
    }
}

TEST(StateMachineTest, GroundProbeNeedsTheGroundCloseBelowAndNoRise) {
    RaceHarness h;
    h.AddFlatGround();
    // The race has not started, so both racers stay at their heights, and the probe's reach must
    // lie between 1 and 3 units.
    PlayerController& low = h.PlaceRacer({0, 1.0f, 0});
    PlayerController& high = h.PlaceRacer({10, 3.0f, 0});
    h.Step(2);
    EXPECT_TRUE(low.stateManager->CheckGround());
    EXPECT_FALSE(high.stateManager->CheckGround());
    // Close above the ground but rising: not grounded from 0.1 upwards; a slower drift still is.
    // The body moves by itself only once the race runs.
    h.StartRace();
    h.Step(2);
    // Confirms the racer is still within reach of the ground after the race starts, so a false
    // result below can come only from its upward speed.
    ASSERT_TRUE(low.stateManager->CheckGround());
    struct Case {
        float vy;
        bool grounded;
    };
    for (const Case& c : {Case{0.05f, true}, Case{0.1f, false}, Case{5.0f, false}}) {
        SCOPED_TRACE(c.vy);
        // The probe runs straight after this with no step between, so gravity cannot pull 0.1
        // below the limit before it is tested.
        ASSERT_TRUE(low.GetRigidbody()->SetVelocity({0.0f, c.vy, 0.0f}));
        EXPECT_EQ(low.stateManager->CheckGround(), c.grounded);
    }
}

}  // namespace
}  // namespace quorvex::test
