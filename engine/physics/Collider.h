#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"

class btCollisionShape;

namespace qv {

class RigidBody;
class PhysicsWorld;
struct ColliderLink;

/// Base of the collider components (BoxCollider, CapsuleCollider, SphereCollider). A collider is in
/// the physics world while it is enabled and its object is active in the hierarchy (and the World
/// has a PhysicsWorld); leaving it (disable, deactivate, destroy) sends the exit callbacks of every
/// pair it was in, at once, to the other side (and to its own side when only the collider itself
/// was switched off).
///
/// A collider belongs to the nearest enabled RigidBody on its object or an ancestor: solid colliders
/// become parts of that body's compound shape, trigger colliders follow the body. A collider with no
/// body is static: it never moves by itself, but moving its Transform moves it (read again before
/// every step and at the first query of each frame), so swings and moving platforms can carry
/// static colliders.
///
/// The shape is sized by the object's lossy scale (a 1×1×1 box on an object scaled (80, 1, 4) is an
/// 80×1×4 box). The layer is the object's layer (GameObject::Layer), read again before every step.
///
/// Change the settings through the setters at run time: they rebuild the shape at once. Templates
/// set the fields before the collider enters the world.
class Collider : public Component {
  public:
    ~Collider() override;

    /// Centre of the shape in the object's local space (scaled by the object's scale).
    glm::vec3 Center() const { return center; }
    /// Moves the shape's centre; non-finite values are refused with a warning.
    void SetCenter(const glm::vec3& value);
    /// True for a trigger volume: overlaps are reported (OnTrigger*), nothing is pushed.
    bool IsTrigger() const { return isTrigger; }
    /// Switches between trigger volume and solid collider. The collider leaves the world and enters
    /// it again, so its pairs exit now and enter anew at the next step.
    void SetTrigger(bool value);
    /// Friction coefficient, >= 0. Two solid colliders in contact rub with the product of theirs, so a
    /// collider with friction 0 slides along everything.
    float Friction() const { return friction; }
    /// Sets the friction; negative or non-finite values are refused with a warning.
    void SetFriction(float value);

    /// The rigid body this collider belongs to, or null (static, or not in a world).
    RigidBody* AttachedRigidBody() const;
    /// True while the collider is part of a physics world.
    bool IsSimulated() const;
    /// World-space axis-aligned bounds as the physics world last saw them (after the last step or
    /// query; margins included). False (and nothing written) while not simulated.
    bool WorldBounds(glm::vec3& min, glm::vec3& max) const;
    /// One-line description of the shape and its size for logs and the debug dump ("box 2×1×4").
    virtual std::string ShapeText() const = 0;

    void OnEnable() override;
    void OnDisable() override;

  protected:
    Collider();
    /// Call after changing a shape setting: rebuilds the shape in the world (no effect outside one).
    void ShapeChanged();
    /// Describes the fields shared by every collider ("center", "isTrigger", "friction").
    template <class T>
    static void DescribeColliderFields(FieldTableBuilder<T>& b) {
        b.Field("center", &Collider::center)
            .Field("isTrigger", &Collider::isTrigger)
            .Field("friction", &Collider::friction);
    }

  private:
    friend class PhysicsScene;
    /// A new Bullet shape for the object's lossy scale `scale`, centred on the origin (the centre is
    /// applied by the caller). Never null.
    virtual std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale) const = 0;
    /// The radius of the largest sphere that fits inside the scaled shape (for continuous detection).
    virtual float InnerRadius(const glm::vec3& scale) const = 0;

    glm::vec3 center{0.0f};
    bool isTrigger = false;
    float friction = 0.6f;
    std::unique_ptr<ColliderLink> link;  // the physics world's bookkeeping; null while outside one
    std::uint64_t serial;                // creation order: the stable order of callbacks
};

}  // namespace qv
