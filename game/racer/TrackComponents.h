#pragma once

namespace quorvex {

/// Registration of everything a track template may name: the racer's own types, the climbing and
/// hanging obstacles, the triggers and launchers, and the track's own markers (StartMarker). Tools
/// that load a track without the game's start-up (the ride tool, benchmarks, scenario tests) call
/// it once before the first template loads; calling it again is harmless.
class TrackComponents {
  public:
    TrackComponents() = delete;
    /// Registers every type listed above.
    static void Register();
};

}  // namespace quorvex
