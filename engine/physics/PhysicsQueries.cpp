/*
 * Answers ray casts, box sweeps and box overlaps in two stages. The broadphase first yields the
 * objects whose bounds meet those of the query, then ForEachPart breaks them into single colliders
 * that pass the filter. Box shapes are tested with the exact routines here, other shapes by Bullet
 * one at a time. Hits are compared as fractions of the query length, with the collider's serial
 * number deciding ties, so results do not depend on broadphase order. CheckCast has to run on a
 * cast's arguments before Ray or Box, which rely on a unit direction and a positive, finite
 * distance.
 */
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

// Keeps the end point, origin + direction * distance, computable when the caller asks for an
// infinite distance.
constexpr float kMaxQueryDistance = 1e6f;
// Gives a flat box some thickness: half extents (1, 0, 1) are tested as (1, 0.005, 1).
constexpr float kMinBoxHalf = 0.005f;

// One raw hit. `fraction` runs from 0 at the start of the query to 1 at its end, so hits from the
// exact tests and from Bullet can be sorted together.
struct Found {
    Collider* collider;
    float fraction;
    btVector3 normal;
    btVector3 point;
};

// Orders by fraction, then by serial number. The second key gives equally distant hits a fixed
// order from one run of the query to the next.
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
    // A zero normal cannot be normalised without dividing by zero, so it is passed on as zero.
    h.normal = ToGlm(f.normal.fuzzyZero() ? btVector3(0, 0, 0) : f.normal.normalized());
    h.distance = distance;
    return h;
}

// Bullet's convex casts lose precision against shapes much larger than the cast (a flat sweep
// box over a 400-unit ground piece misses it about one time in ten, and rays come out millimetres
// short). Boxes, which make up the tracks, are therefore tested exactly here; only other shapes go
// through Bullet's single-object casts.

// A box in the world: centre, axes (columns) and half extents.
struct Obb {
    btVector3 c;
    btMatrix3x3 r;
    btVector3 h;
};

Obb ObbOf(const btBoxShape& box, const btTransform& world) {
    // The extents with margin are the full size of the box; Bullet's inner dimensions are smaller
    // by the collision margin and would let queries hit late.
    return {world.getOrigin(), world.getBasis(), box.getHalfExtentsWithMargin()};
}

// The entry distance of a ray (unit direction) into a box; false when it misses within maxT or
// starts inside.
bool RayObb(const btVector3& o, const btVector3& d, btScalar maxT, const Obb& b, btScalar& t,
            btVector3& normal) {
    // The transpose of a rotation is its inverse, so this moves the ray into the box's own frame.
    // Lengths do not change, and t stays a world distance.
    btVector3 lo = b.r.transpose() * (o - b.c);
    btVector3 ld = b.r.transpose() * d;
    btScalar tEnter = -BT_LARGE_FLOAT, tExit = BT_LARGE_FLOAT;
    int axis = -1;
    btScalar sign = 0;
    for (int i = 0; i < 3; ++i) {
        // The ray runs parallel to this pair of faces. It either lies outside them and can never
        // enter, or they do not limit it; dividing by `ld[i]` would be meaningless.
        if (btFabs(ld[i]) < btScalar(1e-12)) {
            if (btFabs(lo[i]) > b.h[i])
                return false;
            continue;
        }
        // Distances at which the ray crosses the two planes of this axis. From x = -5 along +x
        // toward a box of half extent 1 at the origin: t1 = 4, t2 = 6, and the normal is -x. The
        // ray is inside the box between the largest entry and the smallest exit over the three
        // axes.
        btScalar t1 = (-b.h[i] - lo[i]) / ld[i];
        btScalar t2 = (b.h[i] - lo[i]) / ld[i];
        btScalar s = -1;  // entering through the face on the negative side
        if (t1 > t2) {
            std::swap(t1, t2);
            s = 1;
        }
        if (t1 > tEnter) {
            tEnter = t1;
            axis = i;
            sign = s;
        }
        tExit = std::min(tExit, t2);
        if (tEnter > tExit)
            return false;
    }
    // A start exactly on a face and heading inward has tEnter = 0 and counts as a hit at distance
    // 0, unlike SweepObb, which rejects 0.
    if (axis < 0 || tEnter < 0 || tEnter > maxT || tExit < 0)
        return false;  // inside from the start, behind, or too far
    t = tEnter;
    normal = b.r.getColumn(axis) * sign;
    return true;
}

