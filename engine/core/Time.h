#pragma once
#include <cstdint>

namespace qv {

class World;

/// Frame and game time. Read anywhere on the main thread; only the World's frame loop moves it.
/// Units are seconds. "Scaled" time stops when the time scale is 0 (the tutorial's pause);
/// "real" time never stops and drives advert pacing.
class Time {
  public:
    /// Scaled duration of the current frame; inside FixedUpdate and fixed-step routines it is the
    /// fixed delta instead, so the same per-step code reads the right value in both places.
    static float DeltaTime();
    /// Unscaled duration of the current frame (after the long-frame cap).
    static float UnscaledDeltaTime();
    /// Length of one physics step: 0.02 s unless changed.
    static float FixedDeltaTime();
    /// Changes the physics step length (must be > 0; values <= 0 are refused with a warning).
    static void SetFixedDeltaTime(float seconds);
    /// Global time scale: 1 normal, 0 stops fixed steps and scaled waits.
    static float TimeScale();
    /// Sets the time scale; negative or non-finite values are refused with a warning.
    static void SetTimeScale(float scale);
    /// Scaled game time since the world started, advanced once per frame.
    static double GameTime();
    /// Scaled time at the current (or last) fixed step.
    static double FixedTime();
    /// Unscaled time since the world started, advanced once per frame.
    static double UnscaledTime();
    /// Real time since start-up. In fixed-frame-time mode (headless) it is simulated from the
    /// frame times, so that a seeded run repeats exactly.
    static double RealtimeSinceStartup();
    /// Number of frames begun since the world started (the first frame is 1).
    static std::int64_t FrameCount();
    /// Number of fixed steps run since the world started.
    static std::int64_t FixedStepCount();
    /// True while FixedUpdate, fixed-step routines or the physics step run.
    static bool InFixedStep();

    /// Puts every value back to its start (fixed delta 0.02, scale 1). Called by World's constructor.
    static void Reset();

  private:
    friend class World;
    struct State {
        double deltaTime = 0, unscaledDeltaTime = 0, fixedDeltaTime = 0.02, timeScale = 1;
        double gameTime = 0, fixedTime = 0, unscaledTime = 0, realTime = 0;
        std::int64_t frameCount = 0, fixedStepCount = 0;
        bool inFixedStep = false;
    };
    static State& S();
};

}  // namespace qv
