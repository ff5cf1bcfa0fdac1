/*
 * Steps a small physics scene once and checks that DebugDump reports its body, colliders, trigger,
 * contact and overlap.
 */
#include <gtest/gtest.h>

#include "PhysicsTestScene.h"

TEST(PhysicsDebugDump, ListsBodiesCollidersTriggersAndContacts) {
    PhysicsTestScene s;
    s.StaticBox("ground", glm::vec3(0, -0.5f, 0), glm::vec3(20, 1, 4));
    s.StaticBox("zone", glm::vec3(0, 0.5f, 0), glm::vec3(2), qv::Layers::Trigger, true);
    // The ground's top is at y = 0, so a ball of radius 0.5 centred at 0.49 sinks in by 0.01 and
    // touches it in the first step.
    qv::RigidBody* ball = s.Ball("ball", glm::vec3(0, 0.49f, 0), 0.5f, qv::Layers::Racer);
    ball->SetCollisionDetection(qv::CollisionDetectionMode::Continuous);
    s.Step();
    std::string dump = s.physics->DebugDump();
    // Each fragment is searched for on its own, so their order in the dump does not matter.
    for (const char* line :
         {"physics: 1 bodies, 3 colliders, step 1", "body 'ball' dynamic mass 1.000000 Continuous",
          "collider 'ground' box 20x1x4 layer 10 Ground static at (0.000, -0.500, 0.000)",
          "trigger 'zone' box 2x2x2 layer 3 Trigger static",
          "collider 'ball' sphere r=0.5 layer 1 Racer on body 'ball'", "contact 'ground' - 'ball'",
          "overlap 'zone' - 'ball'"})
        EXPECT_NE(dump.find(line), std::string::npos) << "missing: " << line << "\n" << dump;
}
