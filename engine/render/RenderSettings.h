#pragma once
#include <string>

namespace qv {

/// Engine-wide rendering quality switches, set once at start-up from the device grade and read
/// by the renderer whenever it (re)creates its targets. Main thread only.
class RenderSettings {
  public:
    /// How finely shadows are sampled; None switches the shadow pass off.
    enum class ShadowQuality { None = 0, Low = 1, Medium = 2, High = 3 };

    /// Multisample count of the main target (0 or 1 = off).
    static int AntiAliasing() { return S().antiAliasing; }
    static void SetAntiAliasing(int samples);
    /// Shadow map quality; None disables the shadow pass.
    static ShadowQuality Shadows() { return S().shadows; }
    static void SetShadows(ShadowQuality q) { S().shadows = q; }
    /// Shadow map edge length in texels for the current quality (0 when shadows are off).
    static int ShadowMapSize();
    /// Mip levels dropped from every texture: 0 full resolution, 1 half resolution.
    static int MasterTextureLimit() { return S().masterTextureLimit; }
    static void SetMasterTextureLimit(int levels);
    /// Anisotropic filtering on textures that ask for it.
    static bool AnisotropicFiltering() { return S().anisotropic; }
    static void SetAnisotropicFiltering(bool on) { S().anisotropic = on; }
    /// One line describing every switch, for the log and the overlay.
    static std::string Describe();
    /// Back to the defaults (4x AA, medium shadows, full textures, anisotropic on).
    static void Reset() { S() = State{}; }

  private:
    struct State {
        int antiAliasing = 4;
        ShadowQuality shadows = ShadowQuality::Medium;
        int masterTextureLimit = 0;
        bool anisotropic = true;
    };
    static State& S();
};

}  // namespace qv
