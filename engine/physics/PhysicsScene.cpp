/*
 * Mirrors a World's rigid bodies, colliders and joints into a Bullet world and carries poses and
 * contacts back. A registered component gets a link record holding its Bullet objects and the
 * values last pushed to them, so that a sync can tell what was changed from outside. Solid
 * colliders under a body become children of its compound shape; triggers and colliders without a
 * body own a collision object. A step runs in a fixed order: push changes, advance Bullet, write
 * poses back, detect and collect contacts, then deliver callbacks. Changes of shape, layer or mass
 * take the object out of Bullet, alter it and add it again.
 */
#include "engine/physics/PhysicsScene.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BodyLink.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/BulletFilter.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderLink.h"
#include "engine/physics/Finite.h"
#include "engine/physics/JointLink.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SteppedDynamicsWorld.h"

namespace qv {

namespace {

// The tag decides how the untyped user pointer is cast back, so it must be set together with that
// pointer. Swapping the two would cast a body to a collider.
constexpr int kColliderTag = 1;  // btCollisionObject user index: user pointer is a Collider
constexpr int kBodyTag = 2;      // user pointer is a RigidBody

// A function-local static exists from its first use on, so a scene made during static
// initialization would still find the list constructed. The constructor adds an entry and the
// destructor takes it out.
std::vector<std::pair<const World*, PhysicsScene*>>& Registry() {
    static std::vector<std::pair<const World*, PhysicsScene*>> registry;
    return registry;
}

// Bit-exact comparison: a Transform that nobody touched reads back the very same floats.
bool Same(float a, float b) {
    // Unlike ==, this treats a NaN as equal to a NaN with the same bits, and 0.0 as different from
    // -0.0.
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}
bool Same(const glm::vec3& a, const glm::vec3& b) {
    return Same(a.x, b.x) && Same(a.y, b.y) && Same(a.z, b.z);
}
bool Same(const glm::quat& a, const glm::quat& b) {
    return Same(a.x, b.x) && Same(a.y, b.y) && Same(a.z, b.z) && Same(a.w, b.w);
}

// Inserts before the first item with a larger serial, which keeps a sorted list sorted: 7 put into
// 2, 5, 9 lands before 9. The order of a body's solids becomes the child order of its compound, so
// it must not depend on when a collider was switched on.
template <class T>
void InsertBySerial(std::vector<T*>& list, T* item, std::uint64_t (*serialOf)(const T&)) {
    auto it = std::find_if(list.begin(), list.end(), [&](T* x) { return serialOf(*x) > serialOf(*item); });
    list.insert(it, item);
}

template <class T>
void Erase(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

std::uint64_t ColliderSerial(const Collider& c) {
    return PhysicsScene::SerialOf(c);
}

// Shapes are built from positive sizes, while the centre offset is worked out with the signed
// scale. An object scaled (-2, 1, 1) with its centre at (1, 0, 0) gets a shape 2 times as wide,
// set at -2 on x.
glm::vec3 Abs(const glm::vec3& v) {
    return glm::vec3(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z));
}

}  // namespace

// ---- lookups ---------------------------------------------------------------------------------

PhysicsScene* PhysicsScene::Of(const World& world) {
    for (auto& [w, s] : Registry())
        if (w == &world)
            return s;
    return nullptr;
}

Collider* PhysicsScene::ColliderOfShape(const btCollisionShape* shape) {
    return shape ? static_cast<Collider*>(shape->getUserPointer()) : nullptr;
}

// Maps a Bullet object back to the collider behind it. An own object leads straight to its
// collider and ignores the index; a body needs the child index of the part that was hit, and an
// index outside the compound, such as -1, gives null.
Collider* PhysicsScene::ColliderOf(const btCollisionObject* object, int childIndex) {
    if (!object)
        return nullptr;
    if (object->getUserIndex() == kColliderTag)
        return static_cast<Collider*>(object->getUserPointer());
    if (object->getUserIndex() == kBodyTag) {
        // The cast holds because a body with this tag is given nothing but compound shapes, in
        // CreateBulletBody and RebuildBody.
        const auto* compound = static_cast<const btCompoundShape*>(object->getCollisionShape());
        if (childIndex < 0 || childIndex >= compound->getNumChildShapes())
            return nullptr;
        return ColliderOfShape(compound->getChildShape(childIndex));
    }
    return nullptr;
}

// A trigger that follows a body reports that body too, through its link, although it is a separate
// Bullet object. A static collider gives null.
RigidBody* PhysicsScene::BodyOf(const btCollisionObject* object) {
    if (!object)
        return nullptr;
    if (object->getUserIndex() == kBodyTag)
        return static_cast<RigidBody*>(object->getUserPointer());
    if (object->getUserIndex() == kColliderTag) {
        const auto* c = static_cast<const Collider*>(object->getUserPointer());
        return c && c->link ? c->link->body : nullptr;
    }
    return nullptr;
}

const std::vector<Collider*>& PhysicsScene::SolidsOf(const RigidBody& b) {
    // One shared empty list lets the function return a reference even for a body outside the
    // world.
    static const std::vector<Collider*> none;
    return b.link ? b.link->solids : none;
}

std::uint64_t PhysicsScene::SerialOf(const Collider& c) {
    return c.serial;
}
RigidBody* PhysicsScene::AttachedBody(const Collider& c) {
    return c.link ? c.link->body : nullptr;
}
// For a registered collider this is the layer Bullet was last told, which may lag behind the
// object's layer until the next sync. Outside the world the object's layer is read directly.
int PhysicsScene::LayerOf(const Collider& c) {
    return c.link ? c.link->layer : c.GetGameObject().Layer();
}
bool PhysicsScene::IsTriggerObject(const btCollisionObject* object) {
    return object && object->getUserIndex() == kColliderTag &&
           static_cast<const Collider*>(object->getUserPointer())->IsTrigger();
}
bool PhysicsScene::IsDynamic(const RigidBody* b) {
    return b && !b->isKinematic;
}
glm::vec3 PhysicsScene::VelocityOf(const RigidBody* b) {
    return b ? b->Velocity() : glm::vec3(0.0f);
}

// ---- construction ------------------------------------------------------------------------------

PhysicsScene::PhysicsScene(PhysicsWorld& owner, World& world, const glm::vec3& gravity)
    : owner(owner), world(world), gravity(gravity) {
    Registry().emplace_back(&world, this);
    BulletFilter::InstallGlobalCallbacks();
    CreateBulletWorld();
    layerGeneration = Layers::Generation();
    world.Journal().Attach(journalReader);
}

// Everything must leave the Bullet world before it is destroyed, since the removal calls go
// through it.
PhysicsScene::~PhysicsScene() {
    DetachAll();
    DestroyBulletWorld();
    auto& r = Registry();
    r.erase(std::remove_if(r.begin(), r.end(), [this](auto& e) { return e.second == this; }), r.end());
}

void PhysicsScene::CreateBulletWorld() {
    // Bullet's default pools hold 4096 contact manifolds and 4096 pair algorithms (about 4 MB made
    // up front); a race has a few dozen pairs at a time. Past the pool Bullet takes each one from
    // the heap, so a crowded test scene still works, a little slower.
    btDefaultCollisionConstructionInfo construction;
    // The pools are allocated when the configuration is built, so the sizes have to be set on the
    // construction info first.
    construction.m_defaultMaxPersistentManifoldPoolSize = 512;
    construction.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    configuration = std::make_unique<btDefaultCollisionConfiguration>(construction);
    dispatcher = std::make_unique<btCollisionDispatcher>(configuration.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    filter = std::make_unique<BulletFilter>();
    // The dynamics world keeps plain pointers to the four parts passed in here, so they are made
    // before it and must outlive it.
    dynamics = std::make_unique<SteppedDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                      configuration.get());
    dynamics->setGravity(ToBt(gravity));
    // Static colliders sleep; the scene updates their bounds itself when they move.
    dynamics->setForceUpdateAllAabbs(false);
    dynamics->getPairCache()->setOverlapFilterCallback(filter.get());
}

// The reverse of the order of creation: the dynamics world goes first because it still uses the
// others while it is torn down, and the dispatcher goes before the configuration whose pools it
// draws on.
void PhysicsScene::DestroyBulletWorld() {
    dynamics.reset();
    solver.reset();
    broadphase.reset();
    dispatcher.reset();
    configuration.reset();
    filter.reset();
}

// Registers what was already live in the world. Bodies come first so that the colliders find them
// at once instead of being placed as static and claimed afterwards; joints come last because they
// need both bodies in Bullet. Sorting by serial makes the result independent of the order the
// search returns.
void PhysicsScene::AdoptExisting() {
    auto bySerial = [](auto* x, auto* y) { return x->serial < y->serial; };
    auto live = [](Component* c) { return c->IsActiveAndEnabled() && !c->IsDestroying(); };
    auto bs = world.FindObjectsOfType<RigidBody>();
    std::sort(bs.begin(), bs.end(), bySerial);
    for (RigidBody* b : bs)
        if (live(b))
            AddBody(*b);
    auto cs = world.FindObjectsOfType<Collider>();
    std::sort(cs.begin(), cs.end(), bySerial);
    for (Collider* c : cs)
        if (live(c))
            AddCollider(*c);
    auto js = world.FindObjectsOfType<CharacterJoint>();
    std::sort(js.begin(), js.end(), bySerial);
    for (CharacterJoint* j : js)
        if (live(j))
            AddJoint(*j);
}

// Releases everything without sending callbacks. Constraints go before the bodies they refer to,
// and the compounds before the collider shapes they point at. Velocities are read while the Bullet
// bodies still exist, and AddBody gives them back if the body is registered again.
void PhysicsScene::DetachAll() {
    for (CharacterJoint* j : joints) {
        DisconnectJoint(*j);
        j->link.reset();
    }
    joints.clear();
    for (RigidBody* b : bodies) {
        b->keptVelocity = b->Velocity();
        b->keptAngularVelocity = b->AngularVelocity();
        RemoveBulletBody(*b);
        b->link->body.reset();
        b->link->compound.reset();
    }
    for (Collider* c : colliders) {
        RemoveOwnObject(*c);
        c->link->object.reset();
        c->link->shape.reset();
        c->link.reset();
    }
    for (RigidBody* b : bodies)
        b->link.reset();
    colliders.clear();
    bodies.clear();
    tracker.Clear();
}

// ---- colliders ---------------------------------------------------------------------------------

RigidBody* PhysicsScene::FindBodyFor(Collider& c, const RigidBody* excluding) const {
    // Starts at the collider's own object and walks up, so the nearest body wins. A body counts
    // only while it has a link, which is why RemoveBody clears the link before it places the
    // orphaned colliders again.
    for (const GameObject* o = &c.GetGameObject(); o; o = o->Parent())
        for (const auto& comp : o->Components())
            if (auto* rb = dynamic_cast<RigidBody*>(comp.get()); rb && rb->link && rb != excluding)
                return rb;
    return nullptr;
}

void PhysicsScene::AddCollider(Collider& c) {
    if (c.link)
        return;
    c.link = std::make_unique<ColliderLink>();
    c.link->scene = this;
    // The counter only grows and the list is appended to, so the list stays sorted by this number.
    // Sync relies on it being unique to drop duplicates.
    c.link->order = ++nextColliderOrder;
    colliders.push_back(&c);
    PlaceCollider(c);
}

// Takes a fresh copy of the pose, scale and layer, builds the shape and decides where the collider
// lives: part of a body's compound, trigger following a body, or static. The link must exist and
// hold no object, so callers that move a collider unplace it first.
void PhysicsScene::PlaceCollider(Collider& c) {
    ColliderLink& L = *c.link;
    Transform& t = c.GetTransform();
    L.position = t.Position();
    L.rotation = t.Rotation();
    L.scale = t.LossyScale();
    L.layer = c.GetGameObject().Layer();
    L.limbo = false;
    if (!IsFinite(L.position) || !IsFinite(L.rotation) || !IsFinite(L.scale)) {
        Log::Error("Collider '" + c.GetGameObject().Path() +
                   "': non-finite transform; kept out of the physics");
        // In limbo the collider stays registered but has no shape or object, and the sync, change
        // and contact code skip it.
        L.limbo = true;
        return;
    }
    L.shape = c.MakeShape(Abs(L.scale));
    L.shape->setUserPointer(&c);
    RigidBody* b = FindBodyFor(c, nullptr);
    L.body = b;
    if (b) {
        const Transform& bt = b->GetTransform();
        glm::quat inv = glm::inverse(bt.Rotation());
        if (&bt == &t) {
            // On the body's own object the offset is exactly zero. Computing it would leave
            // rounding noise in the rotation, and SyncBody does not compare such parts at all.
            L.relPosition = glm::vec3(0.0f);
            L.relRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        } else {
            L.relPosition = inv * (L.position - bt.Position());
            L.relRotation = glm::normalize(inv * L.rotation);
        }
        if (c.isTrigger) {
            // The order matters: the trigger must be in the body's list for MoveFollowingTriggers
            // to reach it, and it must have its pose before it enters Bullet, or it would be added
            // with bounds at the origin.
            MakeOwnObject(c);
            InsertBySerial(b->link->triggers, &c, &ColliderSerial);
            MoveFollowingTriggers(*b);
            AddOwnObject(c);
        } else {
            InsertBySerial(b->link->solids, &c, &ColliderSerial);
            RebuildBody(*b);
        }
    } else {
        MakeOwnObject(c);
        AddOwnObject(c);
    }
}

// Needs the shape and the attached body to be settled already. With a body the pose is left unset
// here, because MoveFollowingTriggers works it out from the body.
void PhysicsScene::MakeOwnObject(Collider& c) {
    ColliderLink& L = *c.link;
    L.object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *L.object;
    o.setCollisionShape(L.shape.get());
    o.setUserPointer(&c);
    o.setUserIndex(kColliderTag);
    o.setFriction(c.friction);
    // This flag makes Bullet call the contact-added callback for the object, where BulletFilter
    // sets the friction of the colliders in contact.
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (c.isTrigger)
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (L.body) {
        // A trigger following a body must stay awake, or it would never meet sleeping statics.
        o.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        o.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        o.setCollisionFlags(flags | btCollisionObject::CF_STATIC_OBJECT);
        // Bullet does not refresh the bounds of a sleeping object by itself in this setup, so
        // whoever moves a static collider must call updateSingleAabb, as SyncStatic does.
        o.forceActivationState(ISLAND_SLEEPING);
        glm::vec3 offset = L.rotation * (c.center * L.scale);
        o.setWorldTransform(MakeBtTransform(L.position + offset, L.rotation));
    }
}

// Does nothing without an object or when it is already in Bullet. Group and mask are read at this
// moment only, so a later layer change has to remove the object and add it again.
void PhysicsScene::AddOwnObject(Collider& c) {
    ColliderLink& L = *c.link;
    if (!L.object || L.inBullet)
        return;
    dynamics->addCollisionObject(L.object.get(), int(Layers::MaskOf(L.layer)),
                                 int(Layers::CollisionMask(L.layer)));
    L.inBullet = true;
    dynamics->Invalidate();
}

void PhysicsScene::RemoveOwnObject(Collider& c) {
    ColliderLink& L = *c.link;
    if (!L.object || !L.inBullet)
        return;
    dynamics->removeCollisionObject(L.object.get());
    L.inBullet = false;
    dynamics->Invalidate();
}

// Undoes PlaceCollider but keeps the link and the registration, so that the collider can be placed
// again. The object goes before the shape because it points to it.
void PhysicsScene::UnplaceCollider(Collider& c) {
    ColliderLink& L = *c.link;
    RemoveOwnObject(c);
    if (RigidBody* b = L.body) {
        // Under a body, an own object marks a following trigger; solid parts have none and live in
        // the compound.
        if (c.isTrigger || L.object) {
            Erase(b->link->triggers, &c);
        } else {
            Erase(b->link->solids, &c);
            RebuildBody(*b);  // the compound lets go of the shape before it is freed below
        }
    }
    L.object.reset();
    L.shape.reset();
    L.body = nullptr;
    L.childIndex = -1;
}

void PhysicsScene::RemoveCollider(Collider& c, bool notify) {
    if (!c.link || c.link->scene != this)
        return;
    // Exits first, while the collider is still known: the body's object hears them too. Queries made
    // by the handlers no longer see it, and changes they make to it are ignored.
    c.link->limbo = true;
    if (c.link->inBullet) {
        dynamics->removeCollisionObject(c.link->object.get());
        c.link->inBullet = false;
        dynamics->Invalidate();
    }
    // The body link is still intact here, so handlers can ask which body the collider belonged to.
    // A solid part also stays in the compound until UnplaceCollider runs below.
    tracker.Forget(c, notify);
    // An exit handler may itself remove this collider or its body, which ends in a nested call
    // that has already released the link.
    if (!c.link)
        return;
    UnplaceCollider(c);
    Erase(colliders, &c);
    c.link.reset();
}

// Places the collider from scratch, searching for its body again. The contact tracker is not told,
// so a pair that still touches at the next step goes on without an exit and a new enter.
void PhysicsScene::ColliderChanged(Collider& c) {
    if (!c.link || c.link->limbo)
        return;
    UnplaceCollider(c);
    PlaceCollider(c);
}

// Expects the new scale in the link already. The caller still has to set the object's pose when
// the scaled centre has moved, as SyncStatic does.
void PhysicsScene::RebuildShape(Collider& c) {
    // Replaces the shape in place: the object leaves Bullet and comes back with the new one.
    ColliderLink& L = *c.link;
    bool was = L.inBullet;
    RemoveOwnObject(c);
    // Held until the function returns, because the collision object or the body's compound points
    // at the old shape until it is given the new one.
    std::unique_ptr<btCollisionShape> old = std::move(L.shape);
    L.shape = c.MakeShape(Abs(L.scale));
    L.shape->setUserPointer(&c);
    if (L.object)
        L.object->setCollisionShape(L.shape.get());
    if (L.body && !L.object)
        RebuildBody(*L.body);
    if (was)
        AddOwnObject(c);
}

// ---- bodies ------------------------------------------------------------------------------------

namespace {

// The body's centre of mass sits in the middle of its solid parts, so that the swept sphere of
// continuous detection starts inside them (a sphere at a racer's feet would catch on the ground).
btTransform BodyFromObject(const BodyLink& L, const glm::vec3& pos, const glm::quat& rot) {
    return btTransform(ToBt(rot), ToBt(pos + rot * L.comOffset));
}
// The inverse of BodyFromObject. With an offset of (0, 1, 0) and no rotation, an object at (5, 0,
// 0) has its Bullet body at (5, 1, 0), and subtracting the turned offset gives (5, 0, 0) again.
btTransform ObjectWorld(const BodyLink& L) {
    const btTransform& bw = L.body->getWorldTransform();
    return btTransform(bw.getBasis(), bw.getOrigin() - bw.getBasis() * ToBt(L.comOffset));
}
bool AllRotationFrozen(const RigidBody& b) {
    glm::bvec3 f = b.FreezeRotation();
    return f.x && f.y && f.z;
}

}  // namespace

// Makes a body with an empty compound that is not yet in the Bullet world; RebuildBody fills it
// and adds it. There is no motion state (the null), since the scene copies poses itself in
// SyncBody and PullBody.
void PhysicsScene::CreateBulletBody(RigidBody& b) {
    BodyLink& L = *b.link;
    L.compound = std::make_unique<btCompoundShape>(false, 0);
    btRigidBody::btRigidBodyConstructionInfo info(b.mass, nullptr, L.compound.get(), btVector3(0, 0, 0));
    // Friction is left at zero on the body because it is decided per collider at each new contact
    // point. Damping is filled in by UpdateDamping.
    info.m_friction = 0;
    info.m_restitution = 0;
    info.m_linearDamping = 0;
    info.m_angularDamping = 0;
    L.body = std::make_unique<btRigidBody>(info);
    L.body->setUserPointer(&b);
    L.body->setUserIndex(kBodyTag);
    L.comOffset = glm::vec3(0.0f);
    L.body->setWorldTransform(BodyFromObject(L, L.position, L.rotation));
    // Bullet derives the velocity of a kinematic body from the difference between this pose and
    // the current one, so the two start out equal.
    L.body->setInterpolationWorldTransform(L.body->getWorldTransform());
}

void PhysicsScene::AddBody(RigidBody& b) {
    if (b.link)
        return;
    const Transform& t = b.GetTransform();
    glm::vec3 p = t.Position();
    glm::quat q = t.Rotation();
    // Checked before the link is made: a refused body has no link, and its colliders are treated
    // as if it were not there.
    if (!IsFinite(p) || !IsFinite(q)) {
        Log::Error("RigidBody '" + b.GetGameObject().Path() +
                   "': non-finite transform; kept out of the physics");
        return;
    }
    b.link = std::make_unique<BodyLink>();
    BodyLink& L = *b.link;
    L.scene = this;
    L.wasKinematic = b.isKinematic;
    L.position = p;
    L.rotation = q;
    L.prevPosition = L.curPosition = p;
    L.prevRotation = L.curRotation = q;
    bodies.push_back(&b);
    CreateBulletBody(b);
    // Claim the colliders that were static (or on an outer body) until now.
    std::vector<Collider*> claim;
    // The new body has its link by now, so the search finds it wherever it is the nearest one. A
    // collider that still has a closer body keeps it.
    for (Collider* c : colliders)
        if (!c->link->limbo && FindBodyFor(*c, nullptr) == &b)
            claim.push_back(c);
    std::sort(claim.begin(), claim.end(), [](Collider* x, Collider* y) { return x->serial < y->serial; });
    // While this is set RebuildBody returns at once for this body, so claiming ten colliders costs
    // one rebuild at the end instead of ten. An outer body that loses parts is still rebuilt each
    // time.
    building = &b;
    for (Collider* c : claim) {
        UnplaceCollider(*c);
        PlaceCollider(*c);
    }
    building = nullptr;
    RebuildBody(b);
    if (!b.isKinematic) {
        // Restores the velocity saved when the body last left the world. The factors hold 0 for
        // frozen axes, so no motion comes back along those.
        L.body->setLinearVelocity(ToBt(b.keptVelocity) * L.body->getLinearFactor());
        L.body->setAngularVelocity(ToBt(b.keptAngularVelocity) * L.body->getAngularFactor());
    }
    // Joints that were waiting for this body can be made now that it is in Bullet.
    ConnectPendingJoints();
}

// Builds a new compound from the solids, moves the centre of mass to the middle of their bounds
// and puts the body back with fresh settings and filter. The object's own pose stays where it was;
// only the Bullet origin inside it shifts.
void PhysicsScene::RebuildBody(RigidBody& b) {
    if (building == &b)
        return;
    BodyLink& L = *b.link;
    btTransform before = L.body->getWorldTransform();
    glm::vec3 objPos;
    // With all rotation frozen the stored quaternion is used as it is, since a trip through
    // Bullet's matrix and back would change its last bits.
    glm::quat objRot = AllRotationFrozen(b) ? L.rotation : ToGlm(before.getRotation());
    {
        btTransform ow = ObjectWorld(L);
        objPos = ToGlm(ow.getOrigin());
    }
    RemoveBulletBody(b);

    auto compound = std::make_unique<btCompoundShape>(false, int(L.solids.size()));
    std::vector<btTransform> locals;
    btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT),
        hi(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT);
    for (Collider* c : L.solids) {
        ColliderLink& CL = *c->link;
        // Position of the part's centre in the frame of the body's object: the centre is scaled,
        // turned by the part's rotation and then added to its offset.
        glm::vec3 off = CL.relPosition + CL.relRotation * (c->center * CL.scale);
        btTransform lt(ToBt(CL.relRotation), ToBt(off));
        btVector3 a, z;
        CL.shape->getAabb(lt, a, z);
        lo.setMin(a);
        hi.setMax(z);
        locals.push_back(lt);
    }
    // The middle of the joined bounds, not a weighted mean. Two parts spanning -0.5 to 0.5 and 2.5
    // to 3.5 on x give bounds of -0.5 to 3.5 and a centre of 1.5, so their local origins 0 and 3
    // become -1.5 and 1.5.
    glm::vec3 com = L.solids.empty() ? glm::vec3(0.0f) : ToGlm((lo + hi) * btScalar(0.5));
    for (std::size_t i = 0; i < L.solids.size(); ++i) {
        locals[i].getOrigin() -= ToBt(com);
        compound->addChildShape(locals[i], L.solids[i]->link->shape.get());
        L.solids[i]->link->childIndex = int(i);
    }
    // With an unchanged centre the Bullet pose is not touched at all, so a rebuild adds no
    // rounding to it. Rebuild depends on this to restore saved poses exactly.
    bool comSame = Same(com, L.comOffset);
    L.comOffset = com;
    // The body must point to the new compound before the assignment below frees the old one.
    L.body->setCollisionShape(compound.get());
    L.compound = std::move(compound);
    if (!comSame) {
        btTransform now = BodyFromObject(L, objPos, objRot);
        // Keep the motion a kinematic body was given this step: move the previous pose as well.
        btTransform interp = L.body->getInterpolationWorldTransform();
        interp.setOrigin(interp.getOrigin() + (now.getOrigin() - before.getOrigin()));
        L.body->setWorldTransform(now);
        L.body->setInterpolationWorldTransform(interp);
    }
    // Mass and flags must be settled before the body is added, since Bullet sorts static and
    // moving bodies apart at that moment.
    ApplyBodySettings(b);
    AddBulletBody(b);
    MoveFollowingTriggers(b);
}

