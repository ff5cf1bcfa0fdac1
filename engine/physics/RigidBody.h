#pragma once
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vector_relational.hpp>

#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"

namespace qv {

class Collider;
class PhysicsWorld;
struct BodyLink;

/// A simulated body. It moves its GameObject: after every physics step a dynamic body writes its
/// pose into the object's Transform. The colliders on the object and its descendants (up to the
/// next RigidBody) give it its shape; the body's origin is the object's origin, which is also its
/// centre of mass.
///
/// Dynamic or kinematic (`SetKinematic`). A kinematic body is moved only by its Transform or
/// MovePosition/MoveRotation, pushes dynamic bodies, and ignores forces and velocity writes.
///
/// Moving the Transform of a dynamic body (a teleport, a reset, or a parent that moves it, such as a
/// swing carrying a racer) is picked up before the next step and before every query: the body jumps
/// there and keeps its velocity. A body in the simulation exists while the component is enabled and
/// its object active (and the World has a PhysicsWorld); its velocity is kept while it is out.
///
/// Fields for templates: "mass" (kg, default 1), "drag" (1/s, 0), "angularDrag" (1/s, 0.05),
/// "useGravity" (true), "isKinematic" (false), "collisionDetection" (Discrete | Continuous),
/// "freezePositionX/Y/Z", "freezeRotationX/Y/Z" (false). Racers use freezePositionZ and all three
/// freezeRotation flags: their z stays exactly where it is and they never turn.
class RigidBody final : public Component {
    QV_COMPONENT(RigidBody)
  public:
    RigidBody();
    ~RigidBody() override;
    static void DescribeFields(FieldTableBuilder<RigidBody>& b);

    /// Mass in kg.
    float Mass() const { return mass; }
    /// Sets the mass; values <= 0 or non-finite are refused with a warning.
    void SetMass(float kg);
    /// Linear drag: each step the velocity is multiplied by max(0, 1 − drag·dt).
    float Drag() const { return drag; }
    /// Sets the linear drag; negative or non-finite values are refused with a warning.
    void SetDrag(float value);
    /// Angular drag, as Drag for the angular velocity.
    float AngularDrag() const { return angularDrag; }
    /// Sets the angular drag; negative or non-finite values are refused with a warning.
    void SetAngularDrag(float value);
    /// Whether the world's gravity (PhysicsWorld::SetGravity) pulls this body.
    bool UseGravity() const { return useGravity; }
    /// Switches the built-in gravity on or off (racers add their own gravity as a force).
    void SetUseGravity(bool value);
    /// True for a kinematic body.
    bool IsKinematic() const { return isKinematic; }
    /// Switches between kinematic and dynamic. Becoming dynamic starts from rest (velocity 0) at the
    /// current pose; the body's joints and trigger pairs stay.
    void SetKinematic(bool value);
    /// Discrete or continuous collision detection.
    CollisionDetectionMode CollisionDetection() const { return collisionDetection; }
    /// Sets the collision detection. Continuous sweeps a sphere of about half the body's thinnest
    /// collider along each step's motion and stops the body at the first solid collider it meets.
    void SetCollisionDetection(CollisionDetectionMode mode);
    /// Frozen world axes of motion (true = frozen).
    glm::bvec3 FreezePosition() const { return {freezePositionX, freezePositionY, freezePositionZ}; }
    /// Freezes motion along world axes: the velocity along a frozen axis is always 0 and the position
    /// along it never changes, not even by contacts.
    void SetFreezePosition(bool x, bool y, bool z);
    /// Frozen world axes of rotation (true = frozen).
    glm::bvec3 FreezeRotation() const { return {freezeRotationX, freezeRotationY, freezeRotationZ}; }
    /// Freezes rotation about world axes. With all three frozen the Transform's rotation is never
    /// written by the physics.
    void SetFreezeRotation(bool x, bool y, bool z);

    /// Linear velocity in units/s (of the last step; a kinematic body reports the velocity of its
    /// last move).
    glm::vec3 Velocity() const;
    /// Sets the linear velocity (frozen axes stay 0). Refused and false for a kinematic body (no log)
    /// and for non-finite values (error line). Outside a world the value is kept for when it enters.
    bool SetVelocity(const glm::vec3& value);
    /// Angular velocity in radians/s about world axes.
    glm::vec3 AngularVelocity() const;
    /// Sets the angular velocity (frozen axes stay 0); same refusals as SetVelocity.
    bool SetAngularVelocity(const glm::vec3& value);

    /// Adds a force in the given mode (see ForceMode; frozen axes ignore their part). Force and
    /// Acceleration act over the next physics step and add up until then; Impulse and VelocityChange
    /// change the velocity at once, so Velocity() shows them immediately. Returns false, doing
    /// nothing, for a kinematic body or one outside a world (no log) and for a non-finite vector or
    /// an unknown mode (error line).
    bool AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    /// Adds a torque (N·m, or the matching unit of the mode) about world axes; the same rules as
    /// AddForce.
    bool AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

    /// Kinematic bodies: moves to `position` during the next step, so that dynamic bodies in the
    /// way are pushed with the matching velocity. Dynamic bodies: jumps there before the next step
    /// (velocity kept). The Transform follows after the step. Non-finite values are refused (error
    /// line, false).
    bool MovePosition(const glm::vec3& position);
    /// As MovePosition for the rotation (normalized first).
    bool MoveRotation(const glm::quat& rotation);

    /// World position of the body after the last physics step (the Transform's while not simulated).
    glm::vec3 Position() const;
    /// World rotation of the body after the last physics step (the Transform's while not simulated).
    glm::quat Rotation() const;
    /// The position between the last two physics states: alpha 0 = the previous step's, 1 = the last
    /// step's (the render hook's alpha). A teleport resets both states, so nothing is smeared across
    /// a jump.
    glm::vec3 InterpolatedPosition(float alpha) const;
    /// The rotation between the last two physics states (spherical interpolation).
    glm::quat InterpolatedRotation(float alpha) const;

    /// True while the body is part of a physics world.
    bool IsSimulated() const;
    /// The colliders currently giving this body its shape or following it (creation order).
    std::vector<Collider*> AttachedColliders() const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsScene;
    void SettingsChanged();

    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    CollisionDetectionMode collisionDetection = CollisionDetectionMode::Discrete;
    bool freezePositionX = false, freezePositionY = false, freezePositionZ = false;
    bool freezeRotationX = false, freezeRotationY = false, freezeRotationZ = false;

    glm::vec3 keptVelocity{0.0f};  // while outside a world
    glm::vec3 keptAngularVelocity{0.0f};
    std::unique_ptr<BodyLink> link;  // the physics world's bookkeeping; null while outside one
    std::uint64_t serial;            // creation order
};

}  // namespace qv
