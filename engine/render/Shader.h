#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/RenderTypes.h"

namespace qv {

class RenderDevice;

/// Variant switches the renderer turns on per draw; a pass compiles one program per combination
/// it supports. In GLSL they are `#define QV_SHADOWS 1` and so on.
enum ShaderKeyword : unsigned {
    kKeywordShadows = 1u,       ///< QV_SHADOWS: receives the directional light's shadow
    kKeywordSoftShadows = 2u,   ///< QV_SOFT_SHADOWS: four filtered taps instead of one
    kKeywordDepthNormals = 4u,  ///< QV_DEPTH_NORMALS: also writes encoded depth and normal to output 1
    kKeywordMainTex = 8u,       ///< QV_MAIN_TEX: samples _MainTex
    kKeywordInstanced = 16u     ///< QV_INSTANCED: transforms come per instance (attributes 4–10)
};

/// One pass of a shader as written: GLSL bodies without the #version line (the device's preamble
/// is put in front), the fixed-function state, and the keywords it understands.
struct ShaderPassSource {
    std::string vertex;
    std::string fragment;
    RenderState state;
    unsigned keywords = 0;
};

/// A whole shader as written.
struct ShaderSource {
    std::string name;  ///< e.g. "Quorvex/Lit", "Hidden/MobileBloom"
    std::vector<ShaderPassSource> passes;
    int renderQueue = 2000;  ///< 2000 opaque geometry, 3000 transparent (drawn back to front)
};

/// The engine's own uniforms (named "qv_" + the member name in GLSL: qv_MVP, qv_LightDir, ...),
/// set by the renderer rather than by materials.
enum class ShaderBuiltin : int {
    MVP,               ///< mat4: object to clip space
    Model,             ///< mat4: object to world
    NormalMatrix,      ///< mat3: object normals to world
    View,              ///< mat4: world to view (view looks down −z)
    ViewProj,          ///< mat4: world to clip
    InvViewProj,       ///< mat4: clip to world
    CameraPos,         ///< vec3: world position of the camera
    ProjectionParams,  ///< vec4: near, far, 1/far, 0
    ScreenParams,      ///< vec4: target width, height, 1/width, 1/height
    LightDir,          ///< vec3: world direction towards the light
    LightColor,        ///< vec3: colour × intensity (0 without a light)
    AmbientSky,        ///< vec3: ambient light from above
    AmbientGround,     ///< vec3: ambient light from below
    FogColor,          ///< vec4
    FogParams,         ///< vec4: start, 1/(end − start), 1 when fog is on, 0
    ShadowMatrix,      ///< mat4: world to shadow-map texture space (0..1)
    ShadowParams,      ///< vec4: strength, normal offset (world units), texel size, 0
    ShadowMap,         ///< sampler2DShadow
    SkyTop,            ///< vec4: sky gradient colours
    SkyHorizon,
    SkyBottom,
    Time,  ///< vec4: game time, sin(time), cos(time), frame delta
    Count
};

/// A linked program variant with the uniform slots the renderer fills.
struct ShaderProgram {
    /// How a material-driven uniform gets its value.
    enum class SlotKind : std::uint8_t {
        Value,      ///< a float/vector/colour property
        Texture,    ///< a sampler bound to a texture property
        TextureST,  ///< "<tex>_ST": the texture's scale (xy) and offset (zw)
        TexelSize   ///< "<tex>_TexelSize": 1/width, 1/height, width, height
    };
    struct Slot {
        int property = -1;  ///< Shader::PropertyToId of the property (for _ST/_TexelSize: of the texture)
        int location = -1;
        int unit = -1;  ///< texture unit for samplers
        UniformType type = UniformType::Other;
        SlotKind kind = SlotKind::Value;
    };
    GpuId id = 0;
    std::vector<Slot> slots;
    int builtins[static_cast<int>(ShaderBuiltin::Count)];
    int shadowMapUnit = -1;
    std::uint64_t frameStamp = 0;  ///< the renderer's per-camera constants were set for this stamp
    ShaderProgram() {
        for (int& b : builtins) {
            b = -1;
        }
    }
    /// Location of a built-in uniform (−1 when the program does not use it).
    int Loc(ShaderBuiltin b) const { return builtins[static_cast<int>(b)]; }
};

/// A named shader with one or more passes, compiled on demand for the current device; each
/// (pass, keywords) variant is compiled once per device. GLSL is kept within what GLSL 3.30 and
/// GLSL ES 3.00 share: the same body runs behind "#version 330 core" on desktops and
/// "#version 300 es" with precision statements on phones.
class Shader {
  public:
    explicit Shader(ShaderSource source);
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    const std::string& Name() const { return source.name; }
    int PassCount() const { return static_cast<int>(source.passes.size()); }
    int RenderQueue() const { return source.renderQueue; }
    /// State of pass `pass` (the first pass for out-of-range indices).
    const RenderState& PassState(int pass) const;
    /// Keywords pass `pass` understands.
    unsigned PassKeywords(int pass) const;

    /// The program of (`pass`, `keywords` ∩ supported), compiled on first use. Null when the pass
    /// does not exist or does not compile (logged once per variant with the compiler's message).
    ShaderProgram* Program(RenderDevice& device, int pass, unsigned keywords);
    /// True when every pass compiles without keywords on `device` (the null device says yes).
    bool IsSupported(RenderDevice& device);

    /// The text put before every body: version, precision, keyword defines.
    static std::string Preamble(bool gles, unsigned keywords);
    /// A small integer for a property name ("_MainTex"), the same for the whole run.
    static int PropertyToId(std::string_view name);
    /// The name of a property id (empty for unknown ids).
    static const std::string& PropertyName(int id);
    /// The built-in a uniform name stands for ("qv_MVP"), or −1 when `name` is not one.
    static int BuiltinIndex(std::string_view name);

  private:
    ShaderSource source;
    std::map<std::pair<int, unsigned>, ShaderProgram> programs;
    std::uint64_t programsGeneration = 0;
};

}  // namespace qv