// Copies the component's settings to the Bullet body. It reads the compound and the solids, so
// those have to be up to date, and callers do this while the body is out of the Bullet world.
void PhysicsScene::ApplyBodySettings(RigidBody& b) {
    BodyLink& L = *b.link;
    btRigidBody& r = *L.body;
    int flags = (r.getCollisionFlags() &
                 ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT)) |
                btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (b.isKinematic)
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    r.setCollisionFlags(flags);
    btVector3 inertia(0, 0, 0);
    if (!b.isKinematic) {
        if (L.compound->getNumChildShapes() > 0) {
            L.compound->calculateLocalInertia(b.mass, inertia);
        } else {
            // An empty compound has no extent to compute an inertia from. The sphere formula
            // 2/5·m·r² with r = 0.5 gives 0.1·m, so a mass of 2 gets 0.2 on each axis.
            btScalar i = btScalar(0.1) * b.mass;  // a solid sphere of radius 0.5
            inertia.setValue(i, i, i);
        }
    }
    // Has to come before setGravity below, which turns the acceleration into a force using the
    // mass. A mass of 0 makes the body immovable for the solver.
    r.setMassProps(b.isKinematic ? 0 : b.mass, inertia);
    r.setLinearFactor(
        btVector3(b.freezePositionX ? 0 : 1, b.freezePositionY ? 0 : 1, b.freezePositionZ ? 0 : 1));
    r.setAngularFactor(
        btVector3(b.freezeRotationX ? 0 : 1, b.freezeRotationY ? 0 : 1, b.freezeRotationZ ? 0 : 1));
    r.updateInertiaTensor();
    // Takes away motion along axes that have just been frozen; the factors alone only hold back
    // later changes.
    r.setLinearVelocity(r.getLinearVelocity() * r.getLinearFactor());
    r.setAngularVelocity(r.getAngularVelocity() * r.getAngularFactor());
    if (b.useGravity && !b.isKinematic) {
        r.setFlags(r.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        r.setGravity(ToBt(gravity));
    } else {
        // Without this flag Bullet would give the body the world's gravity again whenever it is
        // added.
        r.setFlags(r.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        r.setGravity(btVector3(0, 0, 0));
    }
    UpdateDamping(b, lastDt);
    if (b.collisionDetection == CollisionDetectionMode::Continuous && !b.isKinematic) {
        // The large start value lets the first solid set the minimum; a body without solids uses
        // 0.5.
        float inner = L.solids.empty() ? 0.5f : 1e30f;
        for (Collider* c : L.solids)
            inner = std::min(inner, c->InnerRadius(Abs(c->link->scale)));
        // Half the thinnest part's inner radius: 0.5 gives a swept sphere of 0.25. The floor keeps
        // the value above 0, which would switch continuous detection off.
        float radius = std::max(0.5f * inner, 0.005f);
        r.setCcdSweptSphereRadius(radius);
        // Bullet sweeps the sphere only when the body moves farther than this in one step, so slow
        // bodies pay nothing for it.
        r.setCcdMotionThreshold(radius);
    } else {
        r.setCcdSweptSphereRadius(0);
        r.setCcdMotionThreshold(0);
    }
}

// The result depends on the step length, so Step calls this for its bodies whenever dt changes.
void PhysicsScene::UpdateDamping(RigidBody& b, float dt) {
    // Bullet scales the velocity by (1 - d)^dt each step; choose d so that this is 1 - drag·dt.
    auto damping = [dt](float drag) -> btScalar {
        if (drag <= 0 || dt <= 0)
            return 0;
        // With drag 2 and dt 0.02 the factor is 0.96, and d = 1 - 0.96^50, about 0.87. Bullet then
        // applies (1 - 0.87)^0.02, which is 0.96 again. From drag·dt = 1 upward the body loses all
        // its speed in one step.
        double factor = 1.0 - double(drag) * double(dt);
        if (factor <= 0)
            return 1;
        return btScalar(1.0 - std::pow(factor, 1.0 / double(dt)));
    };
    b.link->body->setDamping(damping(b.drag), damping(b.angularDrag));
    b.link->dampingStep = dt;
}

// Joins the layers of all solid parts, because Bullet keeps one group and mask per object. Parts
// on layers 1 and 10 give the group 2 + 1024 = 1026. This can let in pairs that no single part
// wants; the child filter in BulletFilter judges the parts separately.
void PhysicsScene::ComputeFilter(RigidBody& b, int& group, int& mask) const {
    LayerMask g = 0, m = 0;
    for (Collider* c : b.link->solids) {
        g |= Layers::MaskOf(c->link->layer);
        m |= Layers::CollisionMask(c->link->layer);
    }
    group = int(g);
    mask = int(m);
}

void PhysicsScene::AddBulletBody(RigidBody& b) {
    BodyLink& L = *b.link;
    if (L.inBullet)
        return;
    ComputeFilter(b, L.group, L.mask);
    dynamics->addRigidBody(L.body.get(), L.group, L.mask);
    // Comes after the add, because Bullet puts a body without mass to sleep when it is added, and
    // a kinematic body must stay awake.
    L.body->forceActivationState(DISABLE_DEACTIVATION);
    L.inBullet = true;
    dynamics->Invalidate();
}

void PhysicsScene::RemoveBulletBody(RigidBody& b) {
    BodyLink& L = *b.link;
    if (!L.inBullet)
        return;
    dynamics->removeRigidBody(L.body.get());
    L.inBullet = false;
    dynamics->Invalidate();
}

void PhysicsScene::RemoveBody(RigidBody& b) {
    if (!b.link || b.link->scene != this)
        return;
    // Constraints hold references to the Bullet body, so they go first. The joints stay registered
    // and are made again when the body returns.
    DisconnectJointsOf(b);
    b.keptVelocity = b.Velocity();
    b.keptAngularVelocity = b.AngularVelocity();
    BodyLink& L = *b.link;
    // A copy, since the lists are cleared and their link freed before the colliders are placed
    // again.
    std::vector<Collider*> attached = L.solids;
    attached.insert(attached.end(), L.triggers.begin(), L.triggers.end());
    std::sort(attached.begin(), attached.end(),
              [](Collider* x, Collider* y) { return x->serial < y->serial; });
    RemoveBulletBody(b);
    for (Collider* c : attached) {
        RemoveOwnObject(*c);
        c->link->object.reset();
        c->link->body = nullptr;
        c->link->childIndex = -1;
    }
    L.solids.clear();
    L.triggers.clear();
    L.body.reset();
    L.compound.reset();
    Erase(bodies, &b);
    b.link.reset();
    // The colliders that stay find their next home: an outer body, or the static world.
    for (Collider* c : attached) {
        // Removing one of the others below runs exit callbacks, which may have taken this collider
        // out as well.
        if (!c->link)
            continue;
        if (c->IsActiveAndEnabled() && !c->IsDestroying() && !c->link->limbo) {
            // The compound that pointed at this shape is already gone; PlaceCollider makes a new
            // one.
            c->link->shape.reset();
            PlaceCollider(*c);
        } else {
            RemoveCollider(*c, true);
        }
    }
}

// Applies changed settings while the body is out of Bullet, because its mass and flags decide how
// it is added. The velocity survives, except on frozen axes or when the body switches between
// kinematic and dynamic.
void PhysicsScene::BodyChanged(RigidBody& b) {
    if (!b.link)
        return;
    BodyLink& L = *b.link;
    btRigidBody& r = *L.body;
    RemoveBulletBody(b);
    ApplyBodySettings(b);
    if (L.wasKinematic != b.isKinematic) {
        // Either way the body starts from rest: a kinematic body's move velocity is not a dynamic
        // body's momentum, and a dynamic body's velocity means nothing to a kinematic one.
        r.setLinearVelocity(btVector3(0, 0, 0));
        r.setAngularVelocity(btVector3(0, 0, 0));
        r.clearForces();
        // Equal poses leave no difference from which Bullet could derive a velocity for a body
        // that has just become kinematic.
        r.setInterpolationWorldTransform(r.getWorldTransform());
        L.wasKinematic = b.isKinematic;
    }
    AddBulletBody(b);
}

// ---- joints ------------------------------------------------------------------------------------

void PhysicsScene::AddJoint(CharacterJoint& j) {
    // The joint is registered even if a body is missing; ConnectJoint then returns without a
    // constraint, and ConnectPendingJoints tries again each time a body is added.
    if (j.link)
        return;
    j.link = std::make_unique<JointLink>();
    j.link->scene = this;
    joints.push_back(&j);
    ConnectJoint(j);
}

void PhysicsScene::RemoveJoint(CharacterJoint& j) {
    if (!j.link || j.link->scene != this)
        return;
    DisconnectJoint(j);
    Erase(joints, &j);
    j.link.reset();
}

void PhysicsScene::JointChanged(CharacterJoint& j) {
    if (!j.link)
        return;
    DisconnectJoint(j);
    // Drops the remembered pivots so that the changed anchors take effect.
    j.link->keepPivots = false;
    ConnectJoint(j);
}

// Makes the constraint if both bodies are in Bullet, and otherwise leaves the joint pending. The
// pivots are local to the Bullet bodies, whose origin is the centre of mass and not the object's
// origin, hence the inverse of the body transform and not of the Transform.
void PhysicsScene::ConnectJoint(CharacterJoint& j) {
    JointLink& J = *j.link;
    if (J.constraint)
        return;
    RigidBody* a = j.GetComponent<RigidBody>();
    RigidBody* b = j.connectedBody.Get();
    if (!a || !a->link || !a->link->inBullet)
        return;  // made when the body arrives
    if (b && (!b->link || !b->link->inBullet))
        return;
    if (b == a) {
        Log::Warning("CharacterJoint '" + j.GetGameObject().Path() +
                     "': connected to its own body; not made");
        return;
    }
    btRigidBody& ra = *a->link->body;
    btVector3 pivotA, pivotB;
    if (J.keepPivots) {
        pivotA = J.pivotA;
        pivotB = J.pivotB;
    } else {
        glm::vec3 worldAnchor = j.GetTransform().TransformPoint(j.anchor);
        pivotA = ra.getWorldTransform().inverse() * ToBt(worldAnchor);
        // With automatic configuration this stays the joint's own anchor, so both pivots meet at
        // one world point and nothing is pulled when the joint is made. A connected anchor set by
        // hand may lie elsewhere, and the solver then draws the two together.
        glm::vec3 worldB = worldAnchor;
        if (b) {
            if (j.autoConfigureConnectedAnchor)
                j.connectedAnchor = b->GetTransform().InverseTransformPoint(worldAnchor);
            else
                worldB = b->GetTransform().TransformPoint(j.connectedAnchor);
            pivotB = b->link->body->getWorldTransform().inverse() * ToBt(worldB);
        } else {
            if (j.autoConfigureConnectedAnchor)
                j.connectedAnchor = worldAnchor;
            // Without a second body the pivot is a point in world space.
            pivotB = ToBt(j.connectedAnchor);
        }
    }
    std::unique_ptr<btPoint2PointConstraint> c;
    if (b) {
        c = std::make_unique<btPoint2PointConstraint>(ra, *b->link->body, pivotA, pivotB);
    } else {
        c = std::make_unique<btPoint2PointConstraint>(ra, pivotA);
        // The one-body constructor takes the fixed point from where the body is now; this replaces
        // it with the configured or remembered one.
        c->setPivotB(pivotB);
    }
    J.pivotA = pivotA;
    J.pivotB = pivotB;
    // Recorded so that DisconnectJointsOf can find the joint by either body.
    J.a = a;
    J.b = b;
    // The second argument turns off collisions between the two linked bodies, which would
    // otherwise push against the joint where they overlap.
    dynamics->addConstraint(c.get(), true);
    J.constraint = std::move(c);
    dynamics->Invalidate();
}

// The pivots stay in the link, so that Rebuild can make the joint again exactly as it was.
void PhysicsScene::DisconnectJoint(CharacterJoint& j) {
    JointLink& J = *j.link;
    if (!J.constraint)
        return;
    dynamics->removeConstraint(J.constraint.get());
    J.constraint.reset();
    J.a = J.b = nullptr;
    dynamics->Invalidate();
}

void PhysicsScene::DisconnectJointsOf(RigidBody& b) {
    for (CharacterJoint* j : joints)
        if (j->link->a == &b || j->link->b == &b)
            DisconnectJoint(*j);
}

void PhysicsScene::ConnectPendingJoints() {
    for (CharacterJoint* j : joints)
        if (!j->link->constraint)
            ConnectJoint(*j);
}

// ---- sync --------------------------------------------------------------------------------------

void PhysicsScene::MoveFollowingTriggers(RigidBody& b) {
    BodyLink& L = *b.link;
    if (L.triggers.empty())
        return;
    // Works from Bullet's pose of the body and not from the Transform, so the triggers are right
    // both before a step and after it.
    btTransform ow = ObjectWorld(L);
    for (Collider* c : L.triggers) {
        ColliderLink& CL = *c->link;
        // During Rebuild the bodies are put back first, while their triggers have no object yet.
        if (!CL.object)
            continue;
        glm::vec3 off = CL.relPosition + CL.relRotation * (c->center * CL.scale);
        CL.object->setWorldTransform(ow * btTransform(ToBt(CL.relRotation), ToBt(off)));
        if (CL.inBullet)
            dynamics->updateSingleAabb(CL.object.get());
    }
}

// Pushes outside changes of one body and its parts to Bullet and returns whether there were any.
// The parts come first, because a rebuild can shift the centre of mass, which the pose below is
// computed with.
bool PhysicsScene::SyncBody(RigidBody& b) {
    BodyLink& L = *b.link;
    const Transform& bt = b.GetTransform();
    bool changed = false, rebuild = false, refilter = false, relMoved = false;

    // The parts: still under this body? moved, rescaled or moved to another layer? (Copied only when
    // there is a part on another object: only those can be re-parented away.)
    glm::vec3 bodyPos = bt.Position();
    glm::quat bodyRot = bt.Rotation();
    // A copy, because placing a re-parented collider changes the body's lists during the loop.
    // Being thread_local, it keeps its memory from call to call.
    thread_local std::vector<Collider*> parts;
    parts.clear();
    parts.insert(parts.end(), L.solids.begin(), L.solids.end());
    parts.insert(parts.end(), L.triggers.begin(), L.triggers.end());
    for (std::size_t pi = 0; pi < parts.size(); ++pi) {
        Collider* c = parts[pi];
        if (!c->link || c->link->body != &b)
            continue;
        ColliderLink& CL = *c->link;
        const Transform& ct = c->GetTransform();
        if (&ct != &bt && !ct.IsChildOf(&bt)) {
            UnplaceCollider(*c);  // re-parented away from the body
            PlaceCollider(*c);
            changed = true;
            continue;
        }
        int layer = c->GetGameObject().Layer();
        if (layer != CL.layer) {
            CL.layer = layer;
            // An own object is refiltered alone; a solid part shares the body's group and mask, so
            // the whole body has to be added again.
            if (CL.object) {
                RemoveOwnObject(*c);
                AddOwnObject(*c);
            } else {
                refilter = true;
            }
        }
        glm::vec3 scale = ct.LossyScale();
        if (!Same(scale, CL.scale) && IsFinite(scale)) {
            CL.scale = scale;
            RebuildShape(*c);
            // Only solid parts sit in the compound. A trigger has its own object and needs no
            // rebuild of the body.
            rebuild = rebuild || !CL.object;
        }
        if (&ct != &bt) {
            glm::quat inv = glm::inverse(bodyRot);
            glm::vec3 rp = inv * (ct.Position() - bodyPos);
            glm::quat rr = glm::normalize(inv * ct.Rotation());
            if ((!Same(rp, CL.relPosition) || !Same(rr, CL.relRotation)) && IsFinite(rp) && IsFinite(rr)) {
                CL.relPosition = rp;
                CL.relRotation = rr;
                relMoved = true;
                rebuild = rebuild || !CL.object;
            }
        }
    }
    if (!b.link)
        return true;
    // A rebuild computes the filter anew when it adds the body, so the separate refilter is needed
    // only without one.
    if (rebuild) {
        RebuildBody(b);
    } else if (refilter) {
        RemoveBulletBody(b);
        AddBulletBody(b);
    }
    changed = changed || rebuild || refilter || relMoved;

    // The pose: a MovePosition/MoveRotation, or a Transform written from outside.
    btRigidBody& r = *L.body;
    glm::vec3 target = bodyPos;
    glm::quat targetRot = bodyRot;
    bool moved = false, byMove = false;
    // A requested move wins over a Transform written in the meantime. If only one half was
    // requested, the other is taken from the Transform. The flags are cleared, so a request acts
    // once.
    if (L.hasMovePosition || L.hasMoveRotation) {
        if (L.hasMovePosition)
            target = L.movePosition;
        if (L.hasMoveRotation)
            targetRot = L.moveRotation;
        L.hasMovePosition = L.hasMoveRotation = false;
        moved = byMove = true;
    } else if (!Same(bodyPos, L.position) || !Same(bodyRot, L.rotation)) {
        if (!IsFinite(bodyPos) || !IsFinite(bodyRot)) {
            // The stored pose is not updated, so the check fails again at every sync; the flag
            // limits this to one message until a finite pose arrives.
            if (!L.warnedNonFinite)
                Log::Error("RigidBody '" + b.GetGameObject().Path() +
                           "': non-finite Transform refused; the body stays where it was");
            L.warnedNonFinite = true;
            return changed;
        }
        moved = true;
    }
    if (moved) {
        L.warnedNonFinite = false;
        btTransform pose = BodyFromObject(L, target, targetRot);
        r.setWorldTransform(pose);
        // For a kinematic body the previous pose is left alone: Bullet takes the difference as its
        // velocity and can push dynamic bodies with it.
        if (!b.isKinematic) {
            // A teleport: no motion to smear across for the renderer, velocity kept.
            r.setInterpolationWorldTransform(pose);
            L.prevPosition = L.curPosition = target;
            L.prevRotation = L.curRotation = targetRot;
        }
        // After a requested move the Transform still reads the old pose, so the stored one must
        // keep matching it. PullBody writes the new pose after the step, told to do so by
        // movedByMove.
        if (!byMove) {
            L.position = bodyPos;
            L.rotation = bodyRot;
        }
        if (L.inBullet)
            dynamics->updateSingleAabb(&r);
        changed = true;
        L.movedByMove = byMove;
    }
    if (moved || relMoved)
        MoveFollowingTriggers(b);
    return changed;
}

bool PhysicsScene::SyncStatic(Collider& c) {
    ColliderLink& L = *c.link;
    if (!L.object)
        return false;
    const Transform& t = c.GetTransform();
    int layer = c.GetGameObject().Layer();
    bool changed = false;
    if (layer != L.layer) {
        L.layer = layer;
        RemoveOwnObject(c);
        AddOwnObject(c);
        changed = true;
    }
    // Most static colliders never move: an unchanged stamp up the parent chain spares the world
    // pose's matrix work for each of them at every step.
    const std::uint64_t stamp = t.WorldStamp();
    if (stamp == L.worldStamp)
        return changed;
    // Stored before the checks below, so a refused pose is not looked at again until the stamp
    // changes.
    L.worldStamp = stamp;
    glm::vec3 p = t.Position();
    glm::quat q = t.Rotation();
    glm::vec3 s = t.LossyScale();
    bool poseChanged = !Same(p, L.position) || !Same(q, L.rotation);
    bool scaleChanged = !Same(s, L.scale);
    if (!poseChanged && !scaleChanged)
        return changed;
    if (!IsFinite(p) || !IsFinite(q) || !IsFinite(s)) {
        if (!L.warnedNonFinite)
            Log::Error("Collider '" + c.GetGameObject().Path() +
                       "': non-finite Transform refused; the collider stays where it was");
        L.warnedNonFinite = true;
        return changed;
    }
    L.warnedNonFinite = false;
    L.position = p;
    L.rotation = q;
    if (scaleChanged) {
        L.scale = s;
        RebuildShape(c);
    }
    glm::vec3 offset = q * (c.center * L.scale);
    L.object->setWorldTransform(MakeBtTransform(p + offset, q));
    if (L.inBullet)
        dynamics->updateSingleAabb(L.object.get());
    return true;
}

// A moved Transform moves everything below it, so the whole subtree is searched. A collider is
// listed twice when both it and an ancestor were reported; Sync removes the duplicates.
void PhysicsScene::CollectStatics(Transform& changed) {
    changed.ForEachInSubtree([this](const Transform& t) {
        for (const auto& comp : t.GetGameObject().Components())
            if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->link && c->link->scene == this)
                staticScratch.push_back(c);
    });
}

