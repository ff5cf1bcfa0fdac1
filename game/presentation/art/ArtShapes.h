#pragma once
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/MeshBuilder.h"

namespace quorvex {

/// Placed low-poly shapes for the rider and bike art: each call sets the builder's colour and
/// transform for one shape and puts the transform back to identity, so calls never leak a pose
/// into the next one.
class ArtShapes {
  public:
    ArtShapes() = delete;

    /// Box of `size` at `center`, turned by `euler` degrees (Z, X, Y as Transform applies them).
    static void Box(qv::MeshBuilder& mb, const glm::vec3& center, const glm::vec3& size,
                    const glm::vec4& color, const glm::vec3& euler = glm::vec3(0.0f));
    /// Ellipsoid with `radii` at `center`.
    static void Ellipsoid(qv::MeshBuilder& mb, const glm::vec3& center, const glm::vec3& radii,
                          const glm::vec4& color, int segments = 10, int rings = 6);
    /// Cylinder from `a` to `b` (closed ends).
    static void Rod(qv::MeshBuilder& mb, const glm::vec3& a, const glm::vec3& b, float radius,
                    const glm::vec4& color, int segments = 8);
    /// Capsule from `a` to `b` (cap centres).
    static void Limb(qv::MeshBuilder& mb, const glm::vec3& a, const glm::vec3& b, float radius,
                     const glm::vec4& color, int segments = 8);
    /// Cone standing on a disc at `base`, its tip at `tip`.
    static void Spike(qv::MeshBuilder& mb, const glm::vec3& base, const glm::vec3& tip, float radius,
                      const glm::vec4& color, int segments = 6);
    /// Flat disc (a short cylinder) at `center` whose axis is `axis`.
    static void Disc(qv::MeshBuilder& mb, const glm::vec3& center, const glm::vec3& axis, float radius,
                     float thickness, const glm::vec4& color, int segments = 12);
    /// Ring of `count` boxes around `axis` (tyres, rims, a lifebuoy).
    static void Ring(qv::MeshBuilder& mb, const glm::vec3& center, const glm::vec3& axis, float radius,
                     float tube, float width, const glm::vec4& color, int count = 14);
};

}  // namespace quorvex
