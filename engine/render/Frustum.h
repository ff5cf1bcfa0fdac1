#pragma once
#include <array>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Bounds.h"

namespace qv {

/// The six planes of a view volume, for culling boxes.
class Frustum {
  public:
    /// The volume of a world-to-clip matrix (GL clip space, −w..w on every axis).
    explicit Frustum(const glm::mat4& viewProjection);
    /// False only when `box` is certainly outside (boxes near corners may pass).
    bool Intersects(const Bounds& box) const;

  private:
    std::array<glm::vec4, 6> planes;  // xyz normal pointing inside, w distance
};

}  // namespace qv