// Group and mask are fixed when an object is added, so a changed layer matrix means adding
// everything again.
void PhysicsScene::RefreshFilters() {
    layerGeneration = Layers::Generation();
    for (RigidBody* b : bodies) {
        RemoveBulletBody(*b);
        AddBulletBody(*b);
    }
    for (Collider* c : colliders) {
        if (c->link->inBullet) {
            RemoveOwnObject(*c);
            AddOwnObject(*c);
        }
    }
}

// Pushes every outside change to Bullet. Bodies are handled on each call, static colliders only
// with `statics`, because there are many of them and they rarely move.
void PhysicsScene::Sync(bool statics) {
    bool changed = false;
    if (Layers::Generation() != layerGeneration) {
        RefreshFilters();
        changed = true;
    }
    // By index: a re-parented part may add or remove entries; those are handled at the next sync.
    for (std::size_t i = 0; i < bodies.size(); ++i)
        changed = SyncBody(*bodies[i]) || changed;
    if (statics) {
        staticScratch.clear();
        if (world.Journal().Read(journalReader, [this](Transform& t) { CollectStatics(t); })) {
            // In registration order, as a full pass would meet them: Bullet's pair order follows
            // the order in which bounds are updated.
            std::sort(staticScratch.begin(), staticScratch.end(),
                      [](const Collider* x, const Collider* y) { return x->link->order < y->link->order; });
            // Equal entries are neighbours after the sort because the registration numbers are
            // unique, which is what unique needs.
            staticScratch.erase(std::unique(staticScratch.begin(), staticScratch.end()), staticScratch.end());
        } else {
            // When the journal cannot say what changed, every collider is compared; the list is
            // already in registration order.
            staticScratch = colliders;
        }
        for (Collider* c : staticScratch)
            if (c->link && c->link->scene == this && !c->link->body && !c->link->limbo)
                changed = SyncStatic(*c) || changed;
        staticsFrame = Time::FrameCount();
        staticsStep = owner.StepCount();
    }
    if (changed)
        dynamics->Invalidate();
}

