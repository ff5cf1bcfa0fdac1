#pragma once

namespace qv {

class RenderTexture;

/// Implemented by a component on a camera's object to post-process that camera's picture. While
/// the component is active and enabled, the renderer calls OnRenderImage once per frame the camera
/// draws, in component order, chaining the effects: each reads `source` (the scene, or the previous
/// effect's output) and must write every pixel of `destination` (a temporary, or for the last
/// effect the camera's real output, which may be the screen). Use Graphics::Blit to draw, and
/// RenderTexture::GetTemporary/ReleaseTemporary for scratch pictures. If the camera asked for
/// depth and normals (Camera::depthTextureMode), "_CameraDepthNormalsTexture" is bound globally
/// while the effects run.
class ImageEffect {
  public:
    virtual ~ImageEffect() = default;
    /// Draws `source` into `destination` through the effect. Never throws.
    virtual void OnRenderImage(RenderTexture& source, RenderTexture& destination) = 0;
    /// Asked each frame, before OnRenderImage, when another effect follows this one on the camera:
    /// return true when `next` has taken this effect's work for this frame and will draw it inside
    /// its own pass. The renderer then skips this effect's OnRenderImage and hands `next` the same
    /// source, which saves a full-screen pass (on a software renderer, about a scene's worth of
    /// fill). `next` must then draw this effect's look in its very next OnRenderImage. Default: no.
    virtual bool FoldInto(ImageEffect& next) {
        (void)next;
        return false;
    }
};

}  // namespace qv
