#pragma once
#include <cstdint>

#include <glm/mat4x4.hpp>

namespace qv {

class Component;
class GameObject;
class IRenderPose;
class Transform;

/// Which objects are drawn at an interpolated pose. The physics layer registers each rigid body's
/// component here (it implements IRenderPose); the renderer asks for world matrices through
/// WorldMatrix. Registrations die with their component (a destroyed provider reads as absent),
/// so a forgotten Unregister cannot leave a dangling pointer. Main thread only.
class RenderPoses {
  public:
    /// Draws `object` at `provider`'s pose from now on. `provider` must implement IRenderPose
    /// (refused with a warning otherwise). A second registration for the object replaces the first.
    static void Register(GameObject& object, Component& provider);
    /// Back to drawing `object` at its transform.
    static void Unregister(const GameObject& object);
    /// The live provider for `object`, or null.
    static const IRenderPose* Find(const GameObject& object);
    /// Number of registrations (including ones whose provider died and was not yet swept).
    static int Count();

    /// The matrix to draw `transform` with: its LocalToWorld, except that the nearest ancestor (or
    /// itself) with a registered pose is placed at that pose (keeping its scale) and the local
    /// transforms below it follow.
    static glm::mat4 WorldMatrix(const Transform& transform, float alpha);
    /// Same; `posed` tells whether the transform or an ancestor has a registered pose (then the
    /// matrix may change with `alpha` or the body alone, without the transform being set).
    static glm::mat4 WorldMatrix(const Transform& transform, float alpha, bool& posed);
    /// Changes whenever a registration is added or removed: a matrix known to have no posed
    /// ancestor stays so while this and the transform chain's WorldStamp stay the same.
    static std::uint64_t Generation();
};

}  // namespace qv
