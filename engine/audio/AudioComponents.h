#pragma once

namespace qv {

/// Registers the audio module's component types (AudioSource) with ComponentRegistry, so that
/// templates and scenes can name them. Call once at start-up before the first template loads;
/// calling again is harmless.
class AudioComponents {
  public:
    AudioComponents() = delete;
    /// Registers every audio component type; true when all registered.
    static bool Register();
};

}  // namespace qv
