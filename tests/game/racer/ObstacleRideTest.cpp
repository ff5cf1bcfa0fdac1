#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "ObstacleTestRig.h"

// Rides onto each obstacle with real physics: the racer's trigger volume meets the piece's volume
// and the trigger handler attaches it; then the obstacle carries it and lets it go.

namespace quorvex::test {
namespace {

using S = GameDefine::PlayerState;
constexpr float kMass = ObstacleRig::kMass;

float Near(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(a - b);
}

// Warnings and errors logged so far, one a line (plain lines are other parts' notes).
std::string Problems(const RaceHarness& h) {
    std::string out;
    for (const auto& e : h.log.Entries())
        if (e.level != qv::LogLevel::Plain)
            out += e.text + "\n";
    return out;
}

// Starts the race with the racer already riding at full speed (it is placed in the air).
void StartRiding(RaceHarness& h, PlayerController& r) {
    h.StartRace();
    r.GetRigidbody()->SetVelocity({9.5f * r.GetMoveDirection().x, 0.0f, 0.0f});
}

// Jumping from the ground under a ladder catches it; the racer rides along the bar 2.5 below the
// line without falling and lets go in the exit volume or on a tap, with no impulse either way.
TEST(ObstacleRideTest, LadderCaughtFromAJumpRiddenAndLeft) {
    for (bool byTap : {false, true}) {
        SCOPED_TRACE(byTap ? "let go by a tap" : "let go in the exit volume");
        ObstacleRig rig;
        RaceHarness& h = rig.h;
        h.AddFlatGround();
        auto& ladder = rig.Piece<LadderPlatform>("Prefabs/Pieces/Ladder", {20, 7.5f, 0});
        PlayerController& r = rig.Racer({0, 0, 0});
        h.StartRace();
        h.StepUntil([&] { return h.Position().x > 19.0f; }, 5);
        ASSERT_TRUE(r.Jump());
        ASSERT_TRUE(h.StepUntil([&] { return r.GetState() == S::OnLadder; }, 1.0)) << "caught from the jump";
        EXPECT_EQ(r.GetLastPlatform(), &ladder);

        h.StepSeconds(0.3);
        ASSERT_EQ(r.GetState(), S::OnLadder);
        EXPECT_NEAR(h.Position().y, 5.0f, 1e-3f) << "no gravity on the ladder";
        EXPECT_NEAR(h.Velocity().x, 9.5f, 1e-3f);
        EXPECT_NEAR(h.Velocity().y, 0.0f, 1e-3f);

        if (byTap) {
            const glm::vec3 before = h.Velocity();
            ASSERT_TRUE(r.Jump());
            EXPECT_EQ(h.Velocity(), before) << "a tap on a ladder adds no impulse";
        } else {
            ASSERT_TRUE(h.StepUntil([&] { return r.GetState() != S::OnLadder; }, 2.0));
            EXPECT_NEAR(h.Position().x, 32.0f - 0.25f - 1.2f, 0.4f) << "the trigger volume reached the exit";
        }
        EXPECT_EQ(r.GetState(), S::OnAir);
        EXPECT_FLOAT_EQ(r.GetSpeedMultiplier(), 1.0f);
        EXPECT_FALSE(h.Anim()->GetBool("OnLadder"));
        EXPECT_TRUE(h.Anim()->GetBool("isJumped"));

        ASSERT_TRUE(h.StepUntil([&] { return r.GetState() == S::OnGround; }, 2.0));
        EXPECT_EQ(r.GetLastPlatform(), nullptr) << "landing lets the ladder take the racer again";
        EXPECT_EQ(Problems(h), "");
    }
}

// A racer that rides off a ledge into a pole is put on the pole's x, slides down faster and faster
// and rides on at the foot along the pole's exit direction, without a jump; a tap instead throws
// it off with the exit impulse. Both pole types.
TEST(ObstacleRideTest, PoleSlideToTheFootOrTapOff) {
    struct Case {
        const char* piece;
        int poleType;
        glm::vec3 exitDirection;
        bool tap;
        bool disabledXVelocity;
    };
    const Case cases[] = {
        {"Prefabs/Pieces/PoleGliding", 0, {1, 0, 0}, false, false},
        {"Prefabs/Pieces/PoleGlidingNew", 1, {-1, 0, 0}, false, false},
        {"Prefabs/Pieces/PoleGliding", 0, {-1, 0, 0}, true, false},
        {"Prefabs/Pieces/PoleGlidingNew", 1, {1, 0, 0}, true, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.piece) + (k.tap ? ", tapped off" : ", slid to the foot"));
        ObstacleRig rig;
        RaceHarness& h = rig.h;
        h.AddFlatGround();
        auto& pole = rig.Piece<PolePlatform>(k.piece, {60, 0, 0});
        pole.exitDirection = k.exitDirection;
        pole.disabledXVelocity = k.disabledXVelocity;
        PlayerController& r = rig.Racer({52, 10, 0});
        StartRiding(h, r);
        ASSERT_TRUE(h.StepUntil([&] { return r.GetState() == S::OnPole; }, 2.0));
        EXPECT_EQ(h.Position().x, 60.0f);
        EXPECT_EQ(r.GetMoveDirection(), glm::vec3(0, -1, 0));
        EXPECT_EQ(h.Anim()->GetInteger("PoleType"), k.poleType);
        EXPECT_TRUE(h.Anim()->GetBool("OnPole"));

        h.StepSeconds(0.2);
        const float vy1 = h.Velocity().y;
        h.StepSeconds(0.2);
        ASSERT_EQ(r.GetState(), S::OnPole);
        EXPECT_EQ(h.Position().x, 60.0f);
        // Only the pole's pull acts: downGravity / mass per second.
        EXPECT_NEAR(h.Velocity().y - vy1, -pole.downGravity / kMass * 0.2f, 0.35f);

        if (k.tap) {
            ASSERT_TRUE(r.Jump());
            EXPECT_EQ(r.GetState(), S::OnAir);
            EXPECT_NEAR(Near(h.Velocity(), pole.exitForce / kMass), 0.0f, 1e-4f);
            EXPECT_EQ(r.GetMoveDirection(), k.exitDirection);
            EXPECT_EQ(r.Motion().IsMoveForceDisabled(), k.disabledXVelocity);
            EXPECT_FALSE(h.Anim()->GetBool("OnPole"));
            EXPECT_TRUE(h.Anim()->GetBool("isJumped"));
            ASSERT_TRUE(h.StepUntil([&] { return r.GetState() == S::OnGround; }, 3.0));
            h.StepSeconds(0.2);
            EXPECT_FALSE(r.Motion().IsMoveForceDisabled()) << "the drive comes back after landing";
        } else {
            ASSERT_TRUE(h.StepUntil([&] { return r.GetState() != S::OnPole; }, 3.0));
            // The pole let go where the ground probe found ground: at rest, no jump, heading along
            // the exit. (The state machine may still drop it the last bit onto the ground.)
            EXPECT_EQ(r.GetMoveDirection(), k.exitDirection);
            EXPECT_LE(h.Velocity().y, 0.0f) << "the foot of a pole is no jump";
            EXPECT_GT(h.Velocity().y, -1.0f);
            EXPECT_LT(h.Position().y, 1.4f);
            EXPECT_FALSE(h.Anim()->GetBool("OnPole"));
            ASSERT_TRUE(h.StepUntil([&] { return r.GetState() == S::OnGround; }, 0.6));
            h.StepSeconds(1.0);
            EXPECT_EQ(r.GetState(), S::OnGround);
            EXPECT_GT((h.Position().x - 60.0f) * k.exitDirection.x, 5.0f) << "rides off along the exit";
        }
        EXPECT_EQ(Problems(h), "");
    }
}

// A racer that jumps into a hanging rope catches it (its extra jump used up), climbs from a fifth
// of the rope's climbing speed toward the full speed, and is thrown off with the rope's exit
// impulse in the exit volume near the top or at once by a tap.
TEST(ObstacleRideTest, RopeCaughtClimbedAndLeft) {
    struct Case {
        float ropeMultiplier;
        float animSpeed;  // rope animation playback
        bool tap;
    };
    for (const Case& k : {Case{0.5f, 1.0f, false}, Case{0.75f, 1.5f, false}, Case{0.5f, 1.0f, true}}) {
        SCOPED_TRACE("rope factor " + std::to_string(k.ropeMultiplier) + (k.tap ? ", tapped off" : ""));
        ObstacleRig rig;
        RaceHarness& h = rig.h;
        h.AddFlatGround();
        auto& spawn = rig.Piece<RopeSpawn>("Prefabs/Pieces/Rope", {30, 14, 0});
        PlayerController& r = rig.Racer({25, 4.5f, 0});
        StartRiding(h, r);
        ASSERT_EQ(spawn.rigids.size(), 7u);
        for (auto& body : spawn.rigids)
            body->GetComponent<Rope>()->ropeMultiplier = k.ropeMultiplier;

        ASSERT_TRUE(h.StepUntil([&] { return r.GetState() == S::OnRope; }, 1.0));
        EXPECT_EQ(r.GetLastPlatform(), spawn.rope.Get()) << "the rope, not the segment";
        EXPECT_TRUE(r.IsDoubleJumped());
        EXPECT_TRUE(h.Anim()->GetBool("OnRope"));
        EXPECT_FLOAT_EQ(h.Anim()->Speed(), k.animSpeed);
        const float climb = r.GetMoveSpeed() * k.ropeMultiplier;

        if (k.tap) {
            h.Step(1);
            ASSERT_TRUE(r.Jump());
        } else {
            const float y0 = h.Position().y;
            h.Step(1);
            const float early = (h.Position().y - y0) / (1.0f / 60.0f);
            // A fifth of the climbing speed at the catch, a little more two frames later.
            EXPECT_GT(early, climb * 0.2f);
            EXPECT_LT(early, climb * 0.3f);

            h.StepSeconds(1.0);
            ASSERT_EQ(r.GetState(), S::OnRope);
            const float y1 = h.Position().y;
            h.Step(1);
            const float later = (h.Position().y - y1) / (1.0f / 60.0f);
            const float expected = climb * (1.0f - 0.8f * std::exp(-2.0f * (1.0f + 2.0f / 60.0f)));
            EXPECT_NEAR(later, expected, climb * 0.03f) << "approaches the full climbing speed";
            Rope* held = ObstacleRig::Control<RopeControl>(r).activeRope.Get();
            ASSERT_NE(held, nullptr);
            EXPECT_NEAR(h.Position().x, held->GetTransform().Position().x - 0.6f, 0.15f)
                << "hangs beside the rope, on the side it came from";

            ASSERT_TRUE(h.StepUntil([&] { return r.GetState() != S::OnRope; }, 4.0)) << "the exit volume";
            EXPECT_GT(h.Position().y, 14.0f - 4.5f - 0.5f);
        }
        const Rope& values = *spawn.rigids.back()->GetComponent<Rope>();
        EXPECT_EQ(r.GetState(), S::OnAir);
        EXPECT_NEAR(h.Velocity().x, values.exitForce.x / kMass, 1e-4f);
        EXPECT_EQ(r.GetMoveDirection(), values.exitDirection);
        EXPECT_TRUE(r.Motion().IsMoveForceDisabled()) << "the segment disables x velocity";
        EXPECT_FALSE(h.Anim()->GetBool("OnRope"));
        EXPECT_TRUE(h.Anim()->GetBool("isJumped"));
        EXPECT_FLOAT_EQ(h.Anim()->Speed(), 1.0f);
        EXPECT_NEAR(h.Velocity().y, values.exitForce.y / kMass, 0.5f);
        EXPECT_EQ(Problems(h), "");
    }
}

// The swing starts turning when a racer reaches its seat; the racer hangs on the hang point and
// moves with it until a tap throws it off with the swing's impulse, its drive suspended with the
// swing's exit gravity until it lands.
TEST(ObstacleRideTest, SwingCarriesTheRacerUntilATap) {
    ObstacleRig rig;
    RaceHarness& h = rig.h;
    h.AddFlatGround();
    auto& swing = rig.Piece<Swing>("Prefabs/Pieces/Swing", {30, 13, 0});
    swing.exitGravity = 20.0f;
    SwingRotate& rotator = *swing.rotator;
    PlayerController& r = rig.Racer({26, 6, 0});
    StartRiding(h, r);
    EXPECT_FALSE(rotator.Enabled());

    ASSERT_TRUE(h.StepUntil([&] { return r.GetState() == S::OnSwing; }, 1.0));
    EXPECT_TRUE(rotator.Enabled());
    qv::Transform& point = swing.SwingPoint->GetTransform();
    EXPECT_EQ(r.GetTransform().Parent(), &point);
    EXPECT_EQ(r.GetLastPlatform(), &swing);
    EXPECT_FALSE(r.IsDoubleJumped());
    EXPECT_TRUE(h.Anim()->GetBool("OnSwing"));
    EXPECT_NEAR(r.GetTransform().LossyScale().x, 2.5f, 1e-4f) << "the racer keeps its size";

    const glm::vec3 start = point.Position();
    float farthest = 0.0f;
    for (int i = 0; i < 60; ++i) {
        h.Step(1);
        ASSERT_LT(Near(h.Position(), point.Position()), 1e-3f) << "frame " << i;
        farthest = std::max(farthest, Near(point.Position(), start));
    }
    EXPECT_GT(farthest, 2.0f) << "the swing carried it";

    ASSERT_TRUE(r.Jump());
    EXPECT_EQ(r.GetState(), S::OnAir);
    EXPECT_EQ(r.GetTransform().Parent(), nullptr);
    EXPECT_EQ(r.GetTransform().Rotation(), glm::quat(1, 0, 0, 0));
    EXPECT_NEAR(r.GetTransform().LossyScale().x, 2.5f, 1e-4f);
    EXPECT_NEAR(Near(h.Velocity(), swing.exitForce / kMass), 0.0f, 1e-4f);
    EXPECT_TRUE(r.Motion().IsMoveForceDisabled());
    EXPECT_FLOAT_EQ(r.Motion().GetDisabledGravity(), 20.0f);
    EXPECT_FALSE(h.Anim()->GetBool("OnSwing"));
    EXPECT_EQ(h.Anim()->CurrentStateName(), "Jump Start");

    ASSERT_TRUE(h.StepUntil([&] { return r.GetState() == S::OnGround; }, 4.0));
    EXPECT_EQ(r.GetTransform().Parent(), nullptr);
    EXPECT_EQ(Problems(h), "");
}

// The hang point is put on the side away from the swing's exit, once.
TEST(ObstacleRideTest, SwingHangPointLiesAwayFromTheExit) {
    struct Case {
        float exitX, authoredX, expectedX;
    };
    for (const Case& k :
         {Case{1, -0.6f, -0.6f}, Case{1, 0.6f, -0.6f}, Case{-1, -0.6f, 0.6f}, Case{-1, 0.6f, 0.6f}}) {
        SCOPED_TRACE("exit " + std::to_string(k.exitX) + ", hang point authored at x " +
                     std::to_string(k.authoredX));
        ObstacleRig rig;
        rig.h.AddFlatGround();
        auto& swing = rig.Piece<Swing>("Prefabs/Pieces/Swing", {30, 13, 0});
        swing.exitDirection = {k.exitX, 0, 0};
        qv::Transform& point = swing.SwingPoint->GetTransform();
        point.SetLocalPosition({k.authoredX, -8, 0});
        PlayerController& r = rig.Racer({0, 0, 0});
        rig.h.StartRace();
        SwingControl& control = ObstacleRig::Control<SwingControl>(r);
        for (int time = 0; time < 2; ++time) {
            ASSERT_TRUE(control.StartSwing(&swing));
            EXPECT_FLOAT_EQ(point.LocalPosition().x, k.expectedX) << "catch " << time + 1;
            control.ExitSwing();
            r.ResetLastPlatform();
        }
    }
}

// The arm turns between its two turning points and the seat follows 12 degrees further at each
// end: seat = arm / 15 x 27 for a swing of +-15. A rotator turned about its vertical axis (a swing
// facing -x) keeps that turn while it swings and at its turning points: only the z angle moves.
TEST(ObstacleRideTest, SwingRotatorTurnsBetweenItsEnds) {
    for (float facing : {0.0f, 180.0f}) {
        SCOPED_TRACE("turned " + std::to_string(facing) + " about y");
        ObstacleRig rig;
        rig.h.AddFlatGround();
        auto& swing = rig.Piece<Swing>("Prefabs/Pieces/Swing", {30, 13, 0});
        SwingRotate& rotator = *swing.rotator;
        rotator.GetTransform().SetLocalEulerAngles({0.0f, facing, 0.0f});
        rig.Racer({0, 0, 0});
        rig.h.StartRace();
        swing.StartSwing();

        float lowest = 0, highest = 0;
        int turns = 0;
        int lastDirection = rotator.startDirection;
        for (int frame = 0; frame < 6 * 60; ++frame) {
            rig.h.Step(1);
            const float arm = rotator.CurrentAngle();
            const float seat = SwingRotate::NormalizeAngle(swing.GetTransform().LocalEulerAngles().z);
            ASSERT_NEAR(seat, arm / 15.0f * 27.0f, 2e-3f) << "frame " << frame;
            const glm::vec3 angles = rotator.GetTransform().LocalEulerAngles();
            ASSERT_NEAR(angles.y, facing, 1e-2f) << "frame " << frame;
            ASSERT_NEAR(SwingRotate::NormalizeAngle(angles.x), 0.0f, 1e-2f) << "frame " << frame;
            lowest = std::min(lowest, arm);
            highest = std::max(highest, arm);
            if (rotator.startDirection != lastDirection) {
                ++turns;
                lastDirection = rotator.startDirection;
            }
        }
        // At most one frame's turn past a turning point before the arm is set onto it.
        EXPECT_GT(highest, 14.5f);
        EXPECT_LT(highest, 15.7f);
        EXPECT_LT(lowest, -14.5f);
        EXPECT_GT(lowest, -15.7f);
        EXPECT_GE(turns, 4);
        EXPECT_EQ(Problems(rig.h), "");
    }
}

// A racer falling onto a zipline rides it to the end at moveSpeed x its factor, hops off there and
// may catch another zipline at once; the factor and the sparks come and go with the ride.
TEST(ObstacleRideTest, ZiplineRiddenToTheEndThenTheNextOneCaught) {
    ObstacleRig rig;
    RaceHarness& h = rig.h;
    h.AddFlatGround();
    auto& first = rig.Piece<Zipline>("Prefabs/Pieces/Zipline", {20, 14, 0});
    auto& second = rig.Piece<Zipline>("Prefabs/Pieces/Zipline", {52, 6, 0});
    second.GetTransform().SetLocalEulerAngles(glm::vec3(0.0f));
    PlayerController& r = rig.Racer({23, 16, 0});
    StartRiding(h, r);

    ASSERT_TRUE(h.StepUntil([&] { return r.GetState() == S::OnZipline; }, 1.0));
    EXPECT_EQ(r.GetLastPlatform(), &first);
    EXPECT_TRUE(h.Visual().Called("SetZipLineFxState 1"));
    const glm::vec3 direction = first.GetZiplineDirection();
    EXPECT_NEAR(Near(r.GetMoveDirection(), direction), 0.0f, 1e-5f);
    h.StepSeconds(0.5);
    ASSERT_EQ(r.GetState(), S::OnZipline);
    EXPECT_NEAR(Near(h.Velocity(), direction * 9.5f * 1.5f), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::length(h.Position() - first.GetClosestPoint(h.Position())), 0.1f, 0.02f);

    ASSERT_TRUE(h.StepUntil([&] { return r.GetState() != S::OnZipline; }, 3.0));
    EXPECT_EQ(r.GetState(), S::OnAir);
    EXPECT_NEAR(h.Position().x, first.GetFinishPosition().x, 0.6f) << "rode to the end of the line";
    EXPECT_EQ(r.GetMoveDirection(), glm::vec3(1, 0, 0));
    EXPECT_FLOAT_EQ(r.GetSpeedMultiplier(), 1.0f);
    EXPECT_TRUE(h.Visual().Called("SetZipLineFxState 0"));
    EXPECT_FALSE(h.Anim()->GetBool("OnZipline"));

    ASSERT_TRUE(h.StepUntil([&] { return r.GetState() == S::OnZipline; }, 1.5)) << "the next line";
    EXPECT_EQ(r.GetLastPlatform(), &second);
    EXPECT_EQ(Problems(h), "");
}

// A tap ends a zipline ride at once with the same hop.
TEST(ObstacleRideTest, ZiplineTapEndsTheRideEarly) {
    ObstacleRig rig;
    RaceHarness& h = rig.h;
    h.AddFlatGround();
    auto& line = rig.Piece<Zipline>("Prefabs/Pieces/Zipline", {20, 14, 0});
    PlayerController& r = rig.Racer({23, 16, 0});
    StartRiding(h, r);
    ASSERT_TRUE(h.StepUntil([&] { return r.GetState() == S::OnZipline; }, 1.0));
    h.StepSeconds(0.3);
    ASSERT_TRUE(r.Jump());
    EXPECT_EQ(r.GetState(), S::OnAir);
    EXPECT_FLOAT_EQ(r.GetSpeedMultiplier(), 1.0f);
    // The tap first set the velocity to (moveSpeed x direction.x, 0); the hop adds 3.5 / mass.
    EXPECT_NEAR(h.Velocity().y, ZiplineControl::HopImpulse / kMass, 1e-4f);
    EXPECT_LT(h.Position().x, line.GetFinishPosition().x - 10.0f);
    h.StepSeconds(2.5);
    EXPECT_NE(r.GetState(), S::OnZipline) << "the ride's timer did not end a second ride";
    EXPECT_FLOAT_EQ(r.GetSpeedMultiplier(), 1.0f);
}

}  // namespace
}  // namespace quorvex::test
