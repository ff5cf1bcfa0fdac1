#pragma once
#include "engine/render/RenderTypes.h"

namespace qv {

class Material;
class RenderTexture;

/// Full-screen drawing for image effects, on the current render device. Main thread only, and
/// only while a device exists (otherwise the calls do nothing and say so once).
class Graphics {
  public:
    /// Copies `source` into `destination` (scaled with bilinear filtering when the sizes differ).
    static void Blit(RenderTexture& source, RenderTexture& destination);
    /// Draws `destination` full through `material` with "_MainTex" = `source` (the material keeps
    /// that texture). `pass` −1 draws every pass of the shader in order. A pass that does not exist
    /// or does not compile draws nothing (logged once by the shader).
    static void Blit(RenderTexture& source, RenderTexture& destination, Material& material, int pass = -1);
    /// True when full-screen effects can run (render targets exist). The headless device says yes,
    /// so that a headless run takes the same decisions as a windowed one.
    static bool SupportsImageEffects();
    /// True when render textures of `format` can be drawn into.
    static bool SupportsRenderTextureFormat(TextureFormat format);
};

}  // namespace qv
