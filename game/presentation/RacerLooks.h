#pragma once

namespace quorvex {

/// The looks of what the racer code builds: the riders' art (RiderArt: skin descriptors and bone
/// clips) and the track pieces' looks (PieceLooks). The racer's own registrations (RacerComponents,
/// TrackComponents) do not know the art above them, so whoever builds racers or tracks to look at
/// or to animate them registers this beside them (GameApp, the ride tool, tests). Calling it again
/// is harmless.
class RacerLooks {
  public:
    RacerLooks() = delete;
    /// Registers the rider art and the piece looks.
    static void Register();
};

}  // namespace quorvex
