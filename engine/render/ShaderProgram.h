#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/GpuId.h"
#include "engine/render/UniformInfo.h"

namespace qv {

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

}  // namespace qv
