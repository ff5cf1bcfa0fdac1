#pragma once

namespace qv {

/// Registration of the physics component types with qv::ComponentRegistry, so that templates can
/// create them by name: RigidBody, BoxCollider, CapsuleCollider, SphereCollider, CharacterJoint.
class PhysicsComponents {
  public:
    /// Registers every physics component type. Call once at start-up, before the first template
    /// loads; calling it again is harmless. True when every type registered.
    static bool Register();
};

}  // namespace qv
