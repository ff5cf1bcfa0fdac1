/*
 * Connects a collider component to the physics scene: enabling registers it, disabling removes it,
 * and setting changes are forwarded while it is registered. All scene-side state sits in link,
 * which is null outside a world, so every access tests it first. The bounds and body queries read
 * that state rather than working it out again.
 */
#include "engine/physics/Collider.h"

#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <btBulletCollisionCommon.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/ColliderLink.h"
#include "engine/physics/Finite.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/PhysicsSerial.h"

namespace qv {

Collider::Collider() : serial(NextPhysicsSerial()) {}

Collider::~Collider() {
    // Normally OnDisable took it out already; this covers a collider freed while still listed.
    if (link && link->scene)
        link->scene->RemoveCollider(*this, false);
}

void Collider::OnEnable() {
    if (PhysicsScene* scene = PhysicsScene::Of(GetGameObject().GetWorld()))
        scene->AddCollider(*this);
}

void Collider::OnDisable() {
    if (link && link->scene)
        link->scene->RemoveCollider(*this, true);
}

void Collider::ShapeChanged() {
    if (link && link->scene)
        link->scene->ColliderChanged(*this);
}

void Collider::SetCenter(const glm::vec3& value) {
    if (!IsFinite(value)) {
        Log::Warning("Collider '" + GetGameObject().Path() + "': non-finite center refused");
        return;
    }
    center = value;
    ShapeChanged();
}

void Collider::SetTrigger(bool value) {
    if (isTrigger == value)
        return;
    // Fetched before the removal, since link does not outlast the collider's stay in the scene.
    PhysicsScene* scene = link ? link->scene : nullptr;
    // Removal comes before the flag changes so that the scene takes the collider out as the kind
    // it was registered as.
    if (scene)
        scene->RemoveCollider(*this, true);
    isTrigger = value;
    // The exit callbacks sent by the removal can disable or destroy this collider, so its state is
    // checked again before it goes back in.
    if (scene && IsActiveAndEnabled() && !IsDestroying())
        scene->AddCollider(*this);
}

void Collider::SetFriction(float value) {
    if (!(value >= 0) || !IsFinite(value)) {
        Log::Warning("Collider '" + GetGameObject().Path() + "': friction " + std::to_string(value) +
                     " refused");
        return;
    }
    friction = value;
    // Only static and trigger colliders own an object. A body's solid part needs no push, because
    // BulletFilter::ContactAdded reads Friction() from the collider for each new contact point.
    if (link && link->object)
        link->object->setFriction(value);
}

RigidBody* Collider::AttachedRigidBody() const {
    return link ? link->body : nullptr;
}

bool Collider::IsSimulated() const {
    // In limbo the collider is registered but not placed, so it does not count as simulated.
    return link && !link->limbo;
}

bool Collider::WorldBounds(glm::vec3& min, glm::vec3& max) const {
    if (!link || link->limbo || !link->shape)
        return false;
    btVector3 lo, hi;
    if (link->object) {
        link->shape->getAabb(link->object->getWorldTransform(), lo, hi);
    } else if (link->body) {
        // A solid part: its shape placed at the part's pose in the world.
        glm::vec3 p = GetTransform().Position();
        glm::quat q = GetTransform().Rotation();
        // The centre is scaled first and then rotated. An unrotated object at (5, 0, 0) with scale
        // (1, 2, 1) and center (0, 1, 0) puts the shape at (5, 2, 0).
        link->shape->getAabb(MakeBtTransform(p + q * (center * link->scale), q), lo, hi);
    } else {
        return false;
    }
    min = ToGlm(lo);
    max = ToGlm(hi);
    return true;
}

}  // namespace qv
