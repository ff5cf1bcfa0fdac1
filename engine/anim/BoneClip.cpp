/*
 * Builds keyframed bone clips and evaluates them at a given time. Adding a key finds or creates
 * the bone's track and inserts in time order, with times and values kept as parallel vectors.
 * Sampling depends on both: it searches the times and uses the resulting index on the values.
 */
#include "engine/anim/BoneClip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace qv {

namespace {

// Index of the last key at or before `time` and the blend toward the next one.
std::pair<std::size_t, float> Bracket(const std::vector<float>& times, float time) {
    // With one key, or up to the first, that key holds; the zero blend means no next key is
    // needed.
    if (times.size() <= 1 || time <= times.front())
        return {0, 0.0f};
    if (time >= times.back())
        return {times.size() - 1, 0.0f};
    // Finds the first key strictly later than `time`, so `hi` is at least 1 here. With keys at 0,
    // 0.5 and 1 and time 0.75, hi is 2, lo is 1 and the blend is 0.25 / 0.5 = 0.5.
    const auto it = std::upper_bound(times.begin(), times.end(), time);
    const std::size_t hi = std::size_t(it - times.begin());
    const std::size_t lo = hi - 1;
    const float span = times[hi] - times[lo];
    return {lo, span > 0.0f ? (time - times[lo]) / span : 0.0f};
}

template <class V>
void InsertKey(std::vector<float>& times, std::vector<V>& values, float time, const V& value) {
    // Keys that share a time keep the order they were added in.
    const auto it = std::upper_bound(times.begin(), times.end(), time);
    // Taken before the insert, which invalidates `it`.
    const auto at = it - times.begin();
    times.insert(it, time);
    values.insert(values.begin() + at, value);
}

}  // namespace

BoneClip::BoneClip(std::string clipName, float clipLength)
    : name(std::move(clipName)), length(std::isfinite(clipLength) ? std::max(clipLength, 0.001f) : 1.0f) {}

// The reference holds only until another track is added, so callers use it at once.
BoneTrack& BoneClip::TrackFor(const std::string& bone) {
    for (BoneTrack& t : tracks)
        if (t.bone == bone)
            return t;
    tracks.push_back(BoneTrack{bone, {}, {}, {}, {}});
    return tracks.back();
}

BoneClip& BoneClip::Rotate(const std::string& bone, float time, const glm::vec3& eulerDegrees) {
    BoneTrack& t = TrackFor(bone);
    InsertKey(t.rotationTimes, t.rotations, time, Transform::FromEuler(eulerDegrees));
    return *this;
}

BoneClip& BoneClip::Rotate(const std::string& bone, float time, const glm::quat& rotation) {
    BoneTrack& t = TrackFor(bone);
    InsertKey(t.rotationTimes, t.rotations, time, glm::normalize(rotation));
    return *this;
}

BoneClip BoneClip::Mirrored(std::string newName) const {
    BoneClip out(std::move(newName), length);
    for (const BoneTrack& t : tracks) {
        BoneTrack m = t;
        const std::size_t n = m.bone.size();
        // Needs a character before the suffix: "Arm_L" becomes "Arm_R", but a bone called just
        // "_L" keeps its name.
        if (n > 2 && m.bone[n - 2] == '_' && (m.bone[n - 1] == 'L' || m.bone[n - 1] == 'R'))
            m.bone[n - 1] = m.bone[n - 1] == 'L' ? 'R' : 'L';
        // Reflection in z = 0: a rotation (w, x, y, z) becomes (w, -x, -y, z).
        for (glm::quat& q : m.rotations)
            q = glm::quat(q.w, -q.x, -q.y, q.z);
        for (glm::vec3& p : m.positions)
            p.z = -p.z;
        out.tracks.push_back(std::move(m));
    }
    return out;
}

BoneClip& BoneClip::Move(const std::string& bone, float time, const glm::vec3& offset) {
    BoneTrack& t = TrackFor(bone);
    InsertKey(t.positionTimes, t.positions, time, offset);
    return *this;
}

BonePose BoneClip::Sample(const BoneTrack& track, float time) const {
    BonePose pose;
    if (!track.rotations.empty()) {
        const auto [i, f] = Bracket(track.rotationTimes, time);
        if (f <= 0.0f || i + 1 >= track.rotations.size()) {
            pose.rotation = track.rotations[i];
        } else {
            glm::quat b = track.rotations[i + 1];
            // A quaternion and its negation are the same rotation, so flipping on a negative dot
            // product takes the shorter arc.
            if (glm::dot(track.rotations[i], b) < 0.0f)
                b = -b;
            pose.rotation = glm::normalize(glm::slerp(track.rotations[i], b, f));
        }
    }
    if (!track.positions.empty()) {
        const auto [i, f] = Bracket(track.positionTimes, time);
        pose.offset = (f <= 0.0f || i + 1 >= track.positions.size())
                          ? track.positions[i]
                          : glm::mix(track.positions[i], track.positions[i + 1], f);
    }
    return pose;
}

}  // namespace qv