// Separating-axis sweep of box `a` moving by `motion` against the resting box `b`: the fraction of
// the motion at first touch. False when they never touch during the motion or already overlap at
// its start.
bool SweepObb(const Obb& a, const btVector3& motion, const Obb& b, btScalar& fraction, btVector3& normal) {
    // Two convex boxes are apart exactly when some axis separates them, and 15 candidates are
    // enough: three face normals from each box and nine cross products of their edges.
    btVector3 axes[15];
    int n = 0;
    for (int i = 0; i < 3; ++i) {
        axes[n++] = a.r.getColumn(i);
        axes[n++] = b.r.getColumn(i);
    }
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            btVector3 x = a.r.getColumn(i).cross(b.r.getColumn(j));
            // Nearly parallel edges give a cross product close to zero, which has no usable
            // direction. The face normals already cover that case.
            if (x.length2() > btScalar(1e-10))
                axes[n++] = x.normalized();
        }
    btScalar tEnter = -BT_LARGE_FLOAT, tExit = BT_LARGE_FLOAT;
    btVector3 enterAxis(0, 0, 0);
    btVector3 between = b.c - a.c;
    for (int k = 0; k < n; ++k) {
        const btVector3& l = axes[k];
        // `ra` and `rb` become half the width of each box's shadow on the axis; the shadows meet
        // while the centres are no more than `ra + rb` apart along it.
        btScalar ra = 0, rb = 0;
        for (int i = 0; i < 3; ++i) {
            ra += a.h[i] * btFabs(l.dot(a.r.getColumn(i)));
            rb += b.h[i] * btFabs(l.dot(b.r.getColumn(i)));
        }
        btScalar dist = l.dot(between), reach = ra + rb, v = l.dot(motion);
        // The motion does not change the distance along this axis: a gap here lasts for the whole
        // sweep, and an overlap sets no limit on the times.
        if (btFabs(v) < btScalar(1e-12)) {
            if (btFabs(dist) > reach)
                return false;
            continue;
        }
        // Times at which the shadows start and stop overlapping, as fractions of the motion. With
        // dist 5, reach 2 and v 10, t1 = 0.3 and t2 = 0.7. The boxes touch once the last axis has
        // started overlapping, provided none has stopped by then.
        btScalar t1 = (dist - reach) / v, t2 = (dist + reach) / v;
        if (t1 > t2)
            std::swap(t1, t2);
        if (t1 > tEnter) {
            tEnter = t1;
            enterAxis = v > 0 ? -l : l;  // from b toward a
        }
        tExit = std::min(tExit, t2);
        if (tEnter > tExit)
            return false;
    }
    // Boxes that already touch or overlap give tEnter <= 0. So does a zero motion, where no axis
    // sets tEnter and it keeps its large negative start value.
    if (tEnter <= 0 || tEnter > 1)
        return false;
    fraction = tEnter;
    normal = enterAxis;
    return true;
}

// Overlap of two boxes at rest (touching counts): no separating axis among the 15 candidates.
bool OverlapObb(const Obb& a, const Obb& b) {
    btVector3 between = b.c - a.c;
    auto separated = [&](const btVector3& l) {
        btScalar ra = 0, rb = 0;
        for (int i = 0; i < 3; ++i) {
            ra += a.h[i] * btFabs(l.dot(a.r.getColumn(i)));
            rb += b.h[i] * btFabs(l.dot(b.r.getColumn(i)));
        }
        // Strictly greater, so shadows that just meet do not separate: two boxes of half extent 1
        // with centres 2 apart along x count as overlapping.
        return btFabs(l.dot(between)) > ra + rb;
    };
    for (int i = 0; i < 3; ++i)
        if (separated(a.r.getColumn(i)) || separated(b.r.getColumn(i)))
            return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            btVector3 x = a.r.getColumn(i).cross(b.r.getColumn(j));
            if (x.length2() > btScalar(1e-10) && separated(x.normalized()))
                return false;
        }
    return true;
}

