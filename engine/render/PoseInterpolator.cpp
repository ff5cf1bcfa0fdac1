/*
 * Keeps two poses and blends between them: Push moves the newer pose into the older slot, while
 * Pose reads a mix of both and changes neither.
 */
#include "engine/render/PoseInterpolator.h"

#include <algorithm>

namespace qv {

void PoseInterpolator::Reset(const glm::vec3& position, const glm::quat& rotation) {
    previousPosition = currentPosition = position;
    previousRotation = currentRotation = rotation;
    hasState = true;
}

void PoseInterpolator::Push(const glm::vec3& position, const glm::quat& rotation) {
    if (!hasState) {
        // Without an earlier pose both slots take this one, so Pose has no default origin to blend
        // from.
        Reset(position, rotation);
        return;
    }
    previousPosition = currentPosition;
    previousRotation = currentRotation;
    currentPosition = position;
    currentRotation = rotation;
}

void PoseInterpolator::Pose(float alpha, glm::vec3& position, glm::quat& rotation) const {
    const float a = std::clamp(alpha, 0.0f, 1.0f);
    position = previousPosition + (currentPosition - previousPosition) * a;
    rotation = glm::slerp(previousRotation, currentRotation, a);
}

}  // namespace qv
