/*
 * Turns a screen size in pixels into widget sizes, a panel scale, a camera size and a banner
 * height. The functions share no state and can be called in any order. Because 1280 stands for the
 * screen's height, W / H × 1280 is the screen's width in reference units, which the width formulas
 * build on.
 */
#include "game/ui/FitRules.h"

#include <algorithm>
#include <cmath>

namespace quorvex {

namespace {
// Truncation toward zero of a float computation, as the widgets store integer sizes.
int Trunc(double v) {
    return int(std::trunc(v));
}
}  // namespace

glm::ivec2 FitRules::WidgetFit(int W, int H, int width, int height) {
    if (H <= 0 || W <= 0)
        return {width, height};
    // On 1080 × 2400 the width decides: s is 1.5, and a 100-unit widget becomes 1280 × 1.5 × 100 /
    // 2400 = 80.
    const double s = std::min(double(W) / 720.0, double(H) / 1280.0);
    return {Trunc(1280.0 * s * width / H), Trunc(1280.0 * s * height / H)};
}

bool FitRules::WidgetFitNew(int W, int H, int width, int originWidth, int& outWidth) {
    if (H <= 0 || W <= 0 || originWidth == 0)
        return false;
    if (float(H) / float(W) >= ReferenceAspect)
        return false;
    // A 1536 × 2048 screen is 960 reference units wide, so width 720 with originWidth 720 becomes
    // 960.
    outWidth = Trunc(double(W) / H * 1280.0 * width / originWidth);
    return true;
}

int FitRules::ResizeFitWidth(int W, int H, int width, int originWidth) {
    if (H <= 0 || originWidth == 0)
        return width;
    return Trunc(double(W) / H * 1280.0 * width / originWidth);
}

glm::ivec2 FitRules::ResizePortrait(int W, int H, int width, int height, int originWidth) {
    if (H <= 0 || originWidth == 0)
        return {width, height};
    const double a = double(W) / H * 1280.0;
    // Height may shrink along with the width but never grows past the given one.
    return {Trunc(a * width / originWidth), std::min(height, Trunc(a * height / originWidth))};
}

float FitRules::ScaleUI(int W, int H) {
    if (H <= 0)
        return 1.0f;
    return std::clamp(float(W) / float(H) * ReferenceAspect, 0.0f, 1.0f);
}

float FitRules::BGFitOrthoSize(int W, int H) {
    if (W <= 0 || H <= 0)
        return 5.0f;
    const float ratio = float(H) / float(W);
    if (ratio >= ReferenceAspect)
        return 5.0f;
    // At H / W = 1.3333 the shortfall of 0.4444 takes off 1.19, giving about 3.81.
    return std::clamp(5.0f - 1.74f * (ReferenceAspect - ratio) / 0.648f, 2.0f, 5.0f);
}

int FitRules::BannerHeight(float dpi, int bottomInsetPixels, int H) {
    if (H <= 0)
        return 0;
    return Trunc((double(dpi) / 160.0 * 50.0 + bottomInsetPixels) * 1280.0 / H * 2.0);
}

}  // namespace quorvex
