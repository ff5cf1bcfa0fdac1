#pragma once

namespace quorvex {

/// Registration of the track-object trigger and launcher component types with
/// qv::ComponentRegistry, so that racer, piece and level templates can name them: TriggerManager,
/// CollisionManager, DirectionCheck, Ramp, RampControl, Trampoline, SlidePlatform, ForceArea,
/// FlipPlatform, BreakForce, Teleport, and the finish line the trigger handler recognises
/// (LevelFinish; the key is the race flow's and registers with the level's types). Call once at start-up,
/// before the first template loads (with the racer's own registration); calling it again is harmless.
class TriggerComponents {
  public:
    TriggerComponents() = delete;
    /// Registers every type listed above.
    static void Register();
};

}  // namespace quorvex
