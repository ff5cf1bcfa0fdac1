#pragma once

namespace quorvex {

/// Loading progress shared by the two scenes, 0..100. The loading scene (GameInit) writes it while
/// it waits for the native loading cover to go; the game scene's loading bar (UILoading, whose
/// `curprogress` is this value) starts from it. It lives with the race flow, below the screens,
/// because the loading scene writes it before any screen exists.
class LoadingProgress {
  public:
    LoadingProgress() = delete;
    /// The progress, 0..100.
    static inline float curprogress = 0;
};

}  // namespace quorvex
