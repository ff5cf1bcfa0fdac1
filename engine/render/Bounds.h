#pragma once
#include <algorithm>
#include <cmath>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace qv {

/// An axis-aligned box. Starts empty; Encapsulate grows it.
struct Bounds {
    glm::vec3 min{1e30f};
    glm::vec3 max{-1e30f};

    /// True once at least one point was added.
    bool IsEmpty() const { return min.x > max.x; }
    /// Centre point (meaningless when empty).
    glm::vec3 Center() const { return (min + max) * 0.5f; }
    /// Half the size along each axis.
    glm::vec3 Extents() const { return (max - min) * 0.5f; }
    /// Grows the box to hold `p`.
    void Encapsulate(const glm::vec3& p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    /// Grows the box to hold `other` (an empty one changes nothing).
    void Encapsulate(const Bounds& other) {
        if (!other.IsEmpty()) {
            Encapsulate(other.min);
            Encapsulate(other.max);
        }
    }
    /// The box that holds this one after transforming it by `m` (affine).
    Bounds Transformed(const glm::mat4& m) const {
        if (IsEmpty()) {
            return *this;
        }
        const glm::vec3 c = glm::vec3(m * glm::vec4(Center(), 1.0f));
        const glm::vec3 e = Extents();
        glm::vec3 r;
        for (int i = 0; i < 3; ++i) {
            r[i] = std::abs(m[0][i]) * e.x + std::abs(m[1][i]) * e.y + std::abs(m[2][i]) * e.z;
        }
        Bounds b;
        b.min = c - r;
        b.max = c + r;
        return b;
    }
};

}  // namespace qv
