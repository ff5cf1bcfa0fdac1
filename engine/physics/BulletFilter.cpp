/*
 * Decides which objects and shapes may collide and what friction each new contact gets. Object
 * pairs pass the group and mask test and then the body rules, while parts inside compounds are
 * tested again by their own layers. Contacts that get through have their friction set from the two
 * colliders. The class holds no state: everything is looked up through PhysicsScene from the
 * Bullet pointers.
 */
#include "engine/physics/BulletFilter.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>

#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/RigidBody.h"

namespace qv {

bool BulletFilter::MayPair(const btCollisionObject* a, const btCollisionObject* b) {
    RigidBody* ba = PhysicsScene::BodyOf(a);
    RigidBody* bb = PhysicsScene::BodyOf(b);
    if (!ba && !bb)
        return false;  // two static colliders never report anything
    if (ba && ba == bb)
        return false;  // the parts and triggers of one body
    bool triggerA = PhysicsScene::IsTriggerObject(a), triggerB = PhysicsScene::IsTriggerObject(b);
    // Triggers are exempt, so a kinematic body's trigger still pairs with a static collider
    // although neither is dynamic.
    if (!triggerA && !triggerB && !PhysicsScene::IsDynamic(ba) && !PhysicsScene::IsDynamic(bb))
        return false;
    return true;
}

bool BulletFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    // Both directions must agree; one side's mask refusing the other's group is enough to drop the
    // pair.
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
        return false;
    const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    if (!a || !b)
        return true;  // query objects carry their own rules
    return MayPair(a, b);
}

// The broadphase judges whole objects, but the colliders in one compound can sit on different
// layers, so each part is checked here. A shape with no collider behind it is let through.
bool BulletFilter::ChildPair(const btCollisionShape* a, const btCollisionShape* b) {
    const Collider* ca = PhysicsScene::ColliderOfShape(a);
    const Collider* cb = PhysicsScene::ColliderOfShape(b);
    if (!ca || !cb)
        return true;
    return Layers::GetCollision(PhysicsScene::LayerOf(*ca), PhysicsScene::LayerOf(*cb));
}

bool BulletFilter::ContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                                const btCollisionObjectWrapper* w1, int, int) {
    const Collider* c0 = PhysicsScene::ColliderOfShape(w0->getCollisionShape());
    const Collider* c1 = PhysicsScene::ColliderOfShape(w1->getCollisionShape());
    // A compound's parts share one collision object, so friction comes from the part's collider
    // and the object's value is only the fallback. Two colliders at 0.6 give 0.36.
    float f0 = c0 ? c0->Friction() : float(w0->getCollisionObject()->getFriction());
    float f1 = c1 ? c1->Friction() : float(w1->getCollisionObject()->getFriction());
    cp.m_combinedFriction = f0 * f1;
    cp.m_combinedRestitution = 0;
    return true;
}

// Bullet calls the contact hook only for pairs where at least one object carries the
// CF_CUSTOM_MATERIAL_CALLBACK flag.
void BulletFilter::InstallGlobalCallbacks() {
    gCompoundChildShapePairCallback = &BulletFilter::ChildPair;
    gContactAddedCallback = &BulletFilter::ContactAdded;
}

}  // namespace qv