struct SingleRay final : btCollisionWorld::ClosestRayResultCallback {
    using ClosestRayResultCallback::ClosestRayResultCallback;
};
struct SingleSweep final : btCollisionWorld::ClosestConvexResultCallback {
    using ClosestConvexResultCallback::ClosestConvexResultCallback;
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        // Returning the closest fraction unchanged drops this result without shortening the sweep,
        // and matches SweepObb, which rejects starting overlaps as well.
        if (r.m_hitFraction <= 0)
            return m_closestHitFraction;  // already overlapping at the start
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};
struct SingleContact final : btCollisionWorld::ContactResultCallback {
    bool touching = false;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        // Bullet also reports contact points for shapes that are close but still apart, with a
        // positive distance; these must not count as touching.
        touching = touching || cp.getDistance() <= 0;
        return 0;
    }
};

struct AabbCollector final : btBroadphaseAabbCallback {
    std::vector<const btCollisionObject*> objects;
    bool process(const btBroadphaseProxy* proxy) override {
        objects.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

// Calls fn(collider, shape, world transform) for every accepted collider of a Bullet object: the
// object's own collider, or each accepted part of a body's compound.
template <class Fn>
void ForEachPart(const btCollisionObject* o, const PhysicsQueries::Filter& filter, Fn fn) {
    if (!filter.MayAccept(o))
        return;
    // Index -1 asks for the object's own collider. MayAccept has already put that one through
    // Accept, so it needs no second check.
    if (Collider* c = PhysicsScene::ColliderOf(o, -1)) {
        fn(c, o->getCollisionShape(), o->getWorldTransform());
        return;
    }
    const auto* compound = static_cast<const btCompoundShape*>(o->getCollisionShape());
    // A compound gets this far when a single part is acceptable, so each child is judged again.
    // The child index is also the index by which ColliderOf finds the part's collider.
    for (int i = 0; i < compound->getNumChildShapes(); ++i) {
        Collider* c = PhysicsScene::ColliderOf(o, i);
        if (c && filter.Accept(*c))
            fn(c, compound->getChildShape(i), o->getWorldTransform() * compound->getChildTransform(i));
    }
}

std::vector<const btCollisionObject*> Candidates(SteppedDynamicsWorld& world, const btVector3& lo,
                                                 const btVector3& hi) {
    AabbCollector cb;
    world.getBroadphase()->aabbTest(lo, hi, cb);
    // The member is moved explicitly, because returning a member of a local object would otherwise
    // copy the vector.
    return std::move(cb.objects);
}

}  // namespace

bool PhysicsQueries::Filter::Accept(const Collider& c) const {
    if (!c.IsSimulated())
        return false;
    if (!(mask & Layers::MaskOf(PhysicsScene::LayerOf(c))))
        return false;
    if (c.IsTrigger() && triggers != QueryTriggers::Collide)
        return false;
    // Works through the transform hierarchy rather than by comparing objects, so ignoring one
    // object also leaves out colliders on its descendants.
    if (ignore && c.GetTransform().IsChildOf(&ignore->GetTransform()))
        return false;
    return true;
}

// A quick rejection of whole objects before their shapes are visited. True for a body means only
// that at least one of its solids passes, not that each does.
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
    // Only NaN is refused for the distance here; infinity is let through and cut to the limit
    // further down.
    if (!IsFinite(origin) || !IsFinite(direction) || std::isnan(maxDistance)) {
        Log::Warning(std::string(what) + ": non-finite origin, direction or distance; nothing is hit");
        return false;
    }
    float len = std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
    if (!(len > 1e-12f)) {
        Log::Warning(std::string(what) + ": zero direction; nothing is hit");
        return false;
    }
    // With a unit direction the ray parameter is a distance: direction (0, 0, 2) with maxDistance
    // 10 reaches 10 units, not 20. The caller's vector is changed in place.
    direction /= len;
    if (maxDistance > kMaxQueryDistance)
        maxDistance = kMaxQueryDistance;
    // A zero or negative distance fails without a warning.
    return maxDistance > 0;
}

