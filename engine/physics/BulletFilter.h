#pragma once
// The pair rules of the physics layer, in the three places Bullet asks for them: the broadphase
// (which objects may pair at all), compound children (which parts of a body may touch) and new
// contact points (friction per collider). Internal to the physics layer.
#include <btBulletDynamicsCommon.h>

namespace qv {

class BulletFilter final : public btOverlapFilterCallback {
  public:
    /// Layers, and: never two parts of one body; never two objects without a body; never two solids
    /// of which neither is dynamic (static and kinematic solids do not touch each other).
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;

    /// Installs the process-wide Bullet callbacks (compound child filter, contact friction). They only
    /// read the shapes' user pointers, so every physics world shares them.
    static void InstallGlobalCallbacks();
    /// True when the two objects may pair (the rules of needBroadphaseCollision).
    static bool MayPair(const btCollisionObject* a, const btCollisionObject* b);

  private:
    static bool ChildPair(const btCollisionShape* a, const btCollisionShape* b);
    static bool ContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int part0, int index0,
                             const btCollisionObjectWrapper* w1, int part1, int index1);
};

}  // namespace qv
