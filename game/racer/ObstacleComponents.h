#pragma once

namespace quorvex {

/// Registration of the climbing and hanging obstacles and their racer controllers with
/// qv::ComponentRegistry, so that track pieces and the racer template can name them: LadderPlatform,
/// LadderControl, LadderExit, PolePlatform, PoleControl, RopeSpawn, Rope, RopeControl, RopeExit,
/// Swing, SwingRotate, SwingControl, Zipline, ZiplineControl. Also registers the physics types the
/// pieces are built from. Call once at start-up, before the first template loads (a template that
/// loaded earlier is parsed again); calling it again is harmless.
class ObstacleComponents {
  public:
    ObstacleComponents() = delete;
    /// Registers every obstacle component type.
    static void Register();
};

}  // namespace quorvex