// Needs the direction and distance as CheckCast leaves them: RayObb expects a unit vector, and `t`
// is divided by maxDistance.
std::vector<RaycastHit> PhysicsQueries::Ray(const glm::vec3& origin, const glm::vec3& direction,
                                            float maxDistance, const Filter& filter, bool nearestOnly) {
    btVector3 from = ToBt(origin), dir = ToBt(direction), to = ToBt(origin + direction * maxDistance);
    btVector3 lo = from, hi = from;
    lo.setMin(to);
    hi.setMax(to);
    std::vector<Found> found;
    for (const btCollisionObject* o : Candidates(scene.Dynamics(), lo, hi)) {
        ForEachPart(o, filter, [&](Collider* c, const btCollisionShape* shape, const btTransform& world) {
            if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
                btScalar t;
                btVector3 n;
                if (RayObb(from, dir, maxDistance, ObbOf(*static_cast<const btBoxShape*>(shape), world), t,
                           n))
                    found.push_back({c, float(t / maxDistance), n, from + dir * t});
                return;
            }
            // Bullet reports the hit as a fraction of the way from `from` to `to`, the same scale
            // as t / maxDistance: a box hit at 4 of 10 units is stored as 0.4.
            SingleRay cb(from, to);
            btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                            btTransform(btQuaternion::getIdentity(), to),
                                            const_cast<btCollisionObject*>(o), shape, world, cb);
            if (cb.hasHit())
                found.push_back({c, float(cb.m_closestHitFraction), cb.m_hitNormalWorld, cb.m_hitPointWorld});
        });
    }
    // Sorting has to come before the duplicate check below, which keeps the first entry of a
    // collider and so its nearest hit.
    std::sort(found.begin(), found.end(), Nearer);
    std::vector<RaycastHit> out;
    for (const Found& f : found) {
        bool seen = std::any_of(out.begin(), out.end(),
                                [&](const RaycastHit& h) { return h.collider == f.collider; });
        if (seen)
            continue;
        out.push_back(ToHit(f, f.fraction * maxDistance));
        // `nearestOnly` shortens just this last loop; the candidates have been tested and sorted
        // by then.
        if (nearestOnly)
            break;
    }
    return out;
}

