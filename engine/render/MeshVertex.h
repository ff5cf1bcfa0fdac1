#pragma once
#include <glm/gtc/type_precision.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace qv {

/// The one vertex layout every mesh uses (36 bytes, interleaved): flat-shaded low-poly art
/// carries its look in per-vertex colours, so a colour slot is always there.
struct MeshVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::u8vec4 color{255, 255, 255, 255};
    glm::vec2 uv{0.0f};
};

}  // namespace qv
