#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/BoneClip.h"

namespace qv {

/// Bone clips by name, the names the controllers' states give as "clip" (art code registers its
/// rig's clips once at start-up). Main thread only.
class BoneClipLibrary {
  public:
    /// Registers (or replaces) `clip` under its name; null is ignored.
    static void Register(std::shared_ptr<const BoneClip> clip);
    /// The clip named `name`, or null (no log line: the sampler reports a missing clip once).
    static std::shared_ptr<const BoneClip> Find(std::string_view name);
    /// True when a clip of that name is registered.
    static bool Contains(std::string_view name);
    /// Every registered name, sorted.
    static std::vector<std::string> Names();
    /// Forgets every clip (tests).
    static void Clear();
};

}  // namespace qv
