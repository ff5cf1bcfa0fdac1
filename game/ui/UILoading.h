#pragma once

namespace quorvex {

/// The in-scene loading bar of the game scene. For now it holds the progress value that the
/// loading scene hands over (0..100); the bar itself, which continues from this value, comes with
/// the screens.
class UILoading {
  public:
    /// Loading progress shared by the two scenes, 0..100. The loading scene writes it while the
    /// native loading cover is gone; the game scene's bar starts from it.
    static inline float curprogress = 0;
};

}  // namespace quorvex
