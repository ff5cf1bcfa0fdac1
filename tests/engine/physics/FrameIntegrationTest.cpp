/*
 * Checks how physics steps fit into the World's frames and what a rebuild does to contacts that
 * already exist. The first test runs whole frames, so the World decides when FixedUpdate and the
 * physics step happen. The second calls the physics step directly and compares a log of callbacks
 * before and after the rebuild.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EventRecorder.h"
#include "PhysicsTestScene.h"
#include "engine/core/Time.h"

namespace {

// Pushes its body up in every FixedUpdate and notes whether callbacks arrive inside the fixed step.
class Thruster : public qv::Component {
    QV_COMPONENT(Thruster)
  public:
    void FixedUpdate() override { GetComponent<qv::RigidBody>()->AddForce(glm::vec3(0, 10, 0)); }
    void OnTriggerEnter(qv::Collider&) override { enteredInStep = qv::Time::InFixedStep(); }
    bool enteredInStep = false;
};

}  // namespace

TEST(PhysicsFrame, WorldFramesStepOncePerFixedTickAfterFixedUpdate) {
    PhysicsTestScene s;
    // The zone spans y = 4 to 6. The ball rises about 5 units in the second, so its top enters the
    // zone before the test ends.
    s.StaticBox("zone", glm::vec3(0, 5, 0), glm::vec3(2), qv::Layers::Trigger, true);
    qv::RigidBody* rb = s.Ball("ball", glm::vec3(0), 0.5f);
    auto* thruster = rb->GetGameObject().AddComponent<Thruster>();
    for (int i = 0; i < 60; ++i)
        s.world.RunFrame(1.0 / 60);
    EXPECT_EQ(s.physics->StepCount(), 50) << "one second of 0.02 s steps";
    // This also proves the order: if FixedUpdate ran after the step, the last push would still be
    // waiting and the speed would be 49 * 0.2 = 9.8.
    EXPECT_NEAR(rb->Velocity().y, 10.0f, 1e-3f) << "50 steps of 10 N on 1 kg";
    EXPECT_TRUE(thruster->enteredInStep);
}

TEST(PhysicsFrame, RebuildKeepsPairsWithoutCallbacks) {
    PhysicsTestScene s;
    std::vector<std::string> log;
    qv::BoxCollider* ground = s.StaticBox("ground", glm::vec3(0, -0.5f, 0), glm::vec3(20, 1, 4));
    ground->GetGameObject().AddComponent<EventRecorder>(&log, "ground")->recordStay = false;
    // The centre is 0.01 lower than the radius, so the ball overlaps the ground from the first
    // step.
    qv::RigidBody* rb = s.Ball("ball", glm::vec3(0, 0.49f, 0));
    rb->SetUseGravity(true);
    s.Step(0.02f, 5);
    ASSERT_EQ(log, (std::vector<std::string>{"ground hit ball"}));
    s.physics->Rebuild();
    s.Step(0.02f, 5);
    EXPECT_EQ(log.size(), 1u) << "the resting contact neither ends nor begins again";
    EXPECT_NEAR(rb->Position().y, 0.5f, 0.02f);
    EXPECT_EQ(s.physics->BodyCount(), 1);
    EXPECT_EQ(s.physics->ColliderCount(), 2);
}
