/*
 * Hands the physics component types to the component registry in a single call and passes its
 * result back; a new physics component has to join this list.
 */
#include "engine/physics/PhysicsComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace qv {

bool PhysicsComponents::Register() {
    return ComponentRegistry::RegisterAll<RigidBody, BoxCollider, CapsuleCollider, SphereCollider,
                                          CharacterJoint>();
}

}  // namespace qv
