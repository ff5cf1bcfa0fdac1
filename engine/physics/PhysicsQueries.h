#pragma once
// Ray casts, box sweeps and overlap tests on a PhysicsScene, with the layer, trigger and ignore rules
// of PhysicsWorld. Internal to the physics layer.
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RaycastHit.h"

class btCollisionObject;

namespace qv {

class Collider;
class GameObject;
class PhysicsScene;

class PhysicsQueries {
  public:
    /// What a query accepts.
    struct Filter {
        LayerMask mask = Layers::AllLayers;
        QueryTriggers triggers = QueryTriggers::Ignore;
        const GameObject* ignore = nullptr;
        /// The collider is simulated, on a layer of the mask, a trigger only when asked, not ignored.
        bool Accept(const Collider& c) const;
        /// Some part of the object may be accepted (children of compounds are judged one by one).
        bool MayAccept(const btCollisionObject* object) const;
    };

    explicit PhysicsQueries(PhysicsScene& scene) : scene(scene) {}

    /// Every accepted hit on the ray, nearest first, one per collider (ties in creation order).
    std::vector<RaycastHit> Ray(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                const Filter& filter, bool nearestOnly);
    /// The nearest accepted hit of the swept box.
    bool Box(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& orientation,
             const glm::vec3& direction, float maxDistance, const Filter& filter, RaycastHit& hit);
    /// Every accepted collider overlapping the box, in creation order.
    std::vector<Collider*> Overlap(const glm::vec3& center, const glm::vec3& halfExtents,
                                   const glm::quat& orientation, const Filter& filter);

    /// Checks a query's vectors: false (with a warning naming `what`) for non-finite values, a zero
    /// direction or a distance that is NaN or not > 0. An infinite distance is cut to 1e6.
    static bool CheckCast(const char* what, const glm::vec3& origin, glm::vec3& direction,
                          float& maxDistance);

  private:
    PhysicsScene& scene;
};

}  // namespace qv
