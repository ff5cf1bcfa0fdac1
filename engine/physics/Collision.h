#pragma once
#include <vector>

#include <glm/vec3.hpp>

namespace qv {

class Collider;
class GameObject;
class RigidBody;

/// One point of a solid contact, in world space.
struct ContactPoint {
    glm::vec3 point{0.0f};   ///< on the surface of the receiving collider
    glm::vec3 normal{0.0f};  ///< unit, pointing from the other collider toward the receiving one
    float separation = 0;    ///< <= 0: penetration depth as a negative distance
};

/// What Component::OnCollisionEnter / OnCollisionExit receive. Seen from the receiving side: `collider`
/// is the other one. The pointers are valid during the callback only (keep a Ref to keep track of
/// one); they are never null on enter. On exit `contacts` is empty and the velocities are those of
/// the moment the contact ended.
struct Collision {
    Collider* collider = nullptr;      ///< the other collider
    Collider* thisCollider = nullptr;  ///< the receiving side's collider of this pair
    GameObject* gameObject = nullptr;  ///< the other collider's object
    RigidBody* rigidbody = nullptr;    ///< the rigid body the other collider belongs to, or null (static)
    std::vector<ContactPoint> contacts;
    glm::vec3 relativeVelocity{0.0f};  ///< the other side's velocity minus the receiving side's
};

}  // namespace qv
