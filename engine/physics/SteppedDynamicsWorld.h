#pragma once
// Bullet's discrete dynamics world with two changes. The physics layer detects overlaps itself right
// after each step (so that callbacks see the poses the step produced), and when nothing was moved
// from outside since then, the next step's own detection would repeat exactly that work, so it is
// skipped. And continuous detection also covers bodies made of several colliders: Bullet's own
// motion clamping only runs for a body whose shape is one convex shape, never for a compound.
// Internal to the physics layer.
#include <btBulletDynamicsCommon.h>

namespace qv {

class SteppedDynamicsWorld final : public btDiscreteDynamicsWorld {
  public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    /// Detects overlaps at the current poses now.
    void DetectNow() {
        btDiscreteDynamicsWorld::performDiscreteCollisionDetection();
        fresh = true;
    }
    /// Something moved, was added or removed: the next step must detect again.
    void Invalidate() { fresh = false; }
    /// True for the speculative manifolds that continuous detection makes for one step; they are
    /// not contacts.
    bool IsPredictive(const btPersistentManifold* m) const {
        for (int i = 0; i < m_predictiveManifolds.size(); ++i)
            if (m_predictiveManifolds[i] == m)
                return true;
        return false;
    }
    void performDiscreteCollisionDetection() override {
        if (fresh) {
            fresh = false;
            return;
        }
        btDiscreteDynamicsWorld::performDiscreteCollisionDetection();
    }

    // Bullet's kinematic-state pass looks at every collision object at every step, the thousands
    // of static colliders of a level too; only rigid bodies can be kinematic (and a kinematic one
    // counts as static to Bullet's own lists), so the bodies are tracked here.
    void addRigidBody(btRigidBody* body) override {
        btDiscreteDynamicsWorld::addRigidBody(body);
        Track(body);
    }
    void addRigidBody(btRigidBody* body, int group, int mask) override {
        btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
        Track(body);
    }
    void removeRigidBody(btRigidBody* body) override {
        btDiscreteDynamicsWorld::removeRigidBody(body);
        allBodies.remove(body);
    }
    void saveKinematicState(btScalar timeStep) override {
        for (int i = 0; i < allBodies.size(); ++i) {
            btRigidBody* body = allBodies[i];
            if (body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
                body->saveKinematicState(timeStep);
        }
    }

  protected:
    /// Bullet's integration with the swept-sphere clamp for every body with a motion threshold.
    void integrateTransforms(btScalar timeStep) override;

  private:
    void Track(btRigidBody* body) {
        if (body->getBroadphaseHandle() && allBodies.findLinearSearch(body) == allBodies.size())
            allBodies.push_back(body);
    }
    bool fresh = false;
    btAlignedObjectArray<btRigidBody*> allBodies;
};

}  // namespace qv
