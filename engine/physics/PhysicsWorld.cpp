/*
 * Front of the physics for one World: it checks arguments, brings the scene's poses up to date and
 * hands the work to PhysicsScene and PhysicsQueries. The World's step hook calls Step, which runs
 * the scene, counts the step and then raises StepDispatched. Queries share one path: refuse bad
 * input, sync moved transforms, then ask a PhysicsQueries built for that call. A second instance
 * for the same World has no scene, so methods test the inert flag before they use the scene
 * pointer.
 */
#include "engine/physics/PhysicsWorld.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Finite.h"
#include "engine/physics/PhysicsQueries.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/RigidBody.h"

namespace qv {

PhysicsWorld::PhysicsWorld(World& world) : world(world) {
    // Runs before anything is created or hooked, so a refused instance leaves the World's existing
    // physics and its hook untouched.
    if (PhysicsScene::Of(world)) {
        Log::Error("PhysicsWorld: this World already has a physics world; the second one does nothing");
        inert = true;
        return;
    }
    scene = std::make_unique<PhysicsScene>(*this, world, gravity);
    // The hook holds one function, so the assignment below drops an earlier one instead of
    // chaining to it. The new function captures this, which is why the destructor has to clear it.
    if (world.GetHooks().physicsStep)
        Log::Warning("PhysicsWorld: replacing the World's physics step hook");
    world.GetHooks().physicsStep = [this](float dt) { Step(dt); };
    scene->AdoptExisting();
}

PhysicsWorld::~PhysicsWorld() {
    // An inert instance must leave the hook alone: it belongs to the working physics world.
    if (inert)
        return;
    scene.reset();
    world.GetHooks().physicsStep = nullptr;
}

PhysicsWorld* PhysicsWorld::Of(const World& world) {
    PhysicsScene* s = PhysicsScene::Of(world);
    return s ? &s->Owner() : nullptr;
}

PhysicsWorld* PhysicsWorld::Active() {
    World* w = World::Active();
    return w ? Of(*w) : nullptr;
}

void PhysicsWorld::Step(float dt) {
    if (inert)
        return;
    // Written as a negated comparison so that NaN is refused too, since every comparison with NaN
    // is false. Positive infinity passes the first test and is caught by the second.
    if (!(dt > 0) || !std::isfinite(dt)) {
        Log::Warning("PhysicsWorld: step of " + std::to_string(dt) + " s refused");
        return;
    }
    scene->Step(dt);
    // Counted after the scene's step: during the first one StepCount() still gives 0, and
    // StepDispatched handlers then read 1.
    ++stepCount;
    StepDispatched.Invoke();
}

// The step count and the gravity kept here carry on across a rebuild.
void PhysicsWorld::Rebuild() {
    if (!inert)
        scene->Rebuild();
}

void PhysicsWorld::SyncTransforms() {
    if (!inert)
        scene->Sync(true);
}

void PhysicsWorld::SetGravity(const glm::vec3& value) {
    if (!IsFinite(value)) {
        Log::Warning("PhysicsWorld: non-finite gravity refused");
        return;
    }
    // Stored even when inert, so Gravity() returns the last accepted value either way.
    gravity = value;
    if (!inert)
        scene->SetGravity(value);
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           LayerMask mask, RaycastHit* hit, QueryTriggers triggers,
                           const GameObject* ignore) {
    // A local copy, because the parameter is const and the direction is normalized before the
    // cast. The inert test comes first, so an inert world returns without an argument warning.
    glm::vec3 dir = direction;
    if (inert || !PhysicsQueries::CheckCast("Raycast", origin, dir, maxDistance))
        return false;
    // Placed after the argument check, so a refused cast costs no sync.
    scene->SyncForQuery();
    auto hits = PhysicsQueries(*scene).Ray(origin, dir, maxDistance, {mask, triggers, ignore}, true);
    if (hits.empty())
        return false;
    // On a miss the caller's hit keeps its old contents.
    if (hit)
        *hit = hits.front();
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                                 float maxDistance, LayerMask mask, QueryTriggers triggers,
                                                 const GameObject* ignore) {
    glm::vec3 dir = direction;
    if (inert || !PhysicsQueries::CheckCast("RaycastAll", origin, dir, maxDistance))
        return {};
    scene->SyncForQuery();
    return PhysicsQueries(*scene).Ray(origin, dir, maxDistance, {mask, triggers, ignore}, false);
}

bool PhysicsWorld::BoxCast(const glm::vec3& center, const glm::vec3& halfExtents,
                           const glm::quat& orientation, const glm::vec3& direction, float maxDistance,
                           LayerMask mask, RaycastHit* hit, QueryTriggers triggers,
                           const GameObject* ignore) {
    glm::vec3 dir = direction;
    if (inert || !PhysicsQueries::CheckCast("BoxCast", center, dir, maxDistance))
        return false;
    // The centre is left to CheckCast above. A quaternion of length 0 has no direction to
    // normalize and is refused; one of length 2 passes this test.
    if (!IsFinite(halfExtents) || !IsFinite(orientation) || glm::length(orientation) < 1e-6f) {
        Log::Warning("BoxCast: non-finite box or zero rotation; nothing is hit");
        return false;
    }
    scene->SyncForQuery();
    RaycastHit h;
    if (!PhysicsQueries(*scene).Box(center, halfExtents, orientation, dir, maxDistance,
                                    {mask, triggers, ignore}, h))
        return false;
    if (hit)
        *hit = h;
    return true;
}

std::vector<Collider*> PhysicsWorld::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                                const glm::quat& orientation, LayerMask mask,
                                                QueryTriggers triggers, const GameObject* ignore) {
    if (inert)
        return {};
    // There is no cast direction here and so no CheckCast, which is why the centre is tested as
    // well.
    if (!IsFinite(center) || !IsFinite(halfExtents) || !IsFinite(orientation) ||
        glm::length(orientation) < 1e-6f) {
        Log::Warning("OverlapBox: non-finite box or zero rotation; nothing overlaps");
        return {};
    }
    scene->SyncForQuery();
    return PhysicsQueries(*scene).Overlap(center, halfExtents, orientation, {mask, triggers, ignore});
}