// Writes the result of a step to the Transform and shifts the two states kept for rendering. The
// stored pose must end up equal to what the Transform reads, or the next SyncBody would take the
// step's own result for a teleport.
void PhysicsScene::PullBody(RigidBody& b) {
    BodyLink& L = *b.link;
    btRigidBody& r = *L.body;
    btTransform ow = ObjectWorld(L);
    glm::vec3 p = ToGlm(ow.getOrigin());
    bool frozen = AllRotationFrozen(b);
    glm::quat q = frozen ? L.rotation : ToGlm(ow.getRotation());
    // Here the Transform leads and the body follows, so nothing is written back; only the
    // rendering states move on.
    if (b.isKinematic && !L.movedByMove) {
        L.prevPosition = L.curPosition;
        L.prevRotation = L.curRotation;
        L.curPosition = L.position;
        L.curRotation = L.rotation;
        return;
    }
    if (!IsFinite(p) || !IsFinite(q) || !IsFinite(ToGlm(r.getLinearVelocity())) ||
        !IsFinite(ToGlm(r.getAngularVelocity()))) {
        Log::Error(
            "RigidBody '" + b.GetGameObject().Path() +
            "': the physics step gave a non-finite pose or velocity; put back at its last pose, at rest");
        // The stored pose is the last one that passed the finite check, so the body can go on from
        // there. The Transform has not been touched in this step.
        btTransform back = BodyFromObject(L, L.position, L.rotation);
        r.setWorldTransform(back);
        r.setInterpolationWorldTransform(back);
        r.setLinearVelocity(btVector3(0, 0, 0));
        r.setAngularVelocity(btVector3(0, 0, 0));
        r.clearForces();
        dynamics->Invalidate();
        return;
    }
    Transform& t = b.GetTransform();
    t.SetPosition(p);
    // A body that cannot turn keeps its rotation bit for bit instead of gathering rounding from
    // Bullet's matrix.
    if (!frozen)
        t.SetRotation(q);
    if (t.Parent()) {
        // A child's world pose does not read back bit for bit; remember what it reads now.
        L.position = t.Position();
        L.rotation = t.Rotation();
    } else {
        L.position = p;
        L.rotation = t.LocalRotation();
    }
    L.movedByMove = false;
    L.prevPosition = L.curPosition;
    L.prevRotation = L.curRotation;
    L.curPosition = p;
    L.curRotation = q;
}

