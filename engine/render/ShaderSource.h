#pragma once
#include <string>
#include <vector>

#include "engine/render/RenderState.h"

namespace qv {

/// A whole shader as written.
struct ShaderSource {
    /// One pass: GLSL bodies without the #version line (the device's preamble is put in front),
    /// the fixed-function state, and the keywords (ShaderKeyword bits) it understands.
    struct Pass {
        std::string vertex;
        std::string fragment;
        RenderState state;
        unsigned keywords = 0;
    };
    std::string name;  ///< e.g. "Quorvex/Lit", "Hidden/MobileBloom"
    std::vector<Pass> passes;
    int renderQueue = 2000;  ///< 2000 opaque geometry, 3000 transparent (drawn back to front)
};

}  // namespace qv
