#include "engine/physics/PhysicsQueries.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BodyLink.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Finite.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SteppedDynamicsWorld.h"

namespace qv {

namespace {

constexpr float kMaxQueryDistance = 1e6f;
constexpr float kMinBoxHalf = 0.005f;

struct Found {
    Collider* collider;
    float fraction;
    btVector3 normal;
    btVector3 point;
};

bool Nearer(const Found& a, const Found& b) {
    if (a.fraction != b.fraction)
        return a.fraction < b.fraction;
    return PhysicsScene::SerialOf(*a.collider) < PhysicsScene::SerialOf(*b.collider);
}

RaycastHit ToHit(const Found& f, float distance) {
    RaycastHit h;
    h.collider = f.collider;
    h.rigidbody = PhysicsScene::AttachedBody(*f.collider);
    h.point = ToGlm(f.point);
    h.normal = ToGlm(f.normal.fuzzyZero() ? btVector3(0, 0, 0) : f.normal.normalized());
    h.distance = distance;
    return h;
}

struct RayCollector final : btCollisionWorld::RayResultCallback {
    const PhysicsQueries::Filter& filter;
    btVector3 from, to;
    std::vector<Found> found;
    RayCollector(const PhysicsQueries::Filter& f, const btVector3& a, const btVector3& b)
        : filter(f), from(a), to(b) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.MayAccept(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = PhysicsScene::ColliderOf(r.m_collisionObject, child);
        if (!c || !filter.Accept(*c))
            return m_closestHitFraction;
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        found.push_back({c, float(r.m_hitFraction), n, from.lerp(to, r.m_hitFraction)});
        m_collisionObject = r.m_collisionObject;
        return m_closestHitFraction;  // keep the whole ray: every hit is collected
    }
};

struct SweepCollector final : btCollisionWorld::ConvexResultCallback {
    const PhysicsQueries::Filter& filter;
    bool has = false;
    Found best{nullptr, 1, btVector3(0, 0, 0), btVector3(0, 0, 0)};
    explicit SweepCollector(const PhysicsQueries::Filter& f) : filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.MayAccept(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = PhysicsScene::ColliderOf(r.m_hitCollisionObject, child);
        if (!c || !filter.Accept(*c))
            return m_closestHitFraction;
        if (r.m_hitFraction <= 0)
            return m_closestHitFraction;  // already overlapping at the start: not a hit of this sweep
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        Found f{c, float(r.m_hitFraction), n, r.m_hitPointLocal};
        if (!has || Nearer(f, best)) {
            best = f;
            has = true;
            m_closestHitFraction = r.m_hitFraction;
        }
        return m_closestHitFraction;
    }
};

struct OverlapCollector final : btCollisionWorld::ContactResultCallback {
    const PhysicsQueries::Filter& filter;
    const btCollisionObject* query;
    std::vector<Collider*> found;
    OverlapCollector(const PhysicsQueries::Filter& f, const btCollisionObject* q) : filter(f), query(q) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.MayAccept(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        if (cp.getDistance() > 0)
            return 0;
        const btCollisionObjectWrapper* other = w0->getCollisionObject() == query ? w1 : w0;
        Collider* c = PhysicsScene::ColliderOfShape(other->getCollisionShape());
        if (c && filter.Accept(*c) && std::find(found.begin(), found.end(), c) == found.end())
            found.push_back(c);
        return 0;
    }
};

}  // namespace

bool PhysicsQueries::Filter::Accept(const Collider& c) const {
    if (!c.IsSimulated())
        return false;
    if (!(mask & Layers::MaskOf(PhysicsScene::LayerOf(c))))
        return false;
    if (c.IsTrigger() && triggers != QueryTriggers::Collide)
        return false;
    if (ignore && c.GetTransform().IsChildOf(&ignore->GetTransform()))
        return false;
    return true;
}

bool PhysicsQueries::Filter::MayAccept(const btCollisionObject* object) const {
    if (!object)
        return false;
    if (Collider* c = PhysicsScene::ColliderOf(object, -1))
        return Accept(*c);
    if (RigidBody* b = PhysicsScene::BodyOf(object)) {
        for (Collider* part : PhysicsScene::SolidsOf(*b))
            if (Accept(*part))
                return true;
    }
    return false;
}

bool PhysicsQueries::CheckCast(const char* what, const glm::vec3& origin, glm::vec3& direction,
                               float& maxDistance) {
    if (!IsFinite(origin) || !IsFinite(direction) || std::isnan(maxDistance)) {
        Log::Warning(std::string(what) + ": non-finite origin, direction or distance; nothing is hit");
        return false;
    }
    float len = std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
    if (!(len > 1e-12f)) {
        Log::Warning(std::string(what) + ": zero direction; nothing is hit");
        return false;
    }
    direction /= len;
    if (maxDistance > kMaxQueryDistance)
        maxDistance = kMaxQueryDistance;
    return maxDistance > 0;
}

std::vector<RaycastHit> PhysicsQueries::Ray(const glm::vec3& origin, const glm::vec3& direction,
                                            float maxDistance, const Filter& filter, bool nearestOnly) {
    btVector3 from = ToBt(origin), to = ToBt(origin + direction * maxDistance);
    RayCollector cb(filter, from, to);
    scene.Dynamics().rayTest(from, to, cb);
    std::sort(cb.found.begin(), cb.found.end(), Nearer);
    std::vector<RaycastHit> out;
    for (const Found& f : cb.found) {
        bool seen = std::any_of(out.begin(), out.end(),
                                [&](const RaycastHit& h) { return h.collider == f.collider; });
        if (seen)
            continue;
        out.push_back(ToHit(f, f.fraction * maxDistance));
        if (nearestOnly)
            break;
    }
    return out;
}

bool PhysicsQueries::Box(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& orientation,
                         const glm::vec3& direction, float maxDistance, const Filter& filter,
                         RaycastHit& hit) {
    glm::vec3 half = glm::max(glm::abs(halfExtents), glm::vec3(kMinBoxHalf));
    btBoxShape box(ToBt(half));
    glm::quat q = glm::normalize(orientation);
    btTransform from = MakeBtTransform(center, q);
    btTransform to = MakeBtTransform(center + direction * maxDistance, q);
    SweepCollector cb(filter);
    scene.Dynamics().convexSweepTest(&box, from, to, cb, 0);
    if (!cb.has)
        return false;
    hit = ToHit(cb.best, cb.best.fraction * maxDistance);
    return true;
}

std::vector<Collider*> PhysicsQueries::Overlap(const glm::vec3& center, const glm::vec3& halfExtents,
                                               const glm::quat& orientation, const Filter& filter) {
    glm::vec3 half = glm::max(glm::abs(halfExtents), glm::vec3(kMinBoxHalf));
    btBoxShape box(ToBt(half));
    btCollisionObject probe;
    probe.setCollisionShape(&box);
    probe.setWorldTransform(MakeBtTransform(center, glm::normalize(orientation)));
    OverlapCollector cb(filter, &probe);
    scene.Dynamics().contactTest(&probe, cb);
    std::sort(cb.found.begin(), cb.found.end(), [](Collider* a, Collider* b) {
        return PhysicsScene::SerialOf(*a) < PhysicsScene::SerialOf(*b);
    });
    return cb.found;
}

}  // namespace qv
