/*
 * Keeps the quality switches in one function-local State; the setters here clamp their input, and
 * ShadowMapSize and Describe derive their results from it.
 */
#include "engine/render/RenderSettings.h"

#include <algorithm>

namespace qv {

RenderSettings::State& RenderSettings::S() {
    static State state;
    return state;
}

void RenderSettings::SetAntiAliasing(int samples) {
    S().antiAliasing = std::clamp(samples, 0, 8);
}
void RenderSettings::SetMasterTextureLimit(int levels) {
    S().masterTextureLimit = std::clamp(levels, 0, 3);
}

int RenderSettings::ShadowMapSize() {
    switch (S().shadows) {
        case ShadowQuality::Low:
            return 512;
        case ShadowQuality::Medium:
            return 1024;
        case ShadowQuality::High:
            return 2048;
        default:
            return 0;
    }
}

std::string RenderSettings::Describe() {
    // Indexed by the numeric value of ShadowQuality, so the order must match the enum.
    static const char* names[] = {"off", "low", "medium", "high"};
    const State& s = S();
    // Sample counts 0 and 1 both print "off". A texture limit of 2 prints "1/4", because 1 << 2 is
    // 4.
    return "anti-aliasing " +
           (s.antiAliasing > 1 ? std::to_string(s.antiAliasing) + "x" : std::string("off")) + ", shadows " +
           names[int(s.shadows)] + ", textures " +
           (s.masterTextureLimit == 0 ? "full" : "1/" + std::to_string(1 << s.masterTextureLimit)) +
           ", anisotropic " + (s.anisotropic ? "on" : "off");
}

}  // namespace qv
