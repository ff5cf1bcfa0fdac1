/*
 * Places simple shapes into a mesh builder for the rider and bike art. Each function works out a
 * matrix that carries a shape built at the origin, along +y where it has an axis, to its final
 * place, then sets colour and transform, adds the shape and restores the identity. AlignY supplies
 * the rotation for the shapes given by two points or an axis.
 */
#include "game/presentation/art/ArtShapes.h"

#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"

namespace quorvex {

namespace {
// Rotation that takes +y onto `dir` (unit).
glm::mat4 AlignY(const glm::vec3& dir) {
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    const float d = glm::dot(up, dir);
    // Near-parallel vectors have a cross product close to zero, which cannot be normalised into an
    // axis, so both ends of the range are handled apart.
    if (d > 0.9999f)
        return glm::mat4(1.0f);
    // Pointing straight down, any axis at right angles to y will do for the half turn; x is used.
    if (d < -0.9999f)
        return glm::mat4_cast(glm::angleAxis(glm::pi<float>(), glm::vec3(1.0f, 0.0f, 0.0f)));
    return glm::mat4_cast(glm::angleAxis(std::acos(d), glm::normalize(glm::cross(up, dir))));
}
}  // namespace

void ArtShapes::Box(qv::MeshBuilder& mb, const glm::vec3& center, const glm::vec3& size,
                    const glm::vec4& color, const glm::vec3& euler) {
    // Rotation is applied first and translation second, so the box turns about its own centre.
    const glm::mat4 t =
        glm::translate(glm::mat4(1.0f), center) * glm::mat4_cast(qv::Transform::FromEuler(euler));
    mb.Color(color).Transform(t).Box(glm::vec3(0.0f), size).Transform(glm::mat4(1.0f));
}

void ArtShapes::Ellipsoid(qv::MeshBuilder& mb, const glm::vec3& center, const glm::vec3& radii,
                          const glm::vec4& color, int segments, int rings) {
    // A unit sphere scaled per axis, so the radii become the half extents.
    const glm::mat4 t = glm::scale(glm::translate(glm::mat4(1.0f), center), radii);
    mb.Color(color).Transform(t).Sphere(glm::vec3(0.0f), 1.0f, segments, rings).Transform(glm::mat4(1.0f));
}

void ArtShapes::Rod(qv::MeshBuilder& mb, const glm::vec3& a, const glm::vec3& b, float radius,
                    const glm::vec4& color, int segments) {
    const glm::vec3 d = b - a;
    const float len = glm::length(d);
    // Coinciding ends give no direction to divide out, so nothing is drawn.
    if (len <= 1e-6f)
        return;
    const glm::mat4 t = glm::translate(glm::mat4(1.0f), (a + b) * 0.5f) * AlignY(d / len);
    mb.Color(color).Transform(t).Cylinder(glm::vec3(0.0f), radius, len, segments).Transform(glm::mat4(1.0f));
}

void ArtShapes::Limb(qv::MeshBuilder& mb, const glm::vec3& a, const glm::vec3& b, float radius,
                     const glm::vec4& color, int segments) {
    const glm::vec3 d = b - a;
    const float len = glm::length(d);
    // Unlike Rod, coinciding ends still draw: the capsule is left upright and shrinks to a ball of
    // the given radius. Otherwise the extra radius at each end puts the cap centres on a and b.
    const glm::mat4 t =
        glm::translate(glm::mat4(1.0f), (a + b) * 0.5f) * (len > 1e-6f ? AlignY(d / len) : glm::mat4(1.0f));
    mb.Color(color)
        .Transform(t)
        .Capsule(glm::vec3(0.0f), radius, len + 2.0f * radius, segments, 2)
        .Transform(glm::mat4(1.0f));
}

void ArtShapes::Spike(qv::MeshBuilder& mb, const glm::vec3& base, const glm::vec3& tip, float radius,
                      const glm::vec4& color, int segments) {
    const glm::vec3 d = tip - base;
    const float len = glm::length(d);
    if (len <= 1e-6f)
        return;
    // Moved to the base rather than the midpoint, since the cone grows from its base disc.
    const glm::mat4 t = glm::translate(glm::mat4(1.0f), base) * AlignY(d / len);
    mb.Color(color).Transform(t).Cone(glm::vec3(0.0f), radius, len, segments).Transform(glm::mat4(1.0f));
}

void ArtShapes::Disc(qv::MeshBuilder& mb, const glm::vec3& center, const glm::vec3& axis, float radius,
                     float thickness, const glm::vec4& color, int segments) {
    // The axis may have any length except zero, which has no direction.
    const glm::mat4 t = glm::translate(glm::mat4(1.0f), center) * AlignY(glm::normalize(axis));
    mb.Color(color)
        .Transform(t)
        .Cylinder(glm::vec3(0.0f), radius, thickness, segments)
        .Transform(glm::mat4(1.0f));
}

void ArtShapes::Ring(qv::MeshBuilder& mb, const glm::vec3& center, const glm::vec3& axis, float radius,
                     float tube, float width, const glm::vec4& color, int count) {
    const glm::mat4 frame = glm::translate(glm::mat4(1.0f), center) * AlignY(glm::normalize(axis));
    // The share of the circumference per box, plus 8% so that neighbours overlap and leave no
    // gaps. Radius 0.1 with 14 boxes gives about 0.045 * 1.08 = 0.048.
    const float seg = glm::two_pi<float>() * radius / float(count) * 1.08f;
    for (int i = 0; i < count; ++i) {
        const float a = glm::two_pi<float>() * float(i) / float(count);
        // Turning by -a about y points the box's x outwards and its z along the ring, which is why
        // the size below is ordered tube, width, seg.
        const glm::mat4 t =
            frame * glm::translate(glm::mat4(1.0f), glm::vec3(std::cos(a), 0.0f, std::sin(a)) * radius) *
            glm::rotate(glm::mat4(1.0f), -a, glm::vec3(0.0f, 1.0f, 0.0f));
        // Each box: radial thickness `tube`, along the ring `seg`, across it `width`.
        mb.Color(color)
            .Transform(t)
            .Box(glm::vec3(0.0f), glm::vec3(tube, width, seg))
            .Transform(glm::mat4(1.0f));
    }
}

}  // namespace quorvex
