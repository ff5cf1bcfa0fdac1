#pragma once
#include <glm/vec3.hpp>

namespace qv {

class Collider;
class RigidBody;

/// One hit of a ray cast or box sweep. `collider` (never null in a reported hit) and `rigidbody` are
/// valid until the end of the frame (a destroyed collider goes then); keep a Ref to hold on longer.
struct RaycastHit {
    Collider* collider = nullptr;    ///< the collider hit
    RigidBody* rigidbody = nullptr;  ///< its rigid body, or null for a static collider
    glm::vec3 point{0.0f};           ///< world point of impact (for a sweep: on the hit collider)
    glm::vec3 normal{0.0f};          ///< unit surface normal at the point, facing the caster
    float distance = 0;              ///< along the cast direction from the origin (or box centre)
};

}  // namespace qv
