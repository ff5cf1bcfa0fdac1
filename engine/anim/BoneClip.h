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

/// The pose of one bone as a clip gives it at a moment (relative to the rest pose).
struct BonePose {
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 offset{0.0f};
};

/// A keyframed clip on a rig's bones: per bone, rotation and position keys, interpolated
/// linearly (rotations by shortest-path slerp). Between the last key and the clip's end the
/// pose holds the last key, so a looping clip that should close smoothly repeats its first key
/// at the end. Immutable once built; shared by every rig that plays it.
class BoneClip {
  public:
    /// An empty clip of `length` seconds (at least 0.001).
    BoneClip(std::string name, float length);

    const std::string& Name() const { return name; }
    float Length() const { return length; }
    const std::vector<BoneTrack>& Tracks() const { return tracks; }

    /// Adds a rotation key (Euler degrees, applied Z, then X, then Y as Transform does) for
    /// `bone` at `time` seconds; keys may come in any order.
    BoneClip& Rotate(const std::string& bone, float time, const glm::vec3& eulerDegrees);
    /// Adds a rotation key given as a quaternion.
    BoneClip& Rotate(const std::string& bone, float time, const glm::quat& rotation);
    /// Adds a position-offset key for `bone` at `time` seconds.
    BoneClip& Move(const std::string& bone, float time, const glm::vec3& offset);

    /// A copy named `newName`, mirrored across the rig's x-y plane (left and right swapped): bone
    /// names ending in "_L" and "_R" trade places, rotations and offsets are reflected in z.
    BoneClip Mirrored(std::string newName) const;

    /// The pose of track `track` at `time` seconds (clamped to the keys).
    BonePose Sample(const BoneTrack& track, float time) const;

  private:
    BoneTrack& TrackFor(const std::string& bone);

    std::string name;
    float length = 1.0f;
    std::vector<BoneTrack> tracks;
};

}  // namespace qv
