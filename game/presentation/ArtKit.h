#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace qv {
class MeshBuilder;
}

namespace quorvex {

/// Small helpers shared by the game's procedural art (pieces, items, props, backgrounds).
class ArtKit {
  public:
    /// A colour from 0xRRGGBB (opaque).
    static glm::vec4 Hex(unsigned rgb);
    /// `c` with its colour channels multiplied by `f` (clamped to 0..1).
    static glm::vec4 Shade(const glm::vec4& c, float f);
    /// Linear blend from a (t = 0) to b (t = 1).
    static glm::vec4 Mix(const glm::vec4& a, const glm::vec4& b, float t);
    /// A planar quad a-b-c-d (in order round its edge) with texture coordinates, wound so that it
    /// faces `outward`.
    static void Face(qv::MeshBuilder& b, const glm::vec3& a, const glm::vec3& bb, const glm::vec3& c,
                     const glm::vec3& d, const glm::vec3& outward, const glm::vec2& uvA = {0, 0},
                     const glm::vec2& uvB = {1, 0}, const glm::vec2& uvC = {1, 1},
                     const glm::vec2& uvD = {0, 1});
    /// A triangle a-b-c wound so that it faces `outward`.
    static void Tri(qv::MeshBuilder& b, const glm::vec3& a, const glm::vec3& bb, const glm::vec3& c,
                    const glm::vec3& outward);
    /// A box from `lo` to `hi` (corners) in the builder's current colour.
    static void BoxBetween(qv::MeshBuilder& b, const glm::vec3& lo, const glm::vec3& hi);
    /// A beam of square section `thickness` from `from` to `to` (any direction).
    static void Beam(qv::MeshBuilder& b, const glm::vec3& from, const glm::vec3& to, float thickness);
    /// A cylinder of `radius` from `from` to `to` (any direction), `segments` sides.
    static void Rod(qv::MeshBuilder& b, const glm::vec3& from, const glm::vec3& to, float radius,
                    int segments = 8);
    /// A triangular prism: the triangle a-b-c (in the xy plane) extruded from z0 to z1.
    static void Prism(qv::MeshBuilder& b, const glm::vec2& a, const glm::vec2& bb, const glm::vec2& c,
                      float z0, float z1);
    /// Deterministic value in [0, 1) from an integer seed and index.
    static float Hash01(int seed, int index);
};

}  // namespace quorvex
