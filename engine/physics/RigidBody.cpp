/*
 * Keeps a rigid body's settings, velocity and moves usable both inside and outside a physics
 * scene. Setters check their input, store it and let SettingsChanged tell the scene, which is
 * reached through link. While link->body exists the velocities live in that Bullet body; otherwise
 * they wait in keptVelocity and keptAngularVelocity. Moves are queued in link, or go straight to
 * the Transform when there is no link. OnEnable asks the scene to add the body; OnDisable and the
 * destructor ask it to remove it.
 */
#include "engine/physics/RigidBody.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BodyLink.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Finite.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/PhysicsSerial.h"

namespace qv {

namespace {
std::string Vec(const glm::vec3& v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}
}  // namespace

// The serial is drawn at construction, not on enabling, so switching the component off and on does
// not change its place in the creation order.
RigidBody::RigidBody() : serial(NextPhysicsSerial()) {}

// Removal runs in the destructor body because link and the other members are destroyed only after
// it. The definition needs the complete BodyLink type, since unique_ptr deletes it here.
RigidBody::~RigidBody() {
    if (link && link->scene)
        link->scene->RemoveBody(*this);
}

void RigidBody::DescribeFields(FieldTableBuilder<RigidBody>& b) {
    b.Name("RigidBody")
        .Field("mass", &RigidBody::mass)
        .Field("drag", &RigidBody::drag)
        .Field("angularDrag", &RigidBody::angularDrag)
        .Field("useGravity", &RigidBody::useGravity)
        .Field("isKinematic", &RigidBody::isKinematic)
        .Field("collisionDetection", &RigidBody::collisionDetection)
        .Field("freezePositionX", &RigidBody::freezePositionX)
        .Field("freezePositionY", &RigidBody::freezePositionY)
        .Field("freezePositionZ", &RigidBody::freezePositionZ)
        .Field("freezeRotationX", &RigidBody::freezeRotationX)
        .Field("freezeRotationY", &RigidBody::freezeRotationY)
        .Field("freezeRotationZ", &RigidBody::freezeRotationZ);
}

void RigidBody::OnEnable() {
    if (PhysicsScene* scene = PhysicsScene::Of(GetGameObject().GetWorld()))
        scene->AddBody(*this);
}

void RigidBody::OnDisable() {
    if (link && link->scene)
        link->scene->RemoveBody(*this);
}

void RigidBody::SettingsChanged() {
    if (link && link->scene)
        link->scene->BodyChanged(*this);
}

void RigidBody::SetMass(float kg) {
    // The negated comparison also catches NaN, which compares false with every number, and
    // IsFinite stops infinity. A refused value leaves the old mass in place and the scene untold.
    if (!(kg > 0) || !IsFinite(kg)) {
        Log::Warning("RigidBody '" + GetGameObject().Path() + "': mass " + std::to_string(kg) + " refused");
        return;
    }
    mass = kg;
    SettingsChanged();
}

void RigidBody::SetDrag(float value) {
    if (!(value >= 0) || !IsFinite(value)) {
        Log::Warning("RigidBody '" + GetGameObject().Path() + "': drag " + std::to_string(value) +
                     " refused");
        return;
    }
    drag = value;
    SettingsChanged();
}

void RigidBody::SetAngularDrag(float value) {
    if (!(value >= 0) || !IsFinite(value)) {
        Log::Warning("RigidBody '" + GetGameObject().Path() + "': angular drag " + std::to_string(value) +
                     " refused");
        return;
    }
    angularDrag = value;
    SettingsChanged();
}

void RigidBody::SetUseGravity(bool value) {
    if (useGravity == value)
        return;
    useGravity = value;
    SettingsChanged();
}

void RigidBody::SetKinematic(bool value) {
    if (isKinematic == value)
        return;
    isKinematic = value;
    // Without a link no scene hears of the switch, so the velocities kept for a later entry are
    // cleared here. Otherwise a body made dynamic outside a world could enter it with its old
    // speed.
    if (!link) {
        keptVelocity = glm::vec3(0.0f);
        keptAngularVelocity = glm::vec3(0.0f);
    }
    SettingsChanged();
}

void RigidBody::SetCollisionDetection(CollisionDetectionMode mode) {
    // An enum class variable can hold a cast number that matches no enumerator, so the known modes
    // are tested by name.
    if (mode != CollisionDetectionMode::Discrete && mode != CollisionDetectionMode::Continuous) {
        Log::Warning("RigidBody '" + GetGameObject().Path() + "': unknown collision detection mode refused");
        return;
    }
    collisionDetection = mode;
    SettingsChanged();
}

void RigidBody::SetFreezePosition(bool x, bool y, bool z) {
    freezePositionX = x;
    freezePositionY = y;
    freezePositionZ = z;
    SettingsChanged();
}

void RigidBody::SetFreezeRotation(bool x, bool y, bool z) {
    freezeRotationX = x;
    freezeRotationY = y;
    freezeRotationZ = z;
    SettingsChanged();
}

glm::vec3 RigidBody::Velocity() const {
    return link && link->body ? ToGlm(link->body->getLinearVelocity()) : keptVelocity;
}

glm::vec3 RigidBody::AngularVelocity() const {
    return link && link->body ? ToGlm(link->body->getAngularVelocity()) : keptAngularVelocity;
}

bool RigidBody::SetVelocity(const glm::vec3& value) {
    if (!IsFinite(value)) {
        Log::Error("RigidBody '" + GetGameObject().Path() + "': non-finite velocity " + Vec(value) +
                   " refused");
        return false;
    }
    // Comes after the finite check, so a non-finite value is logged even for a kinematic body.
    if (isKinematic)
        return false;
    // Each flag becomes a factor of 0 or 1: with only Z frozen, (3, 4, 5) turns into (3, 4, 0).
    // Bullet's setLinearVelocity does not mask frozen axes itself.
    glm::vec3 v = value * glm::vec3(!freezePositionX, !freezePositionY, !freezePositionZ);
    if (link && link->body)
        link->body->setLinearVelocity(ToBt(v));
    else
        keptVelocity = v;
    return true;
}

bool RigidBody::SetAngularVelocity(const glm::vec3& value) {
    if (!IsFinite(value)) {
        Log::Error("RigidBody '" + GetGameObject().Path() + "': non-finite angular velocity " + Vec(value) +
                   " refused");
        return false;
    }
    if (isKinematic)
        return false;
    glm::vec3 w = value * glm::vec3(!freezeRotationX, !freezeRotationY, !freezeRotationZ);
    if (link && link->body)
        link->body->setAngularVelocity(ToBt(w));
    else
        keptAngularVelocity = w;
    return true;
}

bool RigidBody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (!IsFinite(force)) {
        Log::Error("RigidBody '" + GetGameObject().Path() + "': non-finite force " + Vec(force) + " refused");
        return false;
    }
    // Forces are not kept for later as velocities are: without a Bullet body the call has no
    // effect.
    if (isKinematic || !link || !link->body)
        return false;
    btRigidBody& r = *link->body;
    btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            r.applyCentralForce(f);
            return true;
        case ForceMode::Acceleration:
            // Bullet divides a force by the mass, so multiplying first cancels it: an acceleration
            // of 3 on a 2 kg body is applied as a force of 6.
            r.applyCentralForce(f * btScalar(mass));
            return true;
        case ForceMode::Impulse:
            r.applyCentralImpulse(f);
            return true;
        case ForceMode::VelocityChange:
            // The applyCentral calls multiply by the linear factor themselves; setLinearVelocity
            // does not, so the change is masked by hand to leave frozen axes alone.
            r.setLinearVelocity(r.getLinearVelocity() + f * r.getLinearFactor());
            return true;
    }
    Log::Error("RigidBody '" + GetGameObject().Path() + "': unknown force mode " + std::to_string(int(mode)) +
               " refused");
    return false;
}

