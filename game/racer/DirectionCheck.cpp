/*
 * Binds the marker's designer field and compares move directions by squared distance.
 */
#include "game/racer/DirectionCheck.h"

#include <glm/geometric.hpp>

namespace quorvex {

void DirectionCheck::DescribeFields(qv::FieldTableBuilder<DirectionCheck>& b) {
    b.Name("DirectionCheck").Field("MoveDirection", &DirectionCheck::MoveDirection);
}

bool DirectionCheck::SameDirection(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 d = a - b;
    // Squared length avoids a square root: 1e-10 is 1e-5 squared.
    return glm::dot(d, d) < 1e-10f;
}

}  // namespace quorvex
