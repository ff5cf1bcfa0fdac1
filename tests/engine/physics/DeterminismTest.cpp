/*
 * Runs one scripted physics scene twice and demands results that match to the last bit. Each test
 * builds its scene inside its own block, steps it, flattens the final state into a list of floats
 * and compares two such lists. The first test compares two new scenes; the second compares a new
 * scene with one that was used, reset and rebuilt. In that second case the reset and the rebuild
 * both come before the measured run, since either one alone would leave state from the earlier run
 * behind.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "PhysicsTestScene.h"
#include "engine/physics/CharacterJoint.h"

namespace {

// A small race: three racer capsules on a track of boxes with a wall and a step, driven by a
// scripted forward drive, gravity as a force and jump impulses; a swinging chain on the side.
struct Race {
    PhysicsTestScene s;
    std::vector<qv::RigidBody*> racers;
    std::vector<qv::RigidBody*> chain;

    Race() {
        // Pieces 10 long stand 10 apart, so they meet end to end. Their tops cycle through 0, 0.25
        // and 0.5, which gives a small step at each seam.
        for (int i = 0; i < 20; ++i)
            s.StaticBox("piece", glm::vec3(i * 10.0f, -0.5f + 0.25f * float(i % 3), 0), glm::vec3(10, 1, 4));
        s.StaticBox("wall", glm::vec3(60, 3, 0), glm::vec3(1, 6, 4));
        for (int r = 0; r < 3; ++r) {
            qv::GameObject* o = s.world.CreateObject("racer");
            o->SetLayer(qv::Layers::Racer);
            o->GetTransform().SetPosition(glm::vec3(2.0f * float(r), 0.5f, 0));
            auto* rb = o->AddComponent<qv::RigidBody>();
            // Gravity is off because Run applies its own downward force of 35 on every step.
            rb->SetUseGravity(false);
            rb->SetFreezePosition(false, false, true);
            rb->SetFreezeRotation(true, true, true);
            rb->SetCollisionDetection(qv::CollisionDetectionMode::Continuous);
            auto* cap = o->AddComponent<qv::CapsuleCollider>();
            cap->SetRadius(1.18f);
            cap->SetHeight(2.4f);
            cap->SetCenter(glm::vec3(0, 1.2f, 0));
            cap->SetFriction(0);
            racers.push_back(rb);
        }
        qv::RigidBody* prev = nullptr;
        for (int i = 0; i < 4; ++i) {
            qv::RigidBody* seg =
                s.Ball("seg", glm::vec3(30, 12 - 1.5f * float(i), 0), 0.3f, qv::Layers::Rope);
            seg->SetUseGravity(true);
            seg->SetKinematic(i == 0);
            if (prev) {
                auto* j = seg->GetGameObject().AddComponent<qv::CharacterJoint>();
                // The anchor lies 0.75 above the segment's centre, half of the 1.5 spacing: the
                // second segment at y = 10.5 is joined at 11.25.
                j->SetAnchor(glm::vec3(0, 0.75f, 0));
                j->SetConnectedBody(prev);
            }
            prev = seg;
            chain.push_back(seg);
        }
        // A plain force waits for the next step, so this push acts once, in the first step of Run.
        chain.back()->AddForce(glm::vec3(60, 0, 0));
    }

    // Runs `steps` steps and returns every pose and velocity bit of the racers and the chain.
    std::vector<float> Run(int steps) {
        for (int t = 0; t < steps; ++t) {
            for (std::size_t r = 0; r < racers.size(); ++r) {
                qv::RigidBody* rb = racers[r];
                rb->AddForce(glm::vec3(0, -35, 0));
                glm::vec3 v = rb->Velocity();
                float target = 9.5f * (1.0f + 0.1f * float(r));
                // Closes 6.6% of the gap to the target speed in each step: from rest, racer 0 gets
                // 0.066 * 9.5 = 0.627. The cap at 1 keeps a larger rate from overshooting the
                // target.
                float vx = v.x + (target - v.x) * std::min(0.02f * 3.3f, 1.0f);
                rb->SetVelocity(glm::vec3(vx, v.y, 0));
                // The offset of 17 staggers the jumps: racer 0 first jumps at t = 0, racer 2 at t
                // = 11 and racer 1 at t = 28. The impulse must follow SetVelocity, which writes
                // back the older v.y and would erase it.
                if ((t + 17 * int(r)) % 45 == 0)
                    rb->AddForce(glm::vec3(0, 19.5f, 0), qv::ForceMode::Impulse);
            }
            s.Step();
        }
        std::vector<float> out;
        auto put = [&](const glm::vec3& v) { out.insert(out.end(), {v.x, v.y, v.z}); };
        for (auto* rb : racers) {
            put(rb->GetTransform().Position());
            put(rb->Velocity());
        }
        for (auto* seg : chain) {
            put(seg->Position());
            put(seg->Velocity());
        }
        return out;
    }

    // Puts everything back where the constructor placed it, at rest.
    void Reset() {
        // Rotation needs no reset here, because the constructor froze it on all three axes.
        for (std::size_t r = 0; r < racers.size(); ++r) {
            racers[r]->GetTransform().SetPosition(glm::vec3(2.0f * float(r), 0.5f, 0));
            racers[r]->SetVelocity(glm::vec3(0));
        }
        for (std::size_t i = 0; i < chain.size(); ++i) {
            chain[i]->GetTransform().SetPosition(glm::vec3(30, 12 - 1.5f * float(i), 0));
            chain[i]->GetTransform().SetRotation(glm::quat(1, 0, 0, 0));
            chain[i]->SetVelocity(glm::vec3(0));
            chain[i]->SetAngularVelocity(glm::vec3(0));
        }
        chain.back()->AddForce(glm::vec3(60, 0, 0));
    }
};

bool BitIdentical(const std::vector<float>& a, const std::vector<float>& b) {
    // The size check comes first so that memcmp can't read past the shorter list. Comparing bytes
    // is stricter than ==: 0.0 and -0.0 count as different.
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

}  // namespace

TEST(Determinism, SameInputsInAFreshWorldGiveBitIdenticalResults) {
    std::vector<float> first, second;
    {
        Race race;
        first = race.Run(500);
    }
    {
        Race race;
        second = race.Run(500);
    }
    EXPECT_TRUE(BitIdentical(first, second));
    // Racers that never moved would also match bit for bit. Element 0 is the x position of the
    // first racer, which started at 0.
    EXPECT_GT(first[0], 30.0f) << "the racers did ride";
}

TEST(Determinism, ARebuiltWorldReplaysLikeAFreshRebuiltOne) {
    std::vector<float> fresh, reused;
    {
        Race race;
        // The reference run is rebuilt too, so both sides start from a rebuilt physics world.
        race.s.physics->Rebuild();
        fresh = race.Run(400);
    }
    {
        Race race;
        race.Run(250);  // a race, then back to the start and a fresh Bullet world
        race.Reset();
        race.s.physics->Rebuild();
        reused = race.Run(400);
    }
    EXPECT_TRUE(BitIdentical(fresh, reused));
}
