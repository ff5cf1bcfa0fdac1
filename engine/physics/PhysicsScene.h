#pragma once
// The Bullet side of a PhysicsWorld: the Bullet objects, the registered components, the transform
// sync and the step. Internal to the physics layer (gameplay code uses PhysicsWorld).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/TransformJournal.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsTypes.h"

class btCollisionObject;
class btCollisionShape;
class btRigidBody;
class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;

namespace qv {

class World;
class GameObject;
class PhysicsWorld;
class Collider;
class RigidBody;
class CharacterJoint;
class SteppedDynamicsWorld;
class BulletFilter;

class PhysicsScene {
  public:
    PhysicsScene(PhysicsWorld& owner, World& world, const glm::vec3& gravity);
    ~PhysicsScene();
    PhysicsScene(const PhysicsScene&) = delete;
    PhysicsScene& operator=(const PhysicsScene&) = delete;

    /// The scene of `world`, or null.
    static PhysicsScene* Of(const World& world);
    PhysicsWorld& Owner() const { return owner; }

    /// Takes in every body, collider and joint already active in the world (construction).
    void AdoptExisting();
    /// Takes everything out without callbacks (destruction).
    void DetachAll();

    // Registration; every call is idempotent.
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c, bool notify);
    void ColliderChanged(Collider& c);
    void AddBody(RigidBody& b);
    void RemoveBody(RigidBody& b);
    void BodyChanged(RigidBody& b);
    void AddJoint(CharacterJoint& j);
    void RemoveJoint(CharacterJoint& j);
    void JointChanged(CharacterJoint& j);

    void Step(float dt);
    void Rebuild();
    /// Pushes moved Transforms (statics too unless `statics` is false).
    void Sync(bool statics = true);
    /// The sync a query makes: bodies always, statics at the first query of a frame or step.
    void SyncForQuery();
    /// The solid parts of a body (creation order); empty while it is outside a world.
    static const std::vector<Collider*>& SolidsOf(const RigidBody& b);
    void SetGravity(const glm::vec3& g);

    SteppedDynamicsWorld& Dynamics() { return *dynamics; }
    const std::vector<Collider*>& Colliders() const { return colliders; }
    const std::vector<RigidBody*>& Bodies() const { return bodies; }
    ContactTracker& Tracker() { return tracker; }
    const ContactTracker& Tracker() const { return tracker; }
    float LastStep() const { return lastDt; }

    // Lookups shared by the queries, the tracker and the Bullet callbacks.
    /// The collider behind a Bullet object and, for a body's compound, its child `childIndex`.
    static Collider* ColliderOf(const btCollisionObject* object, int childIndex);
    /// The collider a shape was made for (its user pointer), or null.
    static Collider* ColliderOfShape(const btCollisionShape* shape);
    /// The rigid body behind a Bullet object: the body itself or the body a trigger follows.
    static RigidBody* BodyOf(const btCollisionObject* object);
    static std::uint64_t SerialOf(const Collider& c);
    static RigidBody* AttachedBody(const Collider& c);
    static int LayerOf(const Collider& c);
    static bool IsTriggerObject(const btCollisionObject* object);
    static bool IsDynamic(const RigidBody* b);
    /// World velocity of a body (0 for null).
    static glm::vec3 VelocityOf(const RigidBody* b);

  private:
    void CreateBulletWorld();
    void DestroyBulletWorld();
    RigidBody* FindBodyFor(Collider& c, const RigidBody* excluding) const;
    void PlaceCollider(Collider& c);    // attach to its body or make it static, add to Bullet
    void UnplaceCollider(Collider& c);  // take it out of Bullet and off its body
    void MakeOwnObject(Collider& c);
    void AddOwnObject(Collider& c);
    void RemoveOwnObject(Collider& c);
    void RebuildShape(Collider& c);
    void CreateBulletBody(RigidBody& b);
    void RebuildBody(RigidBody& b);  // compound, mass, flags; re-added to Bullet
    void AddBulletBody(RigidBody& b);
    void RemoveBulletBody(RigidBody& b);
    void ApplyBodySettings(RigidBody& b);
    void UpdateDamping(RigidBody& b, float dt);
    void ConnectJoint(CharacterJoint& j);
    void DisconnectJoint(CharacterJoint& j);
    void DisconnectJointsOf(RigidBody& b);
    void ConnectPendingJoints();
    void MoveFollowingTriggers(RigidBody& b);
    void CollectContacts();
    bool SyncBody(RigidBody& b);
    bool SyncStatic(Collider& c);
    void CollectStatics(Transform& changed);
    void PullBody(RigidBody& b);
    void RefreshFilters();
    void ComputeFilter(RigidBody& b, int& group, int& mask) const;

    PhysicsWorld& owner;
    World& world;
    glm::vec3 gravity;
    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btBroadphaseInterface> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<BulletFilter> filter;
    std::unique_ptr<SteppedDynamicsWorld> dynamics;
    std::vector<Collider*> colliders;  // registered, in ColliderLink::order
    std::uint64_t nextColliderOrder = 0;
    // Which transforms were set since the last sync of the statics: a level's thousands of static
    // colliders are not visited at every step, only those under a transform that changed.
    TransformJournal::Reader journalReader;
    std::vector<Collider*> staticScratch;
    std::vector<RigidBody*> bodies;
    std::vector<CharacterJoint*> joints;
    ContactTracker tracker;
    std::uint64_t layerGeneration = 0;
    float lastDt = 0.02f;
    std::int64_t staticsFrame = -1, staticsStep = -1;
    bool stepping = false;
    RigidBody* building = nullptr;  // AddBody in progress: one compound rebuild at the end
};

}  // namespace qv