bool RigidBody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    if (!IsFinite(torque)) {
        Log::Error("RigidBody '" + GetGameObject().Path() + "': non-finite torque " + Vec(torque) +
                   " refused");
        return false;
    }
    if (isKinematic || !link || !link->body)
        return false;
    btRigidBody& r = *link->body;
    btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            r.applyTorque(t);
            return true;
        case ForceMode::Acceleration: {
            // torque = I·a in the body's frame
            const btMatrix3x3& basis = r.getWorldTransform().getBasis();
            // The transpose of a rotation matrix is its inverse, so this turns the world vector
            // into body axes, where the inertia is diagonal and a product per axis is enough. With
            // inertia (1, 2, 4), a local acceleration of (0, 3, 0) needs the torque (0, 6, 0),
            // which the basis then turns back to world axes.
            btVector3 local = basis.transpose() * t;
            btVector3 inertia = r.getLocalInertia();
            r.applyTorque(basis * (local * inertia));
            return true;
        }
        case ForceMode::Impulse:
            r.applyTorqueImpulse(t);
            return true;
        case ForceMode::VelocityChange:
            r.setAngularVelocity(r.getAngularVelocity() + t * r.getAngularFactor());
            return true;
    }
    Log::Error("RigidBody '" + GetGameObject().Path() + "': unknown force mode " + std::to_string(int(mode)) +
               " refused");
    return false;
}

