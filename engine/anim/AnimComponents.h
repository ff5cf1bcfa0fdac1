#pragma once

namespace qv {

/// Registration of the animation module's component types with the ComponentRegistry.
class AnimComponents {
  public:
    /// Registers Animator and Animation so that templates can create them by name. Call once at
    /// start-up, before the first template loads; calling it again is harmless.
    static void Register();
};

}  // namespace qv
