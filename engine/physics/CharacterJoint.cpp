/*
 * Registers the joint with its world's PhysicsScene while enabled and tells the scene whenever a
 * setting changes. The component only stores settings; the scene, a friend class, makes the Bullet
 * constraint and keeps it in link. Each setter stores its value before calling Changed, so the
 * scene sees the new settings.
 */
#include "engine/physics/CharacterJoint.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Finite.h"
#include "engine/physics/JointLink.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/PhysicsSerial.h"
#include "engine/physics/RigidBody.h"

namespace qv {

CharacterJoint::CharacterJoint() : serial(NextPhysicsSerial()) {}

// Covers a joint freed while still registered. Defined in this file because JointLink is
// incomplete in the header and unique_ptr needs the full type to delete it.
CharacterJoint::~CharacterJoint() {
    if (link && link->scene)
        link->scene->RemoveJoint(*this);
}

void CharacterJoint::DescribeFields(FieldTableBuilder<CharacterJoint>& b) {
    b.Name("CharacterJoint")
        .Field("connectedBody", &CharacterJoint::connectedBody)
        .Field("anchor", &CharacterJoint::anchor)
        .Field("connectedAnchor", &CharacterJoint::connectedAnchor)
        .Field("autoConfigureConnectedAnchor", &CharacterJoint::autoConfigureConnectedAnchor);
}

void CharacterJoint::OnEnable() {
    if (PhysicsScene* scene = PhysicsScene::Of(GetGameObject().GetWorld()))
        scene->AddJoint(*this);
}

void CharacterJoint::OnDisable() {
    if (link && link->scene)
        link->scene->RemoveJoint(*this);
}

// Does nothing while the joint is unregistered; the stored fields are then picked up when OnEnable
// adds it.
void CharacterJoint::Changed() {
    if (link && link->scene)
        link->scene->JointChanged(*this);
}

void CharacterJoint::SetConnectedBody(RigidBody* body) {
    // Objects are compared rather than bodies, so any RigidBody on this joint's own object is
    // refused.
    if (body && &body->GetGameObject() == &GetGameObject()) {
        Log::Warning("CharacterJoint '" + GetGameObject().Path() +
                     "': cannot connect to its own body; refused");
        return;
    }
    connectedBody = Ref<RigidBody>(body);
    Changed();
}

void CharacterJoint::SetAnchor(const glm::vec3& value) {
    if (!IsFinite(value)) {
        Log::Warning("CharacterJoint '" + GetGameObject().Path() + "': non-finite anchor refused");
        return;
    }
    anchor = value;
    Changed();
}

void CharacterJoint::SetConnectedAnchor(const glm::vec3& value) {
    if (!IsFinite(value)) {
        Log::Warning("CharacterJoint '" + GetGameObject().Path() + "': non-finite connected anchor refused");
        return;
    }
    connectedAnchor = value;
    // Left on, the automatic configuration would replace the value just set when the joint is made
    // again.
    autoConfigureConnectedAnchor = false;
    Changed();
}

void CharacterJoint::SetAutoConfigureConnectedAnchor(bool value) {
    autoConfigureConnectedAnchor = value;
    Changed();
}

bool CharacterJoint::IsConnected() const {
    // A link alone only means the joint is registered; the constraint may be absent, for example
    // while a body is not simulated.
    return link && link->constraint;
}

}  // namespace qv
