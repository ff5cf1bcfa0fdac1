#pragma once
#include <glm/vec4.hpp>

namespace qv {

/// Per-instance transform of an instanced draw (vertex attributes 4–10): the object-to-world
/// matrix by columns, then the normal matrix by columns (w unused).
struct InstanceData {
    glm::vec4 model[4];
    glm::vec4 normal[3];
};

}  // namespace qv
