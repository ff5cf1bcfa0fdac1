/*
 * Turns a marker's transform into the position and direction a racer starts with. StartPoseOf
 * looks for the marker with Find and reads both values from it, or keeps the default pose and logs
 * a warning.
 */
#include "game/racer/StartMarker.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace quorvex {

void StartMarker::DescribeFields(qv::FieldTableBuilder<StartMarker>& b) {
    b.Name("StartMarker");
}

glm::vec3 StartMarker::GetStartPosition() const {
    return GetTransform().Position();
}

glm::vec3 StartMarker::GetStartDirection() const {
    glm::vec3 f = GetTransform().Forward();
    // A forward of (1, 0, -4e-8) becomes (1, 0, 0); components that are not finite are cut as
    // well, so the length below is a real number.
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(f[i]) || std::fabs(f[i]) < 1e-4f)
            f[i] = 0.0f;
    const float len = glm::length(f);
    // A unit vector keeps a length near 1 after the cut, so 0.5 or less means that no usable
    // direction was left.
    if (!(len > 0.5f))
        return {1.0f, 0.0f, 0.0f};
    f /= len;
    // Exact axes stay exact: a marker turned a right angle gives (±1, 0, 0), not 0.99999994.
    for (int i = 0; i < 3; ++i)
        if (std::fabs(std::fabs(f[i]) - 1.0f) < 1e-6f)
            f[i] = std::copysign(1.0f, f[i]);
    return f;
}

StartMarker* StartMarker::Find(const qv::GameObject& root) {
    return root.GetComponentInChildren<StartMarker>(true);
}

StartMarker::StartPose StartMarker::StartPoseOf(const qv::GameObject& track, std::string_view who,
                                                std::string_view trackPath) {
    StartPose pose;
    if (const StartMarker* marker = Find(track)) {
        pose.position = marker->GetStartPosition();
        pose.direction = marker->GetStartDirection();
    } else {
        qv::Log::Warning(std::string(who) + ": track '" + qv::Log::Printable(std::string(trackPath)) +
                         "' has no StartMarker; the racer starts at the origin facing +x");
    }
    return pose;
}

}  // namespace quorvex
