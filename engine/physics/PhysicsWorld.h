#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Event.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RaycastHit.h"

namespace qv {

class World;
class GameObject;
class Collider;
class RigidBody;
class CharacterJoint;
class PhysicsScene;

/// The physics of one qv::World, on Bullet (single precision). Make it right after the World and
/// let it die before the World (declare it after the World). Constructing it plugs Step into
/// World::GetHooks().physicsStep and takes in every collider, body and joint already active; later
/// ones register themselves when they become active and enabled.
///
/// Each fixed step (World runs exactly one per 0.02 s tick on its own integer clock):
///  1. moved Transforms are pushed: kinematic bodies (as moves), dynamic bodies (as teleports),
///     static colliders, colliders moved relative to their body, changed layers;
///  2. Bullet steps once by exactly the fixed delta (never its own accumulator);
///  3. dynamic bodies write their poses into their Transforms; trigger volumes follow their bodies;
///  4. overlaps are detected at the new poses, diffed with the previous step's and dispatched:
///     every enter, then every stay, then every exit; within each, pairs in the order of the
///     colliders' creation. See docs/physics.md for who receives them.
/// Main thread only. Nothing throws; bad input is logged and refused.
class PhysicsWorld {
  public:
    /// Makes the physics for `world` (one per World: a second one for the same World is refused with
    /// an error and stays inert). Gravity starts at (0, −9.81, 0).
    explicit PhysicsWorld(World& world);
    /// Takes every collider and body out (no callbacks) and unplugs the step hook.
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The physics of `world`, or null.
    static PhysicsWorld* Of(const World& world);
    /// The physics of the active World (World::Active()), or null.
    static PhysicsWorld* Active();
    /// The World this physics belongs to.
    World& GetWorld() const { return world; }

    /// One physics step of `dt` seconds (the World's hook calls it; tests may call it directly).
    /// A `dt` that is not finite or not > 0 is refused with a warning.
    void Step(float dt);
    /// Replaces the Bullet world by a fresh one and adds everything again, in creation order, with
    /// its current poses and velocities. A used world does not replay like a fresh one; call this at
    /// the start of every race whose result must repeat for the same inputs. Current pairs stay (no
    /// callbacks are caused).
    void Rebuild();
    /// Pushes every moved Transform into the physics world now. Step does it itself; queries push
    /// bodies themselves but re-read static colliders only at their first call in a frame or step,
    /// so call this after moving a static collider when a query in the same frame must see it.
    void SyncTransforms();

    /// World gravity in units/s² for bodies with UseGravity.
    glm::vec3 Gravity() const { return gravity; }
    /// Sets the gravity; non-finite values are refused with a warning.
    void SetGravity(const glm::vec3& value);

    /// The nearest collider on the ray from `origin` along `direction` (normalized here; a zero or
    /// non-finite direction or origin, or a NaN distance, gives false with a warning; an infinite
    /// distance is cut to 1e6) within `maxDistance`, on a layer in `mask`. Trigger volumes only with
    /// QueryTriggers::Collide. Colliders on `ignore` or its descendants are passed through (give the caster's
    /// root to skip its own colliders). A ray starting inside a collider does not hit that collider. Writes
    /// `hit` when given and true.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, LayerMask mask,
                 RaycastHit* hit = nullptr, QueryTriggers triggers = QueryTriggers::Ignore,
                 const GameObject* ignore = nullptr);
    /// Every collider on the ray (same rules), one hit per collider, nearest first (equal distances in
    /// creation order).
    std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                       LayerMask mask, QueryTriggers triggers = QueryTriggers::Ignore,
                                       const GameObject* ignore = nullptr);
    /// Sweeps a box (centre, half extents, orientation) along `direction` for `maxDistance` and
    /// reports the nearest collider it would touch (same rules as Raycast). Half extents below 0.005
    /// are swept as 0.005 (a flat box is allowed). Colliders the box already overlaps at the start
    /// are not reported. `hit.distance` is how far the box travels until it touches.
    bool BoxCast(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& orientation,
                 const glm::vec3& direction, float maxDistance, LayerMask mask, RaycastHit* hit = nullptr,
                 QueryTriggers triggers = QueryTriggers::Ignore, const GameObject* ignore = nullptr);
    /// Every collider on a layer in `mask` that overlaps the box (same trigger and ignore rules),
    /// in creation order.
    std::vector<Collider*> OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                      const glm::quat& orientation, LayerMask mask,
                                      QueryTriggers triggers = QueryTriggers::Ignore,
                                      const GameObject* ignore = nullptr);

    /// A pair of colliders that touched at the last step.
    struct ContactInfo {
        Collider* a = nullptr;  ///< the one created first
        Collider* b = nullptr;
        bool trigger = false;  ///< a trigger pair (else a solid contact)
    };
    /// The pairs that touched at the last step, in dispatch order.
    std::vector<ContactInfo> CurrentContacts() const;
    /// A text dump for the developer overlay: every collider (path, shape, layer, trigger, body and
    /// its state, world position), then the current trigger pairs and contacts. One item a line.
    std::string DebugDump() const;

    /// Number of simulated rigid bodies.
    int BodyCount() const;
    /// Number of simulated colliders.
    int ColliderCount() const;
    /// Steps run since construction.
    std::int64_t StepCount() const { return stepCount; }
    /// Raised at the end of every step, after all its trigger and collision callbacks were
    /// dispatched: for decisions that must see every callback of one step before acting (which of
    /// two racers crossed a line first). Handlers run on the main thread inside the fixed step;
    /// they may move transforms (seen by the next step) but must not call Step.
    Event<> StepDispatched;

  private:
    World& world;
    std::unique_ptr<PhysicsScene> scene;
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    std::int64_t stepCount = 0;
    bool inert = false;
    friend class PhysicsScene;
};

}  // namespace qv