std::vector<PhysicsWorld::ContactInfo> PhysicsWorld::CurrentContacts() const {
    std::vector<ContactInfo> out;
    if (inert)
        return out;
    // Pairs last until a later step replaces them, so either side may have become empty; such a
    // pair is left out, and callers can use both pointers without a null test.
    for (const auto& [key, p] : scene->Tracker().Pairs())
        if (p.a && p.b)
            out.push_back({p.a.Get(), p.b.Get(), p.trigger});
    return out;
}

namespace {
std::string V(const glm::vec3& v) {
    char buf[96];
    // Bounded by the buffer: the largest floats take up to 44 characters each, so three of them
    // are cut to 95 characters instead of overrunning it.
    std::snprintf(buf, sizeof buf, "(%.3f, %.3f, %.3f)", double(v.x), double(v.y), double(v.z));
    return buf;
}
}  // namespace

std::string PhysicsWorld::DebugDump() const {
    if (inert)
        return "physics: inert (a second physics world for one World)\n";
    std::string out;
    out += "physics: " + std::to_string(BodyCount()) + " bodies, " + std::to_string(ColliderCount()) +
           " colliders, step " + std::to_string(stepCount) + ", gravity " + V(gravity) + "\n";
    for (const RigidBody* b : scene->Bodies()) {
        out += "body '" + b->GetGameObject().Path() + "' " + (b->IsKinematic() ? "kinematic" : "dynamic") +
               " mass " + std::to_string(b->Mass()) + " " + ToString(b->CollisionDetection()) + " at " +
               V(b->Position()) + " velocity " + V(b->Velocity()) + "\n";
    }
    for (const Collider* c : scene->Colliders()) {
        // Same condition as ColliderCount(), so the number in the first line matches the collider
        // lines below.
        if (!c->IsSimulated())
            continue;
        const RigidBody* b = c->AttachedRigidBody();
        int layer = PhysicsScene::LayerOf(*c);
        const std::string& lname = Layers::LayerToName(layer);
        // The first operand is made a std::string because two character pointers cannot be joined
        // with +. A layer without a name shows its number alone.
        out += std::string(c->IsTrigger() ? "trigger" : "collider") + " '" + c->GetGameObject().Path() +
               "' " + c->ShapeText() + " layer " + std::to_string(layer) +
               (lname.empty() ? "" : " " + lname) + " " +
               (b ? "on body '" + b->GetGameObject().Path() + "'" : std::string("static")) + " at " +
               V(c->GetTransform().Position()) + "\n";
    }
    for (const ContactInfo& ci : CurrentContacts())
        out += std::string(ci.trigger ? "overlap" : "contact") + " '" + ci.a->GetGameObject().Path() +
               "' - '" + ci.b->GetGameObject().Path() + "'\n";
    return out;
}

int PhysicsWorld::BodyCount() const {
    return inert ? 0 : int(scene->Bodies().size());
}

int PhysicsWorld::ColliderCount() const {
    if (inert)
        return 0;
    int n = 0;
    // The scene's list also holds registered colliders that are not simulated, so its size would
    // be too high.
    for (const Collider* c : scene->Colliders())
        n += c->IsSimulated() ? 1 : 0;
    return n;
}

}  // namespace qv