// ---- step --------------------------------------------------------------------------------------

void PhysicsScene::SetGravity(const glm::vec3& g) {
    // Kept as well as passed on, since ApplyBodySettings and a newly created Bullet world read it.
    // Bodies that do not use gravity keep their zero.
    gravity = g;
    dynamics->setGravity(ToBt(g));
    for (RigidBody* b : bodies)
        if (b->useGravity && !b->isKinematic)
            b->link->body->setGravity(ToBt(g));
}

// Hands the touching points of the finished step to the tracker, which merges several points of
// one pair.
void PhysicsScene::CollectContacts() {
    tracker.Begin();
    int n = dispatcher->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        if (m->getNumContacts() <= 0 || dynamics->IsPredictive(m))
            continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            if (pt.getDistance() > 0)
                continue;  // Bullet keeps points from bounding-box overlap; they are not touching
            // For a compound the point's index names the child, so each contact is traced to a
            // single collider of the body.
            Collider* c0 = ColliderOf(o0, pt.m_index0);
            Collider* c1 = ColliderOf(o1, pt.m_index1);
            if (!c0 || !c1 || !c0->link || !c1->link || c0->link->limbo || c1->link->limbo)
                continue;
            bool trigger = c0->isTrigger || c1->isTrigger;
            // Two solids report a contact only if at least one belongs to a dynamic body; triggers
            // are exempt from this.
            if (!trigger && !IsDynamic(c0->link->body) && !IsDynamic(c1->link->body))
                continue;
            ContactTracker::Sample s;
            s.pointOnX = ToGlm(pt.getPositionWorldOnA());
            s.pointOnY = ToGlm(pt.getPositionWorldOnB());
            // Bullet's normal points from its second object toward the first, which is the
            // direction the sample expects with c0 as x.
            s.normalTowardX = ToGlm(pt.m_normalWorldOnB);
            s.distance = float(pt.getDistance());
            tracker.Touch(*c0, *c1, trigger, &s);
        }
    }
}

