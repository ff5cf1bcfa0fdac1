#pragma once
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RaycastHit.h"

namespace qv {

class Collider;
class GameObject;

/// Queries on the active World's physics (PhysicsWorld::Active()), for gameplay code that does not
/// hold the PhysicsWorld. Each is exactly the PhysicsWorld method of the same name; without an
/// active physics world they report nothing (false / empty), with a warning once per run.
class Physics {
  public:
    /// See PhysicsWorld::Raycast.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                        LayerMask mask, RaycastHit* hit = nullptr,
                        QueryTriggers triggers = QueryTriggers::Ignore, const GameObject* ignore = nullptr);
    /// See PhysicsWorld::RaycastAll.
    static std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                              float maxDistance, LayerMask mask,
                                              QueryTriggers triggers = QueryTriggers::Ignore,
                                              const GameObject* ignore = nullptr);
    /// See PhysicsWorld::BoxCast.
    static bool BoxCast(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& orientation,
                        const glm::vec3& direction, float maxDistance, LayerMask mask,
                        RaycastHit* hit = nullptr, QueryTriggers triggers = QueryTriggers::Ignore,
                        const GameObject* ignore = nullptr);
    /// See PhysicsWorld::OverlapBox.
    static std::vector<Collider*> OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                             const glm::quat& orientation, LayerMask mask,
                                             QueryTriggers triggers = QueryTriggers::Ignore,
                                             const GameObject* ignore = nullptr);
};

}  // namespace qv
