#pragma once
#include <memory>

#include <glm/vec3.hpp>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

// A World with its physics, and short ways to put boxes and bodies in it. The World runs real frames
// (RunFrame) or single physics steps (Step) as a test needs.
class PhysicsTestScene {
  public:
    PhysicsTestScene() : physics(std::make_unique<qv::PhysicsWorld>(world)) { qv::Layers::ResetToDefaults(); }
    ~PhysicsTestScene() { physics.reset(); }

    /// A static box of full size `size` centred at `pos`.
    qv::BoxCollider* StaticBox(const char* name, glm::vec3 pos, glm::vec3 size,
                               int layer = qv::Layers::Ground, bool trigger = false) {
        qv::GameObject* o = world.CreateObject(name);
        o->SetLayer(layer);
        o->GetTransform().SetPosition(pos);
        auto* box = o->AddComponent<qv::BoxCollider>();
        box->SetSize(size);
        box->SetTrigger(trigger);
        return box;
    }

    /// A dynamic sphere body without gravity at `pos`.
    qv::RigidBody* Ball(const char* name, glm::vec3 pos, float radius = 0.5f,
                        int layer = qv::Layers::Default) {
        qv::GameObject* o = world.CreateObject(name);
        o->SetLayer(layer);
        o->GetTransform().SetPosition(pos);
        auto* rb = o->AddComponent<qv::RigidBody>();
        rb->SetUseGravity(false);
        o->AddComponent<qv::SphereCollider>()->SetRadius(radius);
        return rb;
    }

    /// One physics step of `dt`.
    void Step(float dt = 0.02f, int n = 1) {
        for (int i = 0; i < n; ++i)
            physics->Step(dt);
    }

    qv::World world;
    std::unique_ptr<qv::PhysicsWorld> physics;
};