// `hit` is written only on success. The direction and distance must have been through CheckCast.
bool PhysicsQueries::Box(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& orientation,
                         const glm::vec3& direction, float maxDistance, const Filter& filter,
                         RaycastHit& hit) {
    // Negative half extents are taken by their size, and thin sides are raised to the minimum.
    glm::vec3 half = glm::max(glm::abs(halfExtents), glm::vec3(kMinBoxHalf));
    btBoxShape box(ToBt(half));
    glm::quat q = glm::normalize(orientation);
    btTransform from = MakeBtTransform(center, q);
    btTransform to = MakeBtTransform(center + direction * maxDistance, q);
    btVector3 lo, hi, lo2, hi2;
    // The box does not turn during the sweep, so the bounds at its start and end, merged, contain
    // it at each moment between.
    box.getAabb(from, lo, hi);
    box.getAabb(to, lo2, hi2);
    lo.setMin(lo2);
    hi.setMax(hi2);
    Obb moving{from.getOrigin(), from.getBasis(), ToBt(half)};
    btVector3 motion = to.getOrigin() - from.getOrigin();
    bool has = false;
    // `best` starts without a collider, and Nearer reads the colliders' serials on a tie, so `has`
    // must be tested before the two are compared.
    Found best{nullptr, 1, btVector3(0, 0, 0), btVector3(0, 0, 0)};
    auto offer = [&](const Found& f) {
        if (!has || Nearer(f, best)) {
            best = f;
            has = true;
        }
    };
    for (const btCollisionObject* o : Candidates(scene.Dynamics(), lo, hi)) {
        ForEachPart(o, filter, [&](Collider* c, const btCollisionShape* shape, const btTransform& world) {
            if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
                btScalar f;
                btVector3 n;
                if (SweepObb(moving, motion, ObbOf(*static_cast<const btBoxShape*>(shape), world), f, n)) {
                    // A point of the touching face: the moving box's centre then, pushed to its surface.
                    btVector3 at = moving.c + motion * f;
                    // Half the moving box's width along the normal. With half extents of 1, its
                    // centre at x = 3 on touching and normal -x, the reported point lies at x = 4.
                    btScalar reach = 0;
                    for (int i = 0; i < 3; ++i)
                        reach += moving.h[i] * btFabs(n.dot(moving.r.getColumn(i)));
                    offer({c, float(f), n, at - n * reach});
                }
                return;
            }
            // Shapes that are neither boxes nor convex are passed over by box casts, although Ray
            // does test them.
            if (!shape->isConvex())
                return;
            SingleSweep cb(from.getOrigin(), to.getOrigin());
            btCollisionWorld::objectQuerySingle(&box, from, to, const_cast<btCollisionObject*>(o), shape,
                                                world, cb, 0);
            if (cb.hasHit())
                offer({c, float(cb.m_closestHitFraction), cb.m_hitNormalWorld, cb.m_hitPointWorld});
        });
    }
    if (!has)
        return false;
    hit = ToHit(best, best.fraction * maxDistance);
    return true;
}

std::vector<Collider*> PhysicsQueries::Overlap(const glm::vec3& center, const glm::vec3& halfExtents,
                                               const glm::quat& orientation, const Filter& filter) {
    glm::vec3 half = glm::max(glm::abs(halfExtents), glm::vec3(kMinBoxHalf));
    btBoxShape box(ToBt(half));
    btTransform pose = MakeBtTransform(center, glm::normalize(orientation));
    // The probe is never added to the world. It borrows `box`, which therefore has to live as long
    // as the probe does.
    btCollisionObject probe;
    probe.setCollisionShape(&box);
    probe.setWorldTransform(pose);
    btVector3 lo, hi;
    box.getAabb(pose, lo, hi);
    Obb probeBox{pose.getOrigin(), pose.getBasis(), ToBt(half)};
    std::vector<Collider*> out;
    for (const btCollisionObject* o : Candidates(scene.Dynamics(), lo, hi)) {
        ForEachPart(o, filter, [&](Collider* c, const btCollisionShape* shape, const btTransform& world) {
            bool touching = false;
            if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
                touching = OverlapObb(probeBox, ObbOf(*static_cast<const btBoxShape*>(shape), world));
            } else {
                // Bullet pairs whole objects; a stand-in object holds just this part.
                btCollisionObject part;
                part.setCollisionShape(const_cast<btCollisionShape*>(shape));
                part.setWorldTransform(world);
                SingleContact cb;
                scene.Dynamics().contactPairTest(&probe, &part, cb);
                touching = cb.touching;
            }
            // A collider is listed once, even if more than one of the visited parts belongs to it.
            if (touching && std::find(out.begin(), out.end(), c) == out.end())
                out.push_back(c);
        });
    }
    // Candidates arrive in whatever order the broadphase visits them; sorting by serial number
    // makes the result repeatable.
    std::sort(out.begin(), out.end(), [](Collider* a, Collider* b) {
        return PhysicsScene::SerialOf(*a) < PhysicsScene::SerialOf(*b);
    });
    return out;
}

}  // namespace qv
