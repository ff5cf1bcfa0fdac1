/*
 * Moves the active dynamic bodies to their predicted poses and stops fast ones at the first solid
 * in their way. For a body whose motion exceeds its threshold, integrateTransforms sweeps a sphere
 * along the path, and SweptSphereCallback decides which hits count. A hit shortens the time the
 * body is advanced by, not its velocity, so the contact solver still has that velocity to work
 * with.
 */
#include "engine/physics/SteppedDynamicsWorld.h"

namespace qv {

namespace {

// The first solid the body's swept sphere would hit on its way, under the same pair rules as the
// broadphase. Hits the sphere already touches at the start are left to the contact solver (it has
// them as contacts this step); clamping there would freeze the body in place.
struct SweptSphereCallback final : btCollisionWorld::ClosestConvexResultCallback {
    btCollisionObject* me;
    btOverlappingPairCache* pairCache;
    btDispatcher* dispatcher;
    SweptSphereCallback(btCollisionObject* me, const btVector3& from, const btVector3& to,
                        btOverlappingPairCache* pairCache, btDispatcher* dispatcher)
        : ClosestConvexResultCallback(from, to), me(me), pairCache(pairCache), dispatcher(dispatcher) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (proxy->m_clientObject == me || !ClosestConvexResultCallback::needsCollision(proxy))
            return false;
        // Group and mask bits alone are not the whole rule: the pair cache may carry a filter
        // callback, and this call asks it too.
        if (!pairCache->needsBroadphaseCollision(proxy, me->getBroadphaseHandle()))
            return false;
        auto* other = static_cast<btCollisionObject*>(proxy->m_clientObject);
        return dispatcher->needsCollision(me, other) && dispatcher->needsResponse(me, other);
    }
    // Returning 1 without calling the base class ignores a hit: the closest fraction stays as it
    // was, so a farther surface can still stop the body.
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        if (r.m_hitCollisionObject == me || !r.m_hitCollisionObject->hasContactResponse())
            return 1;
        if (r.m_hitFraction <= btScalar(0))
            return 1;
        btVector3 motion = m_convexToWorld - m_convexFromWorld;
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // A fall along (0, -1, 0) onto a floor with normal (0, 1, 0) gives -1 and counts; sliding
        // parallel to it gives 0 and does not.
        if (n.dot(motion) >= 0)
            return 1;  // moving away from that surface
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

}  // namespace

void SteppedDynamicsWorld::integrateTransforms(btScalar timeStep) {
    btTransform predicted;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        body->setHitFraction(1);
        if (!body->isActive() || body->isStaticOrKinematicObject())
            continue;
        body->predictIntegratedTransform(timeStep, predicted);
        btScalar motion2 = (predicted.getOrigin() - body->getWorldTransform().getOrigin()).length2();
        // Both sides are squared lengths: a threshold of 0.5 is 0.25 here, so a motion of 0.6
        // (0.36) is swept. Zero turns the sweep off.
        btScalar threshold2 = body->getCcdSquareMotionThreshold();
        if (getDispatchInfo().m_useContinuous && threshold2 != 0 && threshold2 < motion2 &&
            body->getBroadphaseProxy()) {
            SweptSphereCallback cb(body, body->getWorldTransform().getOrigin(), predicted.getOrigin(),
                                   getBroadphase()->getOverlappingPairCache(), getDispatcher());
            cb.m_collisionFilterGroup = body->getBroadphaseProxy()->m_collisionFilterGroup;
            cb.m_collisionFilterMask = body->getBroadphaseProxy()->m_collisionFilterMask;
            btSphereShape sphere(body->getCcdSweptSphereRadius());
            btTransform target = predicted;
            // Keeps the rotation fixed so that the sweep is a pure translation; turning makes no
            // difference to a sphere.
            target.setBasis(body->getWorldTransform().getBasis());
            convexSweepTest(&sphere, body->getWorldTransform(), target, cb);
            if (cb.hasHit() && cb.m_closestHitFraction < 1) {
                body->setHitFraction(cb.m_closestHitFraction);
                // Predicts again from the current pose with less time: a step of 0.02 s hit at
                // fraction 0.25 advances the body by 0.005 s, which shortens its turn as well.
                body->predictIntegratedTransform(timeStep * body->getHitFraction(), predicted);
                body->setHitFraction(0);
            }
        }
        body->proceedToTransform(predicted);
    }
}

}  // namespace qv
