#pragma once

namespace quorvex {

/// Registration of the racer's component types with qv::ComponentRegistry, so that templates can
/// name them. Also registers what the racer template is built from: the engine's physics and
/// animation types, the obstacle controllers (ObstacleComponents) and the trigger and bike-contact
/// handlers (TriggerComponents). Call once at start-up (GameApp::RegisterComponents), before the first
/// template loads; calling it again is harmless.
class RacerComponents {
  public:
    RacerComponents() = delete;
    /// Registers every racer component type.
    static void Register();
};

}  // namespace quorvex
