/*
 * Forwards static query calls to whichever physics world is active at the moment of the call. The
 * world is looked up afresh each time through Current() and never stored here, so a change of
 * active world takes effect with the next query. The functions add no checks of their own to the
 * arguments.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace qv {

namespace {
// May return null, so callers test the result. `warned` is shared by the four queries and is not
// reset when a world appears, which keeps per-frame queries from flooding the log.
PhysicsWorld* Current() {
    PhysicsWorld* p = PhysicsWorld::Active();
    static bool warned = false;
    if (!p && !warned) {
        Log::Warning("Physics query without a physics world: nothing is hit");
        warned = true;
    }
    return p;
}
}  // namespace

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, LayerMask mask,
                      RaycastHit* hit, QueryTriggers triggers, const GameObject* ignore) {
    PhysicsWorld* p = Current();
    // && stops before the call when there is no world; `*hit` then keeps whatever the caller had
    // in it.
    return p && p->Raycast(origin, direction, maxDistance, mask, hit, triggers, ignore);
}

std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                            float maxDistance, LayerMask mask, QueryTriggers triggers,
                                            const GameObject* ignore) {
    PhysicsWorld* p = Current();
    return p ? p->RaycastAll(origin, direction, maxDistance, mask, triggers, ignore)
             : std::vector<RaycastHit>{};
}

bool Physics::BoxCast(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& orientation,
                      const glm::vec3& direction, float maxDistance, LayerMask mask, RaycastHit* hit,
                      QueryTriggers triggers, const GameObject* ignore) {
    PhysicsWorld* p = Current();
    return p &&
           p->BoxCast(center, halfExtents, orientation, direction, maxDistance, mask, hit, triggers, ignore);
}

std::vector<Collider*> Physics::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                           const glm::quat& orientation, LayerMask mask,
                                           QueryTriggers triggers, const GameObject* ignore) {
    PhysicsWorld* p = Current();
    return p ? p->OverlapBox(center, halfExtents, orientation, mask, triggers, ignore)
             : std::vector<Collider*>{};
}

}  // namespace qv
