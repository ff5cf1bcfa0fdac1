#pragma once

namespace qv {

/// Registers the tween components (TweenAlpha, TweenScale, TweenPosition, TweenRotation) for
/// templates. Call once at start-up, before the first template loads (again is harmless).
class TweenComponents {
  public:
    /// True when every type registered.
    static bool Register();
};

}  // namespace qv
