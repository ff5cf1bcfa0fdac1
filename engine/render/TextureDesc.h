#pragma once
#include <cstdint>

namespace qv {

/// Pixel formats of textures and render targets.
enum class TextureFormat : std::uint8_t {
    RGBA8,   ///< 8 bits per channel; the default everywhere
    RGB565,  ///< 16-bit colour without alpha (cheap quarter-size effect buffers)
    Depth    ///< 16-bit depth, sampled with comparison (shadow maps: the light's fitted depth range
             ///< needs no more, and a software renderer keeps it in half the memory of 24-bit)
};

/// Texture sampling.
enum class TextureFilter : std::uint8_t { Nearest, Bilinear, Trilinear };
/// Texture addressing outside 0..1.
enum class TextureWrap : std::uint8_t { Repeat, Clamp };

/// What a texture is made of.
struct TextureDesc {
    int width = 1;
    int height = 1;
    TextureFormat format = TextureFormat::RGBA8;
    TextureFilter filter = TextureFilter::Bilinear;
    TextureWrap wrap = TextureWrap::Repeat;
    bool mipmaps = false;
    float anisotropy = 1.0f;  ///< 1 = off
};

}  // namespace qv
