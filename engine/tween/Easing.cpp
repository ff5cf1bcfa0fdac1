/*
 * Maps linear progress to eased progress with one closed formula per curve. Evaluate first forces
 * its input into 0..1, then a switch picks the formula; the three bounce curves share OutBounce,
 * flipped or rescaled as needed. Tween::Seek calls it for the states it applies, and DescribeEnum
 * lists the same curves by name.
 */
#include "engine/tween/Easing.h"

#include <algorithm>
#include <cmath>

namespace qv {
namespace {

constexpr float kPi = 3.14159265358979f;

float OutBounce(float t) {
    // Four parabolas, each shifted in time and lifted so that it reaches 1 where it meets the
    // next. Because n is d squared, the first gets to 1 at t = 1/d. The second has its low point
    // of 0.75 at 1.5/d and climbs 0.25 on either side, again to 1. Changing n or d alone would
    // break these joins.
    const float n = 7.5625f, d = 2.75f;
    if (t < 1.0f / d)
        return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

}  // namespace

const EnumInfo& DescribeEnum(Ease*) {
    // Built on the first call and shared by later ones, so the returned reference stays valid. The
    // numbers follow the order of the enumerators in Easing.h and must change with it.
    static const EnumInfo info{
        "Ease",
        {{"Linear", 0},     {"InSine", 1},     {"OutSine", 2},     {"InOutSine", 3},   {"InQuad", 4},
         {"OutQuad", 5},    {"InOutQuad", 6},  {"InCubic", 7},     {"OutCubic", 8},    {"InOutCubic", 9},
         {"InQuart", 10},   {"OutQuart", 11},  {"InOutQuart", 12}, {"InExpo", 13},     {"OutExpo", 14},
         {"InOutExpo", 15}, {"InCirc", 16},    {"OutCirc", 17},    {"InOutCirc", 18},  {"InBack", 19},
         {"OutBack", 20},   {"InOutBack", 21}, {"InElastic", 22},  {"OutElastic", 23}, {"InOutElastic", 24},
         {"InBounce", 25},  {"OutBounce", 26}, {"InOutBounce", 27}}};
    return info;
}

float Easing::Evaluate(Ease ease, float t) {
    if (!std::isfinite(t))
        t = 0.0f;
    // The finite check has to come first because clamp passes NaN through. InCirc relies on this
    // range: above 1 it would take the root of a negative number.
    t = std::clamp(t, 0.0f, 1.0f);
    // c3 is c1 + 1 so that InBack ends at c3 - c1 = 1; on the way it dips to about -0.1 near t =
    // 0.42.
    const float c1 = 1.70158f, c2 = c1 * 1.525f, c3 = c1 + 1.0f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * kPi / 2.0f);
        case Ease::OutSine:
            return std::sin(t * kPi / 2.0f);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1.0f) / 2.0f;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::InOutQuad:
            // The second half mirrors the first around the midpoint: t = 0.25 gives 0.125 and t =
            // 0.75 gives 0.875.
            return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) / 2.0f;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1.0f - std::pow(1.0f - t, 3.0f);
        case Ease::InOutCubic:
            return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) / 2.0f;
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart:
            return 1.0f - std::pow(1.0f - t, 4.0f);
        case Ease::InOutQuart:
            return t < 0.5f ? 8.0f * t * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 4.0f) / 2.0f;
        case Ease::InExpo:
            // At t = 0 the power would be 2^-10, about 0.001, so 0 is returned outright.
            return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * t - 10.0f);
        case Ease::OutExpo:
            return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            if (t <= 0.0f || t >= 1.0f)
                return t;
            return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f
                            : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
        case Ease::InCirc:
            return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc:
            return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc:
            return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                            : (std::sqrt(1.0f - std::pow(-2.0f * t + 2.0f, 2.0f)) + 1.0f) / 2.0f;
        case Ease::InBack:
            return c3 * t * t * t - c1 * t * t;
        case Ease::OutBack:
            return 1.0f + c3 * std::pow(t - 1.0f, 3.0f) + c1 * std::pow(t - 1.0f, 2.0f);
        case Ease::InOutBack:
            return t < 0.5f
                       ? (std::pow(2.0f * t, 2.0f) * ((c2 + 1.0f) * 2.0f * t - c2)) / 2.0f
                       : (std::pow(2.0f * t - 2.0f, 2.0f) * ((c2 + 1.0f) * (t * 2.0f - 2.0f) + c2) + 2.0f) /
                             2.0f;
        case Ease::InElastic: {
            if (t <= 0.0f || t >= 1.0f)
                return t;
            // A third of a turn per tenth of progress, so one swing lasts 0.3. At t = 0 the
            // formula misses 0 slightly, hence the early return.
            const float c4 = 2.0f * kPi / 3.0f;
            return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * c4);
        }
        case Ease::OutElastic: {
            if (t <= 0.0f || t >= 1.0f)
                return t;
            const float c4 = 2.0f * kPi / 3.0f;
            return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * c4) + 1.0f;
        }
        case Ease::InOutElastic: {
            if (t <= 0.0f || t >= 1.0f)
                return t;
            const float c5 = 2.0f * kPi / 4.5f;
            return t < 0.5f
                       ? -(std::pow(2.0f, 20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * c5)) / 2.0f
                       : (std::pow(2.0f, -20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * c5)) / 2.0f +
                             1.0f;
        }
        case Ease::InBounce:
            return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f
                            : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
    }
    // Reached only by a value that matches no enumerator, such as a cast integer; it then acts as
    // Linear.
    return t;
}

}  // namespace qv
