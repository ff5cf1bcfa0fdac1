/*
 * Moves a linear factor between 0 and 1 each frame, eases it and hands the result to the derived
 * Apply. The stored factor is the value before easing, so a reversal goes on from the same point.
 */
#include "engine/tween/UITweener.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"

namespace qv {

const EnumInfo& DescribeEnum(TweenStyle*) {
    static const EnumInfo info{"TweenStyle", {{"Once", 0}, {"Loop", 1}, {"PingPong", 2}}};
    return info;
}

void UITweener::Play(bool dir) {
    forward = dir;
    if (!Enabled())
        SetEnabled(true);
}

void UITweener::ResetToBeginning() {
    factor = forward ? 0.0f : 1.0f;
    waited = 0.0f;
}

void UITweener::Sample(float f) {
    // std::clamp would let a NaN through, so non-finite input becomes 0 first.
    factor = std::clamp(std::isfinite(f) ? f : 0.0f, 0.0f, 1.0f);
    Apply(Easing::Evaluate(ease, factor));
}

void UITweener::OnEnable() {
    waited = 0.0f;
}

void UITweener::Update() {
    const float dt = ignoreTimeScale ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    if (waited < delay) {
        waited += dt;
        if (waited < delay)
            return;
    }
    // Without a positive duration one frame covers the whole range.
    const float step = duration > 0.0f ? dt / duration : 1.0f;
    factor += forward ? step : -step;
    bool finished = false;
    switch (style) {
        case TweenStyle::Once:
            if (factor >= 1.0f || factor <= 0.0f) {
                factor = std::clamp(factor, 0.0f, 1.0f);
                finished = true;
            }
            break;
        case TweenStyle::Loop:
            // Keeps the overshoot: 1.25 becomes 0.25.
            if (factor > 1.0f || factor < 0.0f)
                factor -= std::floor(factor);
            break;
        case TweenStyle::PingPong:
            // Reflects the overshoot: 1.1 becomes 0.9. The clamp below catches steps longer than a
            // whole run.
            if (factor > 1.0f) {
                factor = 2.0f - factor;
                forward = !forward;
            } else if (factor < 0.0f) {
                factor = -factor;
                forward = !forward;
            }
            factor = std::clamp(factor, 0.0f, 1.0f);
            break;
    }
    Apply(Easing::Evaluate(ease, factor));
    if (finished) {
        // Disabled before the event, so that a handler can call Play and have it stay enabled.
        SetEnabled(false);
        OnFinished.Invoke();
    }
}

}  // namespace qv
