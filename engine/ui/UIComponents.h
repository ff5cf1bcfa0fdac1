#pragma once

namespace qv {

/// Registers the UI toolkit's component types with ComponentRegistry so that templates can
/// create them (UIRoot, UIRect, UIPanel, UISprite, UILabel, UITexture, UIButton, UISlider,
/// UIInputField, UIGrid, UIScrollView). Call once at start-up, before the first template loads
/// (calling again is harmless).
class UIComponents {
  public:
    /// True when every type registered.
    static bool Register();
};

}  // namespace qv
