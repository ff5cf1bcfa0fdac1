#pragma once
#include <cstdint>
#include <memory>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

class btCollisionShape;
class btCollisionObject;

namespace qv {

class PhysicsScene;
class RigidBody;

/// What the physics scene keeps for one registered collider. Internal to the physics layer.
struct ColliderLink {
    PhysicsScene* scene = nullptr;
    RigidBody* body = nullptr;                ///< attached body, null for a static collider
    std::unique_ptr<btCollisionShape> shape;  ///< user pointer: the Collider
    std::unique_ptr<btCollisionObject>
        object;             ///< own object (static or trigger); null for a body's solid part
    bool inBullet = false;  ///< `object` is in the Bullet world
    bool limbo = false;     ///< registered but not placed (its object is going away)
    int childIndex = -1;    ///< index in the body's compound (solid parts)
    // The values last pushed, compared before each step to find what moved.
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    int layer = 0;
    /// Transform::WorldStamp() of the collider's object when position/rotation/scale were last
    /// compared (0: never): an unchanged stamp lets a static collider skip the comparison.
    std::uint64_t worldStamp = 0;
    glm::vec3 relPosition{0.0f};  ///< the collider's object relative to its body's object
    glm::quat relRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool warnedNonFinite = false;
    std::uint64_t order = 0;  ///< registration order: the scene's collider list is sorted by it
};

}  // namespace qv
