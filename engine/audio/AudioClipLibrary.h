#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace qv {

/// Every clip of the run by name, so that scenes and templates name clips as text ("Button01")
/// and code asks for them by the same name. Filled at start-up (the game's sound bank, loaded
/// files); lives until Clear or the end of the process. Main thread only.
class AudioClipLibrary {
  public:
    AudioClipLibrary() = delete;

    /// Adds `clip` under its name, replacing a clip of the same name (sources that already hold
    /// the old one keep playing it). A null clip or an empty name is refused with a warning.
    static void Add(std::shared_ptr<AudioClip> clip);
    /// The clip named exactly `name`, or null. The first miss of each name logs one warning
    /// ("audio: no clip named '...'"); an empty name returns null without a line.
    static std::shared_ptr<AudioClip> Find(std::string_view name);
    /// True when a clip of that name is present. Never logs.
    static bool Contains(std::string_view name);
    /// Every name, sorted.
    static std::vector<std::string> Names();
    /// Drops every clip and forgets which misses were reported (tests; a reload).
    static void Clear();
};

}  // namespace qv
