// Physics step cost: 3 racer-sized capsule bodies (continuous detection, frozen z and rotation, a
// trigger volume each) riding a 200-unit track of 60 static box pieces (goal: median under 0.15 ms
// per step). Also the per-racer queries of a frame: the ground and wall box sweeps and a ray.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace {

struct Track {
    qv::World world;
    // Built from world, so it must stay declared after it: members are constructed in order and
    // destroyed in reverse, so the physics goes before the world.
    qv::PhysicsWorld physics{world};
    std::vector<qv::RigidBody*> racers;

    // The ground pieces abut from x = 0 to 200 with their tops at y = 0. Where i % 7 == 3 the top
    // is at 0.5, so piece 3 is a step up from x = 15 to 20.
    Track() {
        // 40 ground pieces of 5 units, with steps, and 20 walls, platforms and trigger volumes.
        for (int i = 0; i < 40; ++i)
            Box(glm::vec3(2.5f + 5.0f * float(i), -0.5f + (i % 7 == 3 ? 0.5f : 0.0f), 0), glm::vec3(5, 1, 4),
                qv::Layers::Ground, false);
        for (int i = 0; i < 10; ++i)
            Box(glm::vec3(15.0f + 20.0f * float(i), 6, 0), glm::vec3(4, 0.5f, 4), qv::Layers::Ground, false);
        for (int i = 0; i < 10; ++i)
            Box(glm::vec3(8.0f + 20.0f * float(i), 1.5f, 0), glm::vec3(2, 3, 4), qv::Layers::Trigger, true);
        for (int r = 0; r < 3; ++r) {
            qv::GameObject* o = world.CreateObject("racer");
            o->SetLayer(qv::Layers::Racer);
            o->GetTransform().SetPosition(glm::vec3(1.0f + 2.0f * float(r), 0.0f, 0));
            auto* rb = o->AddComponent<qv::RigidBody>();
            // Drive applies its own downward force every tick; world gravity on top of it would
            // make the racers fall faster.
            rb->SetUseGravity(false);
            rb->SetFreezePosition(false, false, true);
            rb->SetFreezeRotation(true, true, true);
            rb->SetCollisionDetection(qv::CollisionDetectionMode::Continuous);
            auto* cap = o->AddComponent<qv::CapsuleCollider>();
            cap->SetRadius(1.18f);
            cap->SetHeight(2.4f);
            // Half the height, which puts the capsule's lowest point at the object's position, its
            // feet.
            cap->SetCenter(glm::vec3(0, 1.2f, 0));
            cap->SetFriction(0);
            qv::GameObject* sense = world.CreateObject("trigger", o);
            sense->SetLayer(qv::Layers::RacerTrigger);
            auto* s = sense->AddComponent<qv::SphereCollider>();
            s->SetRadius(1.3f);
            s->SetCenter(glm::vec3(0, 1.2f, 0));
            s->SetTrigger(true);
            racers.push_back(rb);
        }
    }
    // No rigid body is added, so a piece stays where it is placed.
    void Box(glm::vec3 pos, glm::vec3 size, int layer, bool trigger) {
        qv::GameObject* o = world.CreateObject("piece");
        o->SetLayer(layer);
        o->GetTransform().SetPosition(pos);
        auto* b = o->AddComponent<qv::BoxCollider>();
        b->SetSize(size);
        b->SetTrigger(trigger);
    }
    // What the racers' own code does each physics step: gravity as a force, the forward drive, a jump
    // now and then; a racer at the end of the track starts again.
    void Drive(int tick) {
        for (std::size_t r = 0; r < racers.size(); ++r) {
            qv::RigidBody* rb = racers[r];
            // The ground ends at x = 200, so a racer goes back to its own start slot at 195, or
            // once it has fallen below -20. Its speed is cleared so that the old motion does not
            // carry over.
            if (rb->GetTransform().Position().x > 195 || rb->GetTransform().Position().y < -20) {
                rb->GetTransform().SetPosition(glm::vec3(1.0f + 2.0f * float(r), 0, 0));
                rb->SetVelocity(glm::vec3(0));
            }
            rb->AddForce(glm::vec3(0, -35, 0));
            glm::vec3 v = rb->Velocity();
            // Each tick closes 6.6% of the gap to 9.5: from rest, x speed goes 0, 0.63, 1.21. The
            // y speed is written back as read, so falls and jumps continue.
            rb->SetVelocity(glm::vec3(v.x + (9.5f - v.x) * 0.066f, v.y, 0));
            // Each racer jumps every 60 ticks, staggered by 20: racer 0 at tick 0, racer 2 at 20,
            // racer 1 at 40.
            if ((tick + 20 * int(r)) % 60 == 0)
                rb->AddForce(glm::vec3(0, 19.5f, 0), qv::ForceMode::Impulse);
        }
    }
};

}  // namespace

static void BM_PhysicsStep3Racers60Pieces(benchmark::State& state) {
    Track t;
    int tick = 0;
    // 100 untimed steps, 2 simulated seconds, bring the racers near their drive speed. The tick
    // count runs on into the timed loop, so the jump rhythm is unbroken.
    for (int i = 0; i < 100; ++i) {
        t.Drive(tick++);
        t.physics.Step(0.02f);
    }
    for (auto _ : state) {
        t.Drive(tick++);
        t.physics.Step(0.02f);
    }
}
BENCHMARK(BM_PhysicsStep3Racers60Pieces)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

static void BM_RacerFrameQueries(benchmark::State& state) {
    Track t;
    // The racers move for one simulated second and then stay put: the timed loop never steps, so
    // each iteration queries the same poses.
    for (int i = 0; i < 50; ++i) {
        t.Drive(i);
        t.physics.Step(0.02f);
    }
    // The mask leaves out the racers' own colliders and the trigger pieces, which are on other
    // layers.
    const qv::LayerMask ground = qv::Layers::MaskOf(qv::Layers::Ground);
    for (auto _ : state) {
        for (qv::RigidBody* rb : t.racers) {
            // Starts 0.96 above the feet, so the downward queries of length 1.3 reach 0.34 below
            // them.
            glm::vec3 origin = rb->GetTransform().Position() + glm::vec3(0, 0.96f, 0);
            qv::RaycastHit hit;
            benchmark::DoNotOptimize(t.physics.BoxCast(origin, glm::vec3(0.9f, 0, 0), glm::quat(1, 0, 0, 0),
                                                       glm::vec3(0, -1, 0), 1.3f, ground, &hit));
            benchmark::DoNotOptimize(t.physics.BoxCast(origin, glm::vec3(0, 0.1f, 0), glm::quat(1, 0, 0, 0),
                                                       glm::vec3(1, 0, 0), 1.68f, ground, &hit));
            benchmark::DoNotOptimize(t.physics.Raycast(origin, glm::vec3(0, -1, 0), 1.3f, ground, &hit));
        }
    }
}
BENCHMARK(BM_RacerFrameQueries)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
