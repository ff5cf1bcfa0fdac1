/*
 * Finds the segment of a rope nearest to a racer and pushes slow segments. Awake looks up the body
 * and the spawner once; GetClosestRope then searches the spawner's whole list, so a call on one
 * segment can return another.
 */
#include "game/racer/Rope.h"

#include <glm/geometric.hpp>

#include "engine/physics/RigidBody.h"
#include "game/racer/PlayerController.h"
#include "game/racer/RopeSpawn.h"

namespace quorvex {

namespace {

constexpr float kPushStrength = 500.0f;
// A segment already swinging faster than this is not pushed again.
constexpr float kPushSpeedLimit = 1.5f;

}  // namespace

void Rope::DescribeFields(qv::FieldTableBuilder<Rope>& b) {
    b.Name("Rope");
    PlatformBase::DescribeBaseFields(b);
    b.Field("exitForce", &Rope::exitForce).Field("ropeMultiplier", &Rope::ropeMultiplier);
}

void Rope::Awake() {
    rigid = GetComponent<qv::RigidBody>();
    ropeManager = GetGameObject().GetComponentInParent<RopeSpawn>();
}

Rope* Rope::GetClosestRope(const PlayerController* player) const {
    const RopeSpawn* spawn = ropeManager.Get();
    if (!player || !spawn)
        return nullptr;
    const glm::vec3 target = player->GetTransform().Position();
    Rope* best = nullptr;
    float bestDistance = 0.0f;
    for (const qv::Ref<qv::RigidBody>& body : spawn->rigids) {
        const qv::RigidBody* b = body.Get();
        if (!b)
            continue;
        Rope* segment = b->GetComponent<Rope>();
        if (!segment)
            continue;
        const float d = glm::distance(b->Position(), target);
        // `!best` lets the first usable segment in at whatever distance, so the initial 0 in
        // `bestDistance` is never compared.
        if (!best || d < bestDistance) {
            best = segment;
            bestDistance = d;
        }
    }
    return best;
}

// RopeControl::StartRope passes twice the move direction, so a unit direction gives 2 × 500 = 1000
// newtons.
void Rope::AddForce(const glm::vec3& forceDirection) {
    qv::RigidBody* body = rigid.Get();
    if (!body || glm::length(body->Velocity()) > kPushSpeedLimit)
        return;
    body->AddForce(forceDirection * kPushStrength, qv::ForceMode::Force);
}

}  // namespace quorvex
