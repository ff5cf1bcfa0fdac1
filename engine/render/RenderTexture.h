#pragma once
#include <memory>
#include <string>

#include "engine/render/RenderTypes.h"
#include "engine/render/Texture.h"

namespace qv {

class RenderDevice;

/// An off-screen picture a camera or an image effect draws into: a colour attachment (sampled
/// through ColorTexture()), an optional depth buffer, optionally multisampled, and optionally a
/// second attachment with encoded depth and normals (for outline effects). The device target is
/// made on first use and again after a device change. The screen itself is wrapped as a render
/// texture too (IsScreen), so that effects can blit to "the output" without caring which it is.
///
/// Temporary render textures (GetTemporary/ReleaseTemporary) come from a pool and are reused
/// across frames; the renderer frees those unused for a while. Main thread only.
class RenderTexture {
  public:
    /// A render texture of `width` × `height` pixels with a 24-bit depth buffer when `depthBits` > 0.
    RenderTexture(int width, int height, int depthBits = 24, TextureFormat format = TextureFormat::RGBA8,
                  int samples = 1, bool depthNormals = false);
    /// Releases the device target.
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    /// A stand-in for the screen (framebuffer 0) of the given size; never sampled.
    static std::unique_ptr<RenderTexture> WrapScreen(int width, int height);

    int Width() const { return width; }
    int Height() const { return height; }
    TextureFormat Format() const { return desc.colorFormat; }
    int Samples() const { return desc.samples; }
    bool HasDepth() const { return desc.depth; }
    bool HasDepthNormals() const { return desc.colorCount > 1; }
    bool IsScreen() const { return screen; }
    /// Changes the size (a screen wrapper follows the window; others drop their target).
    void Resize(int width, int height);

    /// The colour picture as a texture for materials. Reads as no texture while not created,
    /// and for multisampled or screen targets (resolve those first).
    const std::shared_ptr<Texture>& ColorTexture() const { return colorView; }
    /// The encoded depth-and-normals picture (only with `depthNormals`).
    const std::shared_ptr<Texture>& DepthNormalsTexture() const { return depthNormalsView; }

    /// Makes the device target now; false (logged by the device) when it cannot be made.
    bool Create();
    /// Frees the device target (it is made again on next use).
    void Release();
    /// True while a device target exists for the current device.
    bool IsCreated() const;
    /// The device target, created on demand (0 for the screen, and on failure).
    GpuId Target(RenderDevice& device);

    /// A pooled render texture; give it back with ReleaseTemporary in the same or a later frame.
    static RenderTexture* GetTemporary(int width, int height, int depthBits = 0,
                                       TextureFormat format = TextureFormat::RGBA8, int samples = 1,
                                       bool depthNormals = false);
    /// Returns a temporary to the pool. Null is ignored; a pointer that is not a temporary in use
    /// is refused with a warning.
    static void ReleaseTemporary(RenderTexture* texture);
    /// Frees pooled temporaries that were not used for `idleFrames` calls of this function (the
    /// renderer calls it once per frame).
    static void CollectTemporaries(int idleFrames = 30);
    /// Temporaries in the pool (in use or free).
    static int PooledCount();
    /// Temporaries currently handed out.
    static int TemporariesInUse();
    /// Frees every free temporary at once (device shutdown, tests).
    static void ClearPool();

  private:
    struct ScreenTag {};
    RenderTexture(ScreenTag, int width, int height);
    void RefreshViews(RenderDevice* device);

    TargetDesc desc;
    int width = 1;
    int height = 1;
    bool screen = false;
    GpuId gpu = 0;
    std::uint64_t gpuGeneration = 0;
    std::shared_ptr<Texture> colorView;
    std::shared_ptr<Texture> depthNormalsView;
};

}  // namespace qv
