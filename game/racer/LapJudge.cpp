#include "game/racer/LapJudge.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include <glm/geometric.hpp>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "game/racer/LevelFinish.h"
#include "game/racer/PlayerController.h"

namespace quorvex {

namespace {

struct Waiting {
    qv::PhysicsWorld* physics;
    LapJudge::Crossing crossing;
};

// One subscription per physics world that has had a crossing; a token whose world is gone reads
// inactive and is dropped.
struct Subscription {
    qv::PhysicsWorld* physics;
    qv::EventToken token;
};

std::vector<Waiting>& PendingList() {
    static std::vector<Waiting> list;
    return list;
}

std::vector<Subscription>& Subscriptions() {
    static std::vector<Subscription> list;
    return list;
}

void FlushWorld(qv::PhysicsWorld* physics);

void EnsureSubscribed(qv::PhysicsWorld& physics) {
    auto& subs = Subscriptions();
    std::erase_if(subs, [](const Subscription& s) { return !s.token.Active(); });
    for (const Subscription& s : subs)
        if (s.physics == &physics)
            return;
    qv::PhysicsWorld* key = &physics;
    subs.push_back({key, physics.StepDispatched.Subscribe([key] { FlushWorld(key); })});
}

// The extent of an axis-aligned box along a unit direction: the lowest and highest value of
// dot(corner, d) over its corners.
std::pair<float, float> Extent(const glm::vec3& min, const glm::vec3& max, const glm::vec3& d) {
    float lo = 0.0f, hi = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const float a = min[i] * d[i], b = max[i] * d[i];
        lo += std::min(a, b);
        hi += std::max(a, b);
    }
    return {lo, hi};
}

const qv::Collider* ColliderOf(const qv::Component* component) {
    return component ? component->GetGameObject().GetComponent<qv::Collider>() : nullptr;
}

void FlushWorld(qv::PhysicsWorld* physics) {
    auto& pending = PendingList();
    std::vector<LapJudge::Crossing> step;
    for (auto it = pending.begin(); it != pending.end();) {
        if (it->physics == physics) {
            step.push_back(it->crossing);
            it = pending.erase(it);
        } else {
            ++it;
        }
    }
    if (step.empty())
        return;
    step = LapJudge::Order(std::move(step));
    if (step.size() > 1) {
        std::string line =
            "Lap judge: " + std::to_string(step.size()) + " racers crossed the line in one step:";
        char buf[32];
        for (const LapJudge::Crossing& c : step) {
            std::snprintf(buf, sizeof buf, " (%.3f)", double(c.fraction));
            line += " " + (c.racer ? c.racer->playerName : std::string("(gone)")) + buf;
        }
        qv::Log::Plain(line);
    }
    for (const LapJudge::Crossing& c : step) {
        PlayerController* racer = c.racer.Get();
        // An earlier crossing of this step may have ended its race (eliminated): no lap then.
        if (racer && racer->isGamePlaying)
            racer->CompleteLap();
    }
}

}  // namespace

void LapJudge::Report(PlayerController& racer, const LevelFinish* line) {
    qv::PhysicsWorld* physics = qv::PhysicsWorld::Of(racer.GetGameObject().GetWorld());
    if (!physics || !line) {
        racer.CompleteLap();
        return;
    }
    EnsureSubscribed(*physics);
    PendingList().push_back({physics, {&racer, CrossingFraction(racer, *line, qv::Time::FixedDeltaTime())}});
}

float LapJudge::CrossingFraction(const PlayerController& racer, const LevelFinish& line, float dt) {
    const glm::vec3 raw = line.GetFinishDirection();
    const float length = glm::length(raw);
    const qv::RigidBody* body = racer.GetRigidbody();
    const qv::Collider* trigger = ColliderOf(racer.GetTrigger());
    const qv::Collider* volume = ColliderOf(&line);
    if (!(length > 1e-6f) || !body || !trigger || !volume || !(dt > 0.0f))
        return 1.0f;
    const glm::vec3 d = raw / length;
    glm::vec3 tmin, tmax, lmin, lmax;
    if (!trigger->WorldBounds(tmin, tmax) || !volume->WorldBounds(lmin, lmax))
        return 1.0f;
    const float speed = glm::dot(body->Velocity(), d);
    if (!(speed > 1e-6f))
        return 1.0f;
    // The step moved the racer by velocity × dt; its front is now `past` beyond the line's near
    // face, so it met the face that far back along the step's motion.
    const float past = Extent(tmin, tmax, d).second - Extent(lmin, lmax, d).first;
    const float f = 1.0f - past / (speed * dt);
    if (!std::isfinite(f))
        return 1.0f;
    return std::clamp(f, 0.0f, 1.0f);
}

std::vector<LapJudge::Crossing> LapJudge::Order(std::vector<Crossing> crossings) {
    std::stable_sort(crossings.begin(), crossings.end(),
                     [](const Crossing& a, const Crossing& b) { return a.fraction < b.fraction; });
    // Exact ties (side by side at the same speed): an order drawn at random, not the list's.
    for (std::size_t start = 0; start < crossings.size();) {
        std::size_t end = start + 1;
        while (end < crossings.size() && crossings[end].fraction == crossings[start].fraction)
            ++end;
        for (std::size_t i = end - 1; i > start; --i) {
            const std::size_t j = start + std::size_t(qv::Random::Range(0, int(i - start) + 1));
            std::swap(crossings[i], crossings[j]);
        }
        start = end;
    }
    return crossings;
}

std::size_t LapJudge::Pending() {
    return PendingList().size();
}

}  // namespace quorvex
