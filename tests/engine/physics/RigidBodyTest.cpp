/*
 * Checks how a rigid body turns forces, settings and Transform changes into motion, with expected
 * values worked out by hand for steps of 0.02 s. Most tests build a scene, change a body, step it
 * and read its velocity and pose, either from the body or from the Transform. Plain forces are
 * stored until the next step, while impulses and velocity changes show at once, so the place of
 * each read matters. Other tests cover frozen axes, kinematic bodies, teleports, moving parents
 * and refusal of non-finite numbers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "PhysicsTestScene.h"
#include "engine/core/LogCapture.h"
#include "engine/physics/Finite.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

void ExpectVec(const glm::vec3& got, const glm::vec3& want, float tol, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, tol) << what;
    EXPECT_NEAR(got.y, want.y, tol) << what;
    EXPECT_NEAR(got.z, want.z, tol) << what;
}

}  // namespace

TEST(RigidBodyForces, EachModeChangesVelocityByItsRule) {
    struct Case {
        qv::ForceMode mode;
        glm::vec3 atOnce;     // Δv visible right after AddForce
        glm::vec3 afterStep;  // Δv after one step of 0.02 s
    };
    const float m = 2.0f, dt = 0.02f;
    const glm::vec3 f(3.0f, -4.0f, 0.5f);
    // For the x component of 3, mass 2 and a step of 0.02: Force gives 0.03, Acceleration 0.06,
    // Impulse 1.5 and VelocityChange 3. Only Force and Impulse divide by the mass.
    const Case cases[] = {
        {qv::ForceMode::Force, glm::vec3(0.0f), f * dt / m},
        {qv::ForceMode::Acceleration, glm::vec3(0.0f), f * dt},
        {qv::ForceMode::Impulse, f / m, f / m},
        {qv::ForceMode::VelocityChange, f, f},
    };
    for (const Case& c : cases) {
        // A new scene for each case keeps one mode's velocity out of the next.
        PhysicsTestScene s;
        qv::RigidBody* rb = s.Ball("ball", glm::vec3(0, 5, 0));
        rb->SetMass(m);
        std::string name = qv::ToString(c.mode);
        ASSERT_TRUE(rb->AddForce(f, c.mode)) << name;
        ExpectVec(rb->Velocity(), c.atOnce, 1e-6f, name + " at once");
        s.Step(dt);
        ExpectVec(rb->Velocity(), c.afterStep, 1e-6f, name + " after the step");
        s.Step(dt);  // nothing is left over for the next step
        ExpectVec(rb->Velocity(), c.afterStep, 1e-6f, name + " one step later");
    }
}

TEST(RigidBodyForces, ContinuousForcesAddUpUntilTheStep) {
    PhysicsTestScene s;
    qv::RigidBody* rb = s.Ball("ball", glm::vec3(0, 5, 0));
    rb->AddForce(glm::vec3(0, -35, 0));
    rb->AddForce(glm::vec3(0, -35, 0));
    rb->AddForce(glm::vec3(50, 0, 0), qv::ForceMode::Acceleration);
    s.Step();
    // With mass 1, the forces give -70 * 0.02 = -1.4 along y, and the acceleration gives 50 * 0.02
    // = 1 along x.
    ExpectVec(rb->Velocity(), glm::vec3(1.0f, -1.4f, 0), 1e-5f, "two forces and an acceleration");
}

TEST(RigidBodyForces, GravityAndDragFollowTheirSettings) {
    PhysicsTestScene s;
    qv::RigidBody* falling = s.Ball("falling", glm::vec3(0, 50, 0));
    falling->SetUseGravity(true);
    qv::RigidBody* floating = s.Ball("floating", glm::vec3(5, 50, 0));
    qv::RigidBody* braked = s.Ball("braked", glm::vec3(10, 50, 0));
    braked->SetDrag(5.0f);  // 1 - 5·0.02 = 0.9 per step
    braked->SetVelocity(glm::vec3(10, 0, 0));
    s.Step();
    // The ball falls at 0.1962 after one step. The floating ball stays at rest because the scene's
    // helper creates balls without gravity.
    EXPECT_NEAR(falling->Velocity().y, -9.81f * 0.02f, 1e-5f);
    EXPECT_EQ(floating->Velocity(), glm::vec3(0.0f));
    EXPECT_NEAR(braked->Velocity().x, 9.0f, 1e-4f);
    s.Step();
    EXPECT_NEAR(braked->Velocity().x, 8.1f, 1e-4f);
}

TEST(RigidBodyConstraints, FrozenZStaysExactlyZeroThroughForcesAndSlantedContacts) {
    PhysicsTestScene s;
    // A floor tilted about x pushes anything resting on it toward z.
    qv::BoxCollider* floor = s.StaticBox("slope", glm::vec3(0, -1, 0), glm::vec3(40, 1, 40));
    floor->GetTransform().SetEulerAngles(glm::vec3(20, 0, 10));
    qv::GameObject* o = s.world.CreateObject("racer");
    o->SetLayer(qv::Layers::Racer);
    o->GetTransform().SetPosition(glm::vec3(0, 3, 0));
    auto* rb = o->AddComponent<qv::RigidBody>();
    rb->SetFreezePosition(false, false, true);
    rb->SetFreezeRotation(true, true, true);
    auto* cap = o->AddComponent<qv::CapsuleCollider>();
    cap->SetRadius(0.5f);
    cap->SetHeight(2.0f);
    // Kept from before the first step, for the bitwise comparison at the end.
    const glm::quat rot0 = o->GetTransform().Rotation();
    // The z part of 7 is dropped as soon as the velocity is set, not only at the next step.
    rb->SetVelocity(glm::vec3(1, 0, 7));
    EXPECT_EQ(rb->Velocity().z, 0.0f);
    for (int i = 0; i < 300; ++i) {
        rb->AddForce(glm::vec3(3, -20, 11));
        if (i % 50 == 0)
            rb->AddForce(glm::vec3(0, 5, -9), qv::ForceMode::Impulse);
        s.Step();
        // The comparison is exact although every step pushes along z, because even a tiny drift
        // would add up over a long run.
        ASSERT_EQ(o->GetTransform().Position().z, 0.0f) << "step " << i;
        ASSERT_EQ(rb->Velocity().z, 0.0f) << "step " << i;
    }
    glm::quat rot = o->GetTransform().Rotation();
    // Comparing bytes also catches a change in the last bit, such as one from normalizing the
    // rotation again.
    EXPECT_EQ(std::memcmp(&rot, &rot0, sizeof rot), 0) << "a body with frozen rotation never turns";
    EXPECT_LT(o->GetTransform().Position().y, 3.0f) << "it did fall onto the slope";
}

TEST(RigidBodyKinematic, IgnoresForcesFollowsItsTransformAndFallsOnceDynamic) {
    PhysicsTestScene s;
    qv::RigidBody* rb = s.Ball("body", glm::vec3(0, 10, 0));
    rb->SetUseGravity(true);
    rb->SetKinematic(true);
    // A kinematic body refuses forces and velocities and says so by returning false.
    EXPECT_FALSE(rb->AddForce(glm::vec3(0, 100, 0), qv::ForceMode::Impulse));
    EXPECT_FALSE(rb->SetVelocity(glm::vec3(1, 0, 0)));
    s.Step(0.02f, 10);
    EXPECT_EQ(rb->GetTransform().Position(), glm::vec3(0, 10, 0)) << "no gravity while kinematic";
    // A kinematic body can be moved in two ways: by writing its Transform, as here, or by
    // MovePosition below. Both take effect at the next step.
    rb->GetTransform().SetPosition(glm::vec3(4, 8, 0));
    s.Step();
    EXPECT_EQ(rb->Position(), glm::vec3(4, 8, 0));
    ASSERT_TRUE(rb->MovePosition(glm::vec3(5, 8, 0)));
    s.Step();
    EXPECT_EQ(rb->GetTransform().Position(), glm::vec3(5, 8, 0)) << "the Transform follows a kinematic move";
    // The velocity comes from the move itself: (5 - 4) / 0.02 = 50.
    EXPECT_NEAR(rb->Velocity().x, 50.0f, 1e-3f) << "a move of 1 in 0.02 s";

    rb->SetKinematic(false);
    // Without this rule the body would fly off at the 50 left from its last kinematic move.
    EXPECT_EQ(rb->Velocity(), glm::vec3(0.0f)) << "a body turned dynamic starts from rest";
    s.Step();
    EXPECT_NEAR(rb->Velocity().y, -9.81f * 0.02f, 1e-5f);
    EXPECT_LT(rb->GetTransform().Position().y, 8.0f);
    EXPECT_TRUE(rb->AddForce(glm::vec3(0, 1, 0), qv::ForceMode::Impulse));
}

TEST(RigidBodyKinematic, MovingKinematicBodyPushesADynamicOne) {
    PhysicsTestScene s;
    qv::RigidBody* pusher = s.Ball("pusher", glm::vec3(0, 0, 0));
    pusher->SetKinematic(true);
    qv::RigidBody* ball = s.Ball("ball", glm::vec3(1.2f, 0, 0));
    // The surfaces start 0.2 apart and the pusher moves 0.05 per step, which is 2.5 units per
    // second. It closes the gap in about four steps and pushes for the rest.
    for (int i = 1; i <= 20; ++i) {
        pusher->MovePosition(glm::vec3(0.05f * float(i), 0, 0));
        s.Step();
    }
    EXPECT_GT(ball->Velocity().x, 0.5f);
    EXPECT_GT(ball->GetTransform().Position().x, 1.5f);
}

TEST(RigidBodyTransform, TeleportKeepsVelocityAndDoesNotSmearInterpolation) {
    PhysicsTestScene s;
    qv::RigidBody* rb = s.Ball("ball", glm::vec3(0, 0, 0));
    rb->SetVelocity(glm::vec3(10, 0, 0));
    s.Step();
    EXPECT_NEAR(rb->GetTransform().Position().x, 0.2f, 1e-5f);
    // The body went from 0 to 0.2 in the last step, so a fraction of 0.5 gives 0.1.
    ExpectVec(rb->InterpolatedPosition(0.5f), glm::vec3(0.1f, 0, 0), 1e-5f,
              "half way between the two states");

    rb->GetTransform().SetPosition(glm::vec3(100, 5, 0));
    s.Step();
    ExpectVec(rb->GetTransform().Position(), glm::vec3(100.2f, 5, 0), 1e-4f,
              "moved on from the teleport target");
    EXPECT_NEAR(rb->Velocity().x, 10.0f, 1e-5f);
    // A fraction of 0 asks for the older of the two states. If the teleport were blended, this
    // would be near 0.2, where the body was before it.
    EXPECT_GT(rb->InterpolatedPosition(0.0f).x, 99.0f) << "no interpolation across the teleport";
}

TEST(RigidBodyTransform, BodyUnderAMovingParentFollowsIt) {
    // A swing: a seat turned by code (no body) carries a racer made its child, dynamic at rest, and
    // a kinematic part under it.
    PhysicsTestScene s;
    qv::GameObject* pivot = s.world.CreateObject("swing");
    pivot->GetTransform().SetPosition(glm::vec3(0, 10, 0));
    qv::GameObject* seat = s.world.CreateObject("seat", pivot);
    seat->GetTransform().SetLocalPosition(glm::vec3(0, -5, 0));
    qv::RigidBody* racer = s.Ball("racer", glm::vec3(3, 0, 0), 0.5f, qv::Layers::Racer);
    racer->GetTransform().SetParent(&seat->GetTransform(), false);
    racer->GetTransform().SetLocalPosition(glm::vec3(0));
    qv::RigidBody* part = s.Ball("part", glm::vec3(0), 0.2f, qv::Layers::Rope);
    part->SetKinematic(true);
    part->GetTransform().SetParent(&seat->GetTransform(), false);
    part->GetTransform().SetLocalPosition(glm::vec3(1, 0, 0));
    for (int i = 0; i < 30; ++i) {
        // The parent turns by 2 degrees per step, before the step, so the bodies must catch up
        // within that same step. Neither has gravity or a velocity of its own, so they move only
        // with the seat.
        pivot->GetTransform().SetEulerAngles(glm::vec3(0, 0, 2.0f * float(i)));
        s.Step();
        glm::vec3 want = seat->GetTransform().Position();
        ExpectVec(racer->Position(), want, 1e-4f, "racer at step " + std::to_string(i));
        ExpectVec(part->Position(), seat->GetTransform().TransformPoint(glm::vec3(1, 0, 0)), 1e-4f,
                  "kinematic part at step " + std::to_string(i));
    }
}

TEST(RigidBodyFinite, NonFiniteInputIsRefusedAndLogged) {
    PhysicsTestScene s;
    qv::RigidBody* rb = s.Ball("ball", glm::vec3(1, 2, 0));
    rb->SetVelocity(glm::vec3(1, 0, 0));
    qv::Log::SetQuiet(true);
    qv::LogCapture log;
    const glm::vec3 bad(kNaN, 0, 0), huge(0, kInf, 0);
    EXPECT_FALSE(rb->AddForce(bad));
    EXPECT_FALSE(rb->AddForce(huge, qv::ForceMode::Impulse));
    EXPECT_FALSE(rb->AddTorque(bad));
    EXPECT_FALSE(rb->SetVelocity(huge));
    EXPECT_FALSE(rb->SetAngularVelocity(bad));
    EXPECT_FALSE(rb->MovePosition(bad));
    EXPECT_FALSE(rb->MoveRotation(glm::quat(kNaN, 0, 0, 0)));
    // One error for each of the seven refused calls above.
    EXPECT_EQ(log.Count(qv::LogLevel::Error), 7);
    rb->SetMass(kNaN);
    rb->SetDrag(-1);
    s.physics->SetGravity(bad);
    // Mass and drag keep their earlier values of 1 and 0 after the bad input.
    EXPECT_EQ(rb->Mass(), 1.0f);
    EXPECT_EQ(rb->Drag(), 0.0f);
    EXPECT_TRUE(qv::IsFinite(s.physics->Gravity()));
    s.physics->Step(kNaN);
    s.physics->Step(-1);
    // A step with a NaN or negative duration is dropped and not counted.
    EXPECT_EQ(s.physics->StepCount(), 0);

    // A Transform written with NaN is not handed on; the body goes on from where it was.
    rb->GetTransform().SetPosition(bad);
    // Clears the earlier errors so that the count below covers only these three steps.
    log.Clear();
    s.Step(0.02f, 3);
    EXPECT_EQ(log.Count(qv::LogLevel::Error), 1) << "logged once, not every step";
    EXPECT_TRUE(qv::IsFinite(rb->Position()));
    EXPECT_TRUE(qv::IsFinite(rb->Velocity()));
    EXPECT_TRUE(qv::IsFinite(rb->GetTransform().Position())) << "the body wrote its good pose back";
    // The quiet setting is shared, so it is switched back for the tests that follow.
    qv::Log::SetQuiet(false);
}

TEST(RigidBodyShape, ACentredColliderStandsTheObjectOnItsFeet) {
    // A racer: the object's origin at its feet, the capsule's centre 1.2 above it.
    PhysicsTestScene s;
    s.StaticBox("ground", glm::vec3(0, -0.5f, 0), glm::vec3(40, 1, 4));
    qv::GameObject* o = s.world.CreateObject("racer");
    o->SetLayer(qv::Layers::Racer);
    o->GetTransform().SetPosition(glm::vec3(3, 1, 0));
    auto* rb = o->AddComponent<qv::RigidBody>();
    rb->SetFreezePosition(false, false, true);
    rb->SetFreezeRotation(true, true, true);
    rb->SetCollisionDetection(qv::CollisionDetectionMode::Continuous);
    auto* cap = o->AddComponent<qv::CapsuleCollider>();
    cap->SetRadius(1.18f);
    cap->SetHeight(2.4f);
    cap->SetCenter(glm::vec3(0, 1.2f, 0));
    s.Step(0.02f, 100);
    // The capsule reaches 1.2 below its centre, which is 1.2 above the origin, so its lowest point
    // is at the origin. Ignoring the centre offset would leave the origin resting at 1.2.
    EXPECT_NEAR(o->GetTransform().Position().y, 0.0f, 0.05f)
        << "standing on the ground, not sunk to its centre";
    EXPECT_NEAR(o->GetTransform().Position().x, 3.0f, 1e-3f);
    glm::vec3 lo, hi;
    // The bounds run from the feet at 0 to the full height of 2.4, so they must include the centre
    // offset as well.
    ASSERT_TRUE(cap->WorldBounds(lo, hi));
    EXPECT_NEAR(lo.y, 0.0f, 0.1f);
    EXPECT_NEAR(hi.y, 2.4f, 0.1f);
}
