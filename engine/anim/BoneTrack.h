#pragma once
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace qv {

/// One bone's keys in a bone clip. Rotations are relative to the bone's rest pose (local
/// rotation = rest × key); positions are offsets added to the rest local position. Keys are
/// sorted by time; a track with no position keys leaves the position at rest.
struct BoneTrack {
    std::string bone;                  ///< name of the bone's object below the animator
    std::vector<float> rotationTimes;  ///< seconds, ascending
    std::vector<glm::quat> rotations;  ///< one per rotation time
    std::vector<float> positionTimes;  ///< seconds, ascending
    std::vector<glm::vec3> positions;  ///< one per position time
};

}  // namespace qv
