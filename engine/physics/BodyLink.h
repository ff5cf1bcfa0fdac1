#pragma once
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

class btRigidBody;
class btCompoundShape;

namespace qv {

class Collider;
class PhysicsScene;

/// What the physics scene keeps for one registered rigid body. Internal to the physics layer.
struct BodyLink {
    PhysicsScene* scene = nullptr;
    std::unique_ptr<btRigidBody> body;          ///< user pointer: the RigidBody
    std::unique_ptr<btCompoundShape> compound;  ///< the solid parts, in `solids` order
    std::vector<Collider*> solids;              ///< creation order
    std::vector<Collider*> triggers;            ///< creation order; they follow the body
    bool inBullet = false;
    bool wasKinematic = false;
    // The Transform pose last pushed or pulled (compared before each step to find teleports).
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    // The last two physics states, for rendering.
    glm::vec3 prevPosition{0.0f}, curPosition{0.0f};
    glm::quat prevRotation{1.0f, 0.0f, 0.0f, 0.0f}, curRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool hasMovePosition = false, hasMoveRotation = false;
    glm::vec3 movePosition{0.0f};
    glm::quat moveRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 comOffset{0.0f};  ///< centre of mass in the object's rotated frame (world scale)
    int group = 0, mask = 0;
    float dampingStep = 0;  ///< the step length the Bullet damping was computed for
    bool warnedNonFinite = false;
    bool movedByMove = false;  ///< a kinematic MovePosition: the Transform follows after the step
};

}  // namespace qv