bool RigidBody::MovePosition(const glm::vec3& position) {
    if (!IsFinite(position)) {
        Log::Error("RigidBody '" + GetGameObject().Path() + "': non-finite MovePosition " + Vec(position) +
                   " refused");
        return false;
    }
    if (!link) {
        GetTransform().SetPosition(position);
        return true;
    }
    // Targets do not add up: a second call before the queued move is used replaces the first.
    link->movePosition = position;
    link->hasMovePosition = true;
    return true;
}

bool RigidBody::MoveRotation(const glm::quat& rotation) {
    // A quaternion of almost no length names no rotation, so it is refused before the
    // normalisation below. Any other length is accepted and scaled to 1.
    if (!IsFinite(rotation) || glm::length(rotation) < 1e-6f) {
        Log::Error("RigidBody '" + GetGameObject().Path() + "': non-finite or zero MoveRotation refused");
        return false;
    }
    glm::quat q = glm::normalize(rotation);
    if (!link) {
        GetTransform().SetRotation(q);
        return true;
    }
    if (!link->hasMovePosition) {
        // Keep the position where the Transform says, so that the move only turns the body.
        link->movePosition = GetTransform().Position();
        link->hasMovePosition = true;
    }
    link->moveRotation = q;
    link->hasMoveRotation = true;
    return true;
}

glm::vec3 RigidBody::Position() const {
    return link ? link->curPosition : GetTransform().Position();
}

glm::quat RigidBody::Rotation() const {
    return link ? link->curRotation : GetTransform().Rotation();
}

glm::vec3 RigidBody::InterpolatedPosition(float alpha) const {
    if (!link)
        return GetTransform().Position();
    // An alpha outside 0..1 is clamped, not extrapolated, and a non-finite one counts as 1, the
    // latest pose. Between x = 2 and x = 6, alpha 0.25 gives 3.
    float a = std::clamp(IsFinite(alpha) ? alpha : 1.0f, 0.0f, 1.0f);
    return link->prevPosition + (link->curPosition - link->prevPosition) * a;
}

glm::quat RigidBody::InterpolatedRotation(float alpha) const {
    if (!link)
        return GetTransform().Rotation();
    float a = std::clamp(IsFinite(alpha) ? alpha : 1.0f, 0.0f, 1.0f);
    return glm::slerp(link->prevRotation, link->curRotation, a);
}

bool RigidBody::IsSimulated() const {
    return link && link->inBullet;
}

std::vector<Collider*> RigidBody::AttachedColliders() const {
    std::vector<Collider*> out;
    if (!link)
        return out;
    // Works on a copy, so the caller may change the result freely. Appending the triggers breaks
    // the creation order, hence the sort: solids 5 and 9 with trigger 7 come out as 5, 7, 9.
    out = link->solids;
    out.insert(out.end(), link->triggers.begin(), link->triggers.end());
    std::sort(out.begin(), out.end(), [](Collider* x, Collider* y) {
        return PhysicsScene::SerialOf(*x) < PhysicsScene::SerialOf(*y);
    });
    return out;
}

}  // namespace qv
