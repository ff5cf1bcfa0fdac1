#pragma once
#include <cstdint>

#include <glm/gtc/type_precision.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

// Plain value types shared by the renderer and its device backends. No behaviour lives here.

namespace qv {

/// A device resource id; 0 means "none" (and, for targets, the screen).
using GpuId = std::uint32_t;

/// The one vertex layout every mesh uses (36 bytes, interleaved): flat-shaded low-poly art
/// carries its look in per-vertex colours, so a colour slot is always there.
struct MeshVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::u8vec4 color{255, 255, 255, 255};
    glm::vec2 uv{0.0f};
};

/// Per-instance transform of an instanced draw (vertex attributes 4–10): the object-to-world
/// matrix by columns, then the normal matrix by columns (w unused).
struct InstanceData {
    glm::vec4 model[4];
    glm::vec4 normal[3];
};

/// How a pass blends its output with what is already in the target.
enum class BlendMode : std::uint8_t {
    Opaque,    ///< no blending
    Alpha,     ///< src·a + dst·(1−a)
    Additive,  ///< src·a + dst
    Multiply   ///< src·dst
};

/// Which triangle faces are dropped.
enum class CullMode : std::uint8_t { Back, Front, Off };

/// Depth comparison of a pass.
enum class DepthTest : std::uint8_t { Less, LessEqual, Always };

/// Fixed-function state of one shader pass.
struct RenderState {
    BlendMode blend = BlendMode::Opaque;
    CullMode cull = CullMode::Back;
    DepthTest depthTest = DepthTest::LessEqual;
    bool depthWrite = true;
    bool operator==(const RenderState&) const = default;
};

/// Pixel formats of textures and render targets.
enum class TextureFormat : std::uint8_t {
    RGBA8,   ///< 8 bits per channel; the default everywhere
    RGB565,  ///< 16-bit colour without alpha (cheap quarter-size effect buffers)
    Depth    ///< 24-bit depth, sampled with comparison (shadow maps)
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

/// What a render target is made of. Multisampled targets cannot be sampled: resolve them into a
/// single-sample target first (RenderDevice::Resolve).
struct TargetDesc {
    int width = 1;
    int height = 1;
    int colorCount = 1;  ///< 0, 1 or 2 colour attachments (the second holds depth and normals)
    TextureFormat colorFormat = TextureFormat::RGBA8;
    bool depth = true;          ///< a depth buffer
    bool depthTexture = false;  ///< the depth buffer is a comparison-sampled texture (shadow map)
    int samples = 1;            ///< multisampling; 1 = off
    bool operator==(const TargetDesc&) const = default;
};

/// Value kinds of shader uniforms the renderer sets.
enum class UniformType : std::uint8_t {
    Float,
    Vec2,
    Vec3,
    Vec4,
    Mat3,
    Mat4,
    Int,
    Sampler2D,
    SamplerShadow,
    Other
};

/// One active uniform of a linked program.
struct UniformInfo {
    char name[64] = {};
    int location = -1;
    UniformType type = UniformType::Other;
};

/// Work the device did since its counters were last reset (the null device counts too).
struct DeviceStats {
    int drawCalls = 0;
    long long triangles = 0;
    int fullScreenPasses = 0;
    int targetBinds = 0;
    int programBinds = 0;
    int clears = 0;
    int resolves = 0;
    int meshUploads = 0;
    int textureUploads = 0;
};

}  // namespace qv
