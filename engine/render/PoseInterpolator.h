#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace qv {

/// The last two physics states of a body, blended for drawing. Push after every physics step;
/// Reset on a teleport so that the body does not visibly slide from its old place.
class PoseInterpolator {
  public:
    /// Both states become this pose.
    void Reset(const glm::vec3& position, const glm::quat& rotation);
    /// The current state becomes the previous one; this pose becomes the current one.
    void Push(const glm::vec3& position, const glm::quat& rotation);
    /// The pose at `alpha` (clamped to 0..1) between previous (0) and current (1).
    void Pose(float alpha, glm::vec3& position, glm::quat& rotation) const;
    /// True once Reset or Push was called.
    bool HasState() const { return hasState; }

  private:
    glm::vec3 previousPosition{0.0f}, currentPosition{0.0f};
    glm::quat previousRotation{1, 0, 0, 0}, currentRotation{1, 0, 0, 0};
    bool hasState = false;
};

}  // namespace qv
