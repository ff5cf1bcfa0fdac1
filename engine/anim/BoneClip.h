#pragma once
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/anim/BonePose.h"
#include "engine/anim/BoneTrack.h"

namespace qv {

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
