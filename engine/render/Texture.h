#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/RenderTypes.h"

namespace qv {

class RenderDevice;
class RenderTexture;

/// A 2-D texture: either pixels kept on the CPU and uploaded on first use (loaded pictures,
/// generated art), or the colour or depth attachment of a RenderTexture (then it has no pixels and
/// reads as "no texture" once its render texture is released). Share through std::shared_ptr.
class Texture {
  public:
    /// A texture of `width` × `height` RGBA8 pixels given top row first (the order of image
    /// files). A pixel array of the wrong size is replaced by opaque magenta, with a warning.
    Texture(int width, int height, std::vector<std::uint8_t> rgbaTopDown, std::string name = "");
    /// Frees the device copy (when its device is the current one).
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    /// Loads a PNG or JPEG picture by resource path ("Textures/Maps/map_1", extension optional).
    /// Null (with a warning) when missing, refused or undecodable. Loaded pictures are mipmapped,
    /// trilinear and ask for anisotropic filtering.
    static std::shared_ptr<Texture> Load(std::string_view resourcePath);
    /// A 1 × 1 opaque white texture (the stand-in for "no texture" in shaders that sample one).
    static const std::shared_ptr<Texture>& White();
    /// A soft round dot with alpha falling off to the edge: the default particle.
    static const std::shared_ptr<Texture>& SoftDot();

    const std::string& Name() const { return name; }
    /// Size in pixels (of the full-resolution picture; the master texture limit may upload less).
    int Width() const { return width; }
    int Height() const { return height; }

    /// Sampling; changing it re-uploads on next use.
    void SetFilter(TextureFilter f);
    void SetWrap(TextureWrap w);
    void SetMipmaps(bool on);
    /// Anisotropy asked for (1 = off); applied only while RenderSettings allow it.
    void SetAnisotropy(float level);
    TextureFilter Filter() const { return desc.filter; }
    TextureWrap Wrap() const { return desc.wrap; }

    /// The CPU pixels (top row first) for code that paints into the texture (the UI's atlases);
    /// call PixelsChanged afterwards so that the next Upload sends them. Empty for attachments.
    std::vector<std::uint8_t>& EditPixels() { return pixels; }
    /// The pixels changed: the next Upload sends them again.
    void PixelsChanged() { dirty = true; }
    /// Replaces size and pixels (a growing atlas); the object stays the same, so quads that point
    /// at it stay valid. A pixel array of the wrong size is refused with a warning (false).
    bool Reset(int width, int height, std::vector<std::uint8_t> rgbaTopDown);
    /// Uploads at full size whatever RenderSettings::MasterTextureLimit says: the UI's atlases
    /// are made at the window's scale and drawn one texel per pixel, so halving them only blurs.
    void SetFullResolution(bool on) {
        dirty |= fullResolution != on;
        fullResolution = on;
    }

    /// The device texture, uploading first when needed. 0 when this is an attachment whose render
    /// texture is gone (or was made on another device).
    GpuId Upload(RenderDevice& device);

  private:
    friend class RenderTexture;
    // An attachment view owned by a RenderTexture.
    Texture(int width, int height, std::string name, GpuId id, std::uint64_t generation);
    void Detach() { gpu = 0; }

    std::string name;
    int width = 1;
    int height = 1;
    std::vector<std::uint8_t> pixels;  // top row first; empty for attachments
    TextureDesc desc;
    float anisotropyWanted = 1.0f;
    bool attachment = false;
    bool fullResolution = false;
    GpuId gpu = 0;
    std::uint64_t gpuGeneration = 0;
    int uploadedLimit = -1;
    bool uploadedAniso = false;
    bool dirty = true;
};

}  // namespace qv
