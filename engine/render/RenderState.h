#pragma once
#include <cstdint>

namespace qv {

/// How a pass blends its output with what is already in the target.
enum class BlendMode : std::uint8_t {
    Opaque,    ///< no blending
    Alpha,     ///< src·a + dst·(1−a)
    Additive,  ///< src·a + dst
    Multiply,  ///< src·dst
    /// src + dst·(1−a): colours already multiplied by their alpha (the UI). Keeps the picture's
    /// alpha meaningful and lets filtered edges of atlas sprites blend without dark fringes.
    Premultiplied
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

}  // namespace qv
