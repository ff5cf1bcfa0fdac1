#pragma once
#include <glm/vec2.hpp>

namespace quorvex {

/// How the screens fit a real screen: the arithmetic of each way a widget or the background is
/// resized, and of the banner strip, kept apart from the widgets so that it can be checked alone. The UI is
/// laid out for a 720 × 1280 portrait reference screen; W and H below are the real screen in pixels (H > 0; a
/// zero or negative height answers the reference screen's value). Sizes are in reference units, truncated
/// toward zero as integers like the widgets store them.
class FitRules {
  public:
    FitRules() = delete;

    /// Height over width of the reference screen (1280 / 720).
    static constexpr float ReferenceAspect = 1.7777778f;

    /// A widget kept inside the screen: s = min(W / 720, H / 1280); size = ⌊1280 × s × size / H⌋ per axis.
    static glm::ivec2 WidgetFit(int W, int H, int width, int height);
    /// A widget widened on wide screens: only screens wider than the reference (H / W < 1.7777778) change the
    /// width, to ⌊W / H × 1280 × width / originWidth⌋; otherwise nothing (false).
    static bool WidgetFitNew(int W, int H, int width, int originWidth, int& outWidth);
    /// A widget as wide as the screen allows: ⌊W / H × 1280 × width / originWidth⌋ on every screen.
    static int ResizeFitWidth(int W, int H, int width, int originWidth);
    /// A widget resized to a portrait screen: a = W / H × 1280; (⌊a × width / originWidth⌋,
    /// min(height, ⌊a × height / originWidth⌋)).
    static glm::ivec2 ResizePortrait(int W, int H, int width, int height, int originWidth);
    /// The uniform scale of whole panels: clamp(W / H × 1.7777778, 0, 1).
    static float ScaleUI(int W, int H);
    /// The background camera's orthographic size: 5 when H / W ≥ 1.7777778, else
    /// clamp(5 − 1.74 × (1.7777778 − H / W) / 0.648, 2, 5).
    static float BGFitOrthoSize(int W, int H);

    /// The banner strip's height: ((dpi / 160) × 50 + bottom inset in pixels) × 1280 / H × 2,
    /// truncated. A 320-dpi 1920-pixel-high screen without inset gives 133.
    static int BannerHeight(float dpi, int bottomInsetPixels, int H);
};

}  // namespace quorvex
