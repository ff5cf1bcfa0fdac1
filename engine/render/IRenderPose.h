#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace qv {

/// Implemented by a component that knows where its object should be drawn between two physics
/// states (a rigid body). Register it with RenderPoses; the renderer then draws the object — and
/// everything under it — at the returned pose instead of its transform's.
class IRenderPose {
  public:
    virtual ~IRenderPose() = default;
    /// The world position and rotation to draw at, for `alpha` = how far the frame is into the next
    /// physics step (0 = the previous state, 1 = the current one). Return false to use the
    /// transform as it is (e.g. while kinematic or just teleported).
    virtual bool GetRenderPose(float alpha, glm::vec3& position, glm::quat& rotation) const = 0;
};

}  // namespace qv
