#pragma once
#include <cstdint>

namespace qv {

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

}  // namespace qv
