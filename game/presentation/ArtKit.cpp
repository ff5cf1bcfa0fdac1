/*
 * Computes colours and repeatable pseudo-random values, and adds simple solids to a mesh builder
 * supplied by the caller. Flat faces get their winding from an outward direction, so callers need
 * not order corners clockwise or counter-clockwise. Beams and rods are built upright at the origin
 * and placed by a temporary builder transform. Nothing is stored between calls.
 */
#include "game/presentation/ArtKit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/MeshBuilder.h"

namespace quorvex {

// 0xFF8000 gives (1, 0.502, 0, 1). Bits above the lowest 24 are ignored.
glm::vec4 ArtKit::Hex(unsigned rgb) {
    return {float((rgb >> 16) & 255) / 255.0f, float((rgb >> 8) & 255) / 255.0f, float(rgb & 255) / 255.0f,
            1.0f};
}

glm::vec4 ArtKit::Shade(const glm::vec4& c, float f) {
    return {std::clamp(c.r * f, 0.0f, 1.0f), std::clamp(c.g * f, 0.0f, 1.0f), std::clamp(c.b * f, 0.0f, 1.0f),
            c.a};
}

// Alpha is blended as well, and t is not clamped: 1.5 goes past b by half the distance.
glm::vec4 ArtKit::Mix(const glm::vec4& a, const glm::vec4& b, float t) {
    return a + (b - a) * t;
}

void ArtKit::Face(qv::MeshBuilder& b, const glm::vec3& a, const glm::vec3& bb, const glm::vec3& c,
                  const glm::vec3& d, const glm::vec3& outward, const glm::vec2& uvA, const glm::vec2& uvB,
                  const glm::vec2& uvC, const glm::vec2& uvD) {
    // The cross product is the normal of a-bb-c. For (0,0,0), (1,0,0), (1,1,0) it is (0,0,1), so
    // an outward of +z keeps the order and -z swaps it. Each texture coordinate moves with its
    // corner.
    if (glm::dot(glm::cross(bb - a, c - a), outward) >= 0.0f) {
        b.Triangle(a, bb, c, uvA, uvB, uvC);
        b.Triangle(a, c, d, uvA, uvC, uvD);
    } else {
        b.Triangle(a, c, bb, uvA, uvC, uvB);
        b.Triangle(a, d, c, uvA, uvD, uvC);
    }
}

void ArtKit::Tri(qv::MeshBuilder& b, const glm::vec3& a, const glm::vec3& bb, const glm::vec3& c,
                 const glm::vec3& outward) {
    if (glm::dot(glm::cross(bb - a, c - a), outward) >= 0.0f)
        b.Triangle(a, bb, c);
    else
        b.Triangle(a, c, bb);
}

void ArtKit::BoxBetween(qv::MeshBuilder& b, const glm::vec3& lo, const glm::vec3& hi) {
    // The absolute value keeps the size positive even if the corners are swapped on some axis.
    b.Box((lo + hi) * 0.5f, glm::abs(hi - lo));
}

namespace {
// Turns the y axis onto `dir`.
glm::mat4 AlongY(const glm::vec3& from, const glm::vec3& to) {
    const glm::vec3 d = to - from;
    const float len = glm::length(d);
    glm::quat q(1, 0, 0, 0);
    // Points that coincide have no direction; the rotation then stays the identity and no division
    // by zero occurs.
    if (len > 1e-6f) {
        const glm::vec3 n = d / len;
        const float c = n.y;
        // Straight down, the cross product below vanishes and gives no axis, so a half turn about
        // x is used. Directions within about 0.8 degrees of straight down are treated the same
        // way.
        if (c < -0.9999f) {
            q = glm::angleAxis(glm::pi<float>(), glm::vec3(1, 0, 0));
        } else {
            // For a direction of +x the axis is (0,0,-1) and the angle 90 degrees, which carries y
            // onto x. Straight up gives a zero axis and needs no turn.
            const glm::vec3 axis = glm::cross(glm::vec3(0, 1, 0), n);
            if (glm::length(axis) > 1e-6f)
                q = glm::angleAxis(std::acos(std::clamp(c, -1.0f, 1.0f)), glm::normalize(axis));
        }
    }
    return glm::translate(glm::mat4(1.0f), (from + to) * 0.5f) * glm::mat4_cast(q);
}
}  // namespace

void ArtKit::Beam(qv::MeshBuilder& b, const glm::vec3& from, const glm::vec3& to, float thickness) {
    b.Transform(AlongY(from, to));
    b.Box({0, 0, 0}, {thickness, glm::length(to - from), thickness});
    // Leaves the identity behind so that later shapes are not placed along this beam. A transform
    // the caller had set earlier is not put back.
    b.Transform(glm::mat4(1.0f));
}

void ArtKit::Rod(qv::MeshBuilder& b, const glm::vec3& from, const glm::vec3& to, float radius, int segments) {
    b.Transform(AlongY(from, to));
    b.Cylinder({0, 0, 0}, radius, glm::length(to - from), segments);
    b.Transform(glm::mat4(1.0f));
}

void ArtKit::Prism(qv::MeshBuilder& b, const glm::vec2& a, const glm::vec2& bb, const glm::vec2& c, float z0,
                   float z1) {
    const glm::vec3 A0(a, z0), B0(bb, z0), C0(c, z0), A1(a, z1), B1(bb, z1), C1(c, z1);
    const glm::vec3 centre = (A0 + B0 + C0 + A1 + B1 + C1) / 6.0f;
    auto tri = [&](glm::vec3 p, glm::vec3 q, glm::vec3 r, glm::vec3 out) {
        if (glm::dot(glm::cross(q - p, r - p), out) >= 0.0f)
            b.Triangle(p, q, r);
        else
            b.Triangle(p, r, q);
    };
    // Each cap faces away from the other: with z0 = 0 and z1 = 2 the first looks towards -z. The
    // signs also work out when z0 is greater than z1.
    tri(A0, B0, C0, {0, 0, z0 - z1});
    tri(A1, B1, C1, {0, 0, z1 - z0});
    auto side = [&](glm::vec3 p0, glm::vec3 q0, glm::vec3 q1, glm::vec3 p1) {
        // A prism is convex, so the direction from its centre to the middle of a side points
        // outward.
        const glm::vec3 mid = (p0 + q0 + q1 + p1) * 0.25f;
        Face(b, p0, q0, q1, p1, mid - centre);
    };
    side(A0, B0, B1, A1);
    side(B0, C0, C1, B1);
    side(C0, A0, A1, C1);
}

// Unsigned arithmetic wraps by definition, so negative or large inputs are fine and equal inputs
// give equal results.
float ArtKit::Hash01(int seed, int index) {
    std::uint32_t h = std::uint32_t(seed) * 2654435761u ^ (std::uint32_t(index) + 0x9E3779B9u) * 2246822519u;
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    h *= 3266489917u;
    h ^= h >> 16;
    // 24 bits fit a float exactly, so the largest result is 16777215/16777216 and never rounds up
    // to 1.
    return float(h & 0xFFFFFF) / 16777216.0f;
}

}  // namespace quorvex