// A static collider moved again after the first query of a frame is seen at its new place only
// from the next step or frame on.
void PhysicsScene::SyncForQuery() {
    // Bodies move all the time and are few; the many static colliders are read again at every step
    // and at the first query of each frame.
    Sync(Time::FrameCount() != staticsFrame || owner.StepCount() != staticsStep);
}

void PhysicsScene::Step(float dt) {
    // A nested call, made while a step is running, is ignored.
    if (stepping)
        return;
    stepping = true;
    if (dt != lastDt) {
        lastDt = dt;
        for (RigidBody* b : bodies)
            UpdateDamping(*b, dt);
    }
    Sync();
    // With 0 as the maximum number of substeps Bullet takes one step of exactly dt and saves up no
    // remaining time.
    dynamics->stepSimulation(dt, 0, dt);
    for (RigidBody* b : bodies) {
        PullBody(*b);
        MoveFollowingTriggers(*b);
    }
    dynamics->DetectNow();
    CollectContacts();
    stepping = false;
    // Callbacks go out last, after the loops over bodies and contacts are done, because handlers
    // may add or remove objects. The flag is already cleared by then.
    tracker.EndAndDispatch();
}

// Replaces the Bullet world while keeping poses, velocities and joint pivots. Objects are added
// again in creation order, whatever order they were registered in. The tracker is not cleared, so
// touching pairs do not get a second enter.
void PhysicsScene::Rebuild() {
    struct SavedBody {
        RigidBody* b;
        btTransform pose;
        btVector3 v, w;
    };
    std::vector<SavedBody> saved;
    for (RigidBody* b : bodies)
        saved.push_back({b, b->link->body->getWorldTransform(), b->link->body->getLinearVelocity(),
                         b->link->body->getAngularVelocity()});
    for (CharacterJoint* j : joints) {
        bool had = j->link->constraint != nullptr;
        DisconnectJoint(*j);
        // A joint that was acting gets its old pivots back; computing them from the present poses
        // would make any stretch permanent. A pending joint has none to keep.
        j->link->keepPivots = had;
    }
    for (RigidBody* b : bodies)
        RemoveBulletBody(*b);
    for (Collider* c : colliders) {
        RemoveOwnObject(*c);
        c->link->object.reset();
    }
    for (RigidBody* b : bodies) {
        b->link->body.reset();
        b->link->compound.reset();
    }
    DestroyBulletWorld();
    CreateBulletWorld();

    std::sort(saved.begin(), saved.end(),
              [](const SavedBody& x, const SavedBody& y) { return x.b->serial < y.b->serial; });
    for (SavedBody& s : saved) {
        BodyLink& L = *s.b->link;
        // CreateBulletBody resets the offset to zero. With the old value back in place,
        // RebuildBody finds the centre unchanged and leaves the saved pose as it is.
        glm::vec3 com = L.comOffset;
        CreateBulletBody(*s.b);
        L.comOffset = com;
        L.body->setWorldTransform(s.pose);
        L.body->setInterpolationWorldTransform(s.pose);
        RebuildBody(*s.b);
        L.body->setLinearVelocity(s.v);
        L.body->setAngularVelocity(s.w);
    }
    std::vector<Collider*> cs = colliders;
    std::sort(cs.begin(), cs.end(), [](Collider* x, Collider* y) { return x->serial < y->serial; });
    for (Collider* c : cs) {
        ColliderLink& CL = *c->link;
        // Solid parts came back with their body's compound above, so only static colliders and
        // triggers still need an object.
        if (CL.limbo || (CL.body && !c->isTrigger))
            continue;
        MakeOwnObject(*c);
        if (CL.body)
            MoveFollowingTriggers(*CL.body);
        AddOwnObject(*c);
    }
    std::vector<CharacterJoint*> js = joints;
    std::sort(js.begin(), js.end(),
              [](CharacterJoint* x, CharacterJoint* y) { return x->serial < y->serial; });
    for (CharacterJoint* j : js) {
        ConnectJoint(*j);
        // Later reconnections work the pivots out from the anchors again.
        j->link->keepPivots = false;
    }
}

}  // namespace qv
