#pragma once
#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace qv {

// Bullet does not stop NaN: one non-finite value handed to it spreads through the solver and stays
// there silently. Every value that crosses into the physics world is checked with these first.

/// True when `v` is neither NaN nor infinite.
inline bool IsFinite(float v) {
    return std::isfinite(v);
}
/// True when every component of `v` is finite.
inline bool IsFinite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
/// True when every component of `q` is finite.
inline bool IsFinite(const glm::quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

}  // namespace qv
