#include <gtest/gtest.h>

#include "PhysicsTestScene.h"

namespace {

// A racer-sized capsule (radius 1.18, height 2.4, its centre 1.2 above the object's origin, as a
// racer stands on its feet) flying at a wall 0.1 thick.
float FlyAtThinWall(qv::CollisionDetectionMode mode, float startX, float speed) {
    PhysicsTestScene s;
    s.StaticBox("wall", glm::vec3(10, 1.2f, 0), glm::vec3(0.1f, 6, 4));
    qv::GameObject* o = s.world.CreateObject("racer");
    o->SetLayer(qv::Layers::Racer);
    o->GetTransform().SetPosition(glm::vec3(startX, 0, 0));
    auto* rb = o->AddComponent<qv::RigidBody>();
    rb->SetUseGravity(false);
    rb->SetFreezePosition(false, false, true);
    rb->SetFreezeRotation(true, true, true);
    rb->SetCollisionDetection(mode);
    auto* cap = o->AddComponent<qv::CapsuleCollider>();
    cap->SetRadius(1.18f);
    cap->SetHeight(2.4f);
    cap->SetCenter(glm::vec3(0, 1.2f, 0));
    rb->SetVelocity(glm::vec3(speed, 0, 0));
    for (int i = 0; i < 40; ++i) {
        s.Step();
        rb->SetVelocity(glm::vec3(speed, rb->Velocity().y, 0));  // the forward drive keeps pushing
    }
    return o->GetTransform().Position().x;
}

}  // namespace

TEST(ContinuousDetection, StopsAFastBodyAtAThinWallWhereDiscreteTunnels) {
    const float speed = 200.0f;  // 4 units per step: far more than the wall and the capsule are thick
    int tunnelled = 0;
    for (float start : {0.0f, 0.9f, 1.8f, 2.7f, 3.3f}) {
        float discrete = FlyAtThinWall(qv::CollisionDetectionMode::Discrete, start, speed);
        float continuous = FlyAtThinWall(qv::CollisionDetectionMode::Continuous, start, speed);
        tunnelled += discrete > 10 ? 1 : 0;
        EXPECT_LT(continuous, 10.0f - 1.0f)
            << "start " << start << ": the capsule stays in front of the wall";
    }
    EXPECT_GT(tunnelled, 0) << "the thin wall is thin enough to show the difference";
}
