#pragma once
#include <string>
#include <vector>

namespace quorvex {

/// The rider rig's keyframed bone clips (the "clip" names of assets/Animators/Rider.json): riding,
/// the five jumps, falling, the wall, every obstacle pose, the force-area hand-over-hand and one
/// dance per trick, each dance in a right- and a left-handed version. Poses are relative to the
/// rig's rest pose (seated on the bike). Register() puts them into qv::BoneClipLibrary.
class RiderClips {
  public:
    RiderClips() = delete;
    /// Builds and registers every clip (again: replaces them).
    static void Register();
    /// The names Register() provides.
    static std::vector<std::string> Names();
};

}  // namespace quorvex
