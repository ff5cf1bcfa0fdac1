/*
 * Turns shape calls into one growing list of vertices and triangle indices, which Build copies
 * into a Mesh. The closed shapes cut themselves into flat polygons and pass them to Facet, which
 * settles the outward side; triangles, quads and planes trust their own corner order and go
 * straight to Emit. Emit applies the transform and colour in force at that moment, so Color and
 * Transform must be called before the shapes they are meant for and leave earlier ones alone.
 */
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_inverse.hpp>

namespace qv {
namespace {

// The sum's direction follows the corner order: counter-clockwise corners give a normal towards
// the viewer. Its length is twice the polygon's area, so the threshold catches polygons with
// practically no area, which get +y instead of a division by zero.
glm::vec3 NormalOf(const std::vector<glm::vec3>& p) {
    // Newell's method: robust for any planar polygon, including nearly degenerate ones.
    glm::vec3 n(0.0f);
    for (std::size_t i = 0; i < p.size(); ++i) {
        const glm::vec3& a = p[i];
        const glm::vec3& b = p[(i + 1) % p.size()];
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
    }
    const float len = glm::length(n);
    return len > 1e-12f ? n / len : glm::vec3(0, 1, 0);
}

glm::vec3 Centroid(const std::vector<glm::vec3>& p) {
    glm::vec3 c(0.0f);
    for (const glm::vec3& q : p) {
        c += q;
    }
    return c / static_cast<float>(p.size());
}

}  // namespace

MeshBuilder& MeshBuilder::Color(const glm::vec4& c) {
    color = glm::u8vec4(glm::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f);
    return *this;
}

MeshBuilder& MeshBuilder::Transform(const glm::mat4& t) {
    transform = t;
    // Normals need the inverse transpose to stay perpendicular under uneven scaling. With x scaled
    // by 2, a normal along (1, 1, 0) becomes (0.5, 1, 0), which is what the stretched slope needs;
    // the plain matrix would give (2, 1, 0). Cutting to 3x3 drops the translation, which must not
    // move a direction.
    normalTransform = glm::inverseTranspose(glm::mat3(t));
    return *this;
}

// Appends one flat polygon, given before the transform, with a single normal for all its corners.
// The points must be planar, convex and at least three; corners beyond the end of `uvs` get (0,
// 0).
void MeshBuilder::Emit(const std::vector<glm::vec3>& points, const glm::vec3& normal,
                       const std::vector<glm::vec2>& uvs) {
    const auto base = static_cast<std::uint32_t>(vertices.size());
    glm::vec3 n = normalTransform * normal;
    const float len = glm::length(n);
    n = len > 1e-12f ? n / len : glm::vec3(0, 1, 0);
    for (std::size_t i = 0; i < points.size(); ++i) {
        MeshVertex v;
        v.position = glm::vec3(transform * glm::vec4(points[i], 1.0f));
        v.normal = n;
        v.color = color;
        v.uv = i < uvs.size() ? uvs[i] : glm::vec2(0.0f);
        vertices.push_back(v);
    }
    // Fans out from the first corner: a quad starting at vertex 8 gives 8, 9, 10 and 8, 10, 11.
    for (std::uint32_t i = 1; i + 1 < points.size(); ++i) {
        indices.insert(indices.end(), {base, base + i, base + i + 1});
    }
    // A mirroring transform flips the winding; keep the faces front-facing.
    if (glm::determinant(glm::mat3(transform)) < 0.0f) {
        // Only the triangles just added are turned, and a polygon of n corners made n - 2 of them:
        // for a quad, the last 6 indices. The normal needs no change, since the inverse transpose
        // has already mirrored it.
        for (std::size_t t = indices.size() - (points.size() - 2) * 3; t < indices.size(); t += 3) {
            std::swap(indices[t + 1], indices[t + 2]);
        }
    }
}

// Compares the normal with the direction from `inside` to the polygon's centre and reverses the
// corners when they disagree. Shapes can therefore list corners in either order. `inside` is in
// the same space as the points, before the transform, and must not lie in the polygon's plane,
// where the test gives 0 and decides nothing.
void MeshBuilder::Facet(std::vector<glm::vec3> points, const glm::vec3& inside,
                        const std::vector<glm::vec2>& uvs) {
    glm::vec3 n = NormalOf(points);
    std::vector<glm::vec2> u = uvs;
    if (glm::dot(n, Centroid(points) - inside) < 0.0f) {
        std::reverse(points.begin(), points.end());
        // The texture coordinates are reversed too, so each stays with its corner.
        std::reverse(u.begin(), u.end());
        n = -n;
    }
    Emit(points, n, u);
}

MeshBuilder& MeshBuilder::Triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                                   const glm::vec2& uvA, const glm::vec2& uvB, const glm::vec2& uvC) {
    Emit({a, b, c}, NormalOf({a, b, c}), {uvA, uvB, uvC});
    return *this;
}

MeshBuilder& MeshBuilder::Quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                               const glm::vec3& d) {
    Emit({a, b, c, d}, NormalOf({a, b, c, d}), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    return *this;
}

MeshBuilder& MeshBuilder::Box(const glm::vec3& c, const glm::vec3& size) {
    const glm::vec3 h = size * 0.5f;
    const std::vector<glm::vec2> uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Maps corner signs to positions: for size (2, 4, 6) around the origin, P(1, -1, 1) is (1, -2,
    // 3).
    auto P = [&](float x, float y, float z) { return c + glm::vec3(x * h.x, y * h.y, z * h.z); };
    Facet({P(-1, -1, 1), P(1, -1, 1), P(1, 1, 1), P(-1, 1, 1)}, c, uv);      // +z
    Facet({P(1, -1, -1), P(-1, -1, -1), P(-1, 1, -1), P(1, 1, -1)}, c, uv);  // -z
    Facet({P(1, -1, 1), P(1, -1, -1), P(1, 1, -1), P(1, 1, 1)}, c, uv);      // +x
    Facet({P(-1, -1, -1), P(-1, -1, 1), P(-1, 1, 1), P(-1, 1, -1)}, c, uv);  // -x
    Facet({P(-1, 1, 1), P(1, 1, 1), P(1, 1, -1), P(-1, 1, -1)}, c, uv);      // +y
    Facet({P(-1, -1, -1), P(1, -1, -1), P(1, -1, 1), P(-1, -1, 1)}, c, uv);  // -y
    return *this;
}

// Adds one quad per side and two caps that are single polygons. With 12 segments that makes 24
// side triangles and 10 per cap, 44 in all.
MeshBuilder& MeshBuilder::Cylinder(const glm::vec3& c, float radius, float height, int segments) {
    segments = std::max(3, segments);
    const float h = height * 0.5f;
    std::vector<glm::vec3> top, bottom;
    std::vector<glm::vec2> capUv;
    for (int i = 0; i < segments; ++i) {
        const float a0 = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = glm::two_pi<float>() * static_cast<float>(i + 1) / static_cast<float>(segments);
        const glm::vec3 d0(std::cos(a0), 0, std::sin(a0)), d1(std::cos(a1), 0, std::sin(a1));
        const float u0 = static_cast<float>(i) / static_cast<float>(segments);
        // Reaches 1 on the last side instead of wrapping to 0, so the texture doesn't run
        // backwards across the seam.
        const float u1 = static_cast<float>(i + 1) / static_cast<float>(segments);
        Facet({c + d0 * radius + glm::vec3(0, -h, 0), c + d1 * radius + glm::vec3(0, -h, 0),
               c + d1 * radius + glm::vec3(0, h, 0), c + d0 * radius + glm::vec3(0, h, 0)},
              c, {{u0, 0}, {u1, 0}, {u1, 1}, {u0, 1}});
        top.push_back(c + d0 * radius + glm::vec3(0, h, 0));
        bottom.push_back(c + d0 * radius + glm::vec3(0, -h, 0));
        // Moves the circle from -1..1 into 0..1: direction (1, 0) lands at (1, 0.5), so the cap
        // shows the disc inscribed in the texture.
        capUv.push_back(glm::vec2(d0.x, d0.z) * 0.5f + 0.5f);
    }
    // Both rings run from +x towards +z, an order that faces down. For a positive height the
    // bottom cap is kept as listed and Facet reverses the top one.
    Facet(top, c, capUv);
    Facet(bottom, c, capUv);
    return *this;
}

MeshBuilder& MeshBuilder::Cone(const glm::vec3& base, float radius, float height, int segments) {
    segments = std::max(3, segments);
    const glm::vec3 apex = base + glm::vec3(0, height, 0);
    // A point on the axis above the base. The base centre itself would lie in the base polygon's
    // plane and give Facet no side to choose.
    const glm::vec3 inside = base + glm::vec3(0, height * 0.25f, 0);
    std::vector<glm::vec3> ring;
    std::vector<glm::vec2> capUv;
    for (int i = 0; i < segments; ++i) {
        const float a0 = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = glm::two_pi<float>() * static_cast<float>(i + 1) / static_cast<float>(segments);
        const glm::vec3 p0 = base + glm::vec3(std::cos(a0), 0, std::sin(a0)) * radius;
        const glm::vec3 p1 = base + glm::vec3(std::cos(a1), 0, std::sin(a1)) * radius;
        Facet({p0, p1, apex}, inside, {{0, 0}, {1, 0}, {0.5f, 1}});
        ring.push_back(p0);
        capUv.push_back(glm::vec2(std::cos(a0), std::sin(a0)) * 0.5f + 0.5f);
    }
    Facet(ring, inside, capUv);
    return *this;
}

MeshBuilder& MeshBuilder::Sphere(const glm::vec3& c, float radius, int segments, int rings) {
    segments = std::max(3, segments);
    rings = std::max(2, rings);
    // Ring 0 is the bottom pole and ring `rings` the top one; with 8 rings, ring 4 is the equator.
    auto P = [&](int ring, int seg) {
        const float lat =
            -glm::half_pi<float>() + glm::pi<float>() * static_cast<float>(ring) / static_cast<float>(rings);
        const float lon = glm::two_pi<float>() * static_cast<float>(seg) / static_cast<float>(segments);
        return c + radius *
                       glm::vec3(std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon));
    };
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            const float u0 = static_cast<float>(s) / static_cast<float>(segments);
            const float u1 = static_cast<float>(s + 1) / static_cast<float>(segments);
            const float v0 = static_cast<float>(r) / static_cast<float>(rings);
            const float v1 = static_cast<float>(r + 1) / static_cast<float>(rings);
            // At a pole two corners of the quad would meet in one point and leave a triangle
            // without area, so the pole bands use triangles. At least 2 rings keep the first and
            // last band distinct.
            if (r == 0) {
                Facet({P(0, s), P(1, s + 1), P(1, s)}, c, {{u0, v0}, {u1, v1}, {u0, v1}});
            } else if (r == rings - 1) {
                Facet({P(r, s), P(r, s + 1), P(r + 1, s)}, c, {{u0, v0}, {u1, v0}, {u0, v1}});
            } else {
                Facet({P(r, s), P(r, s + 1), P(r + 1, s + 1), P(r + 1, s)}, c,
                      {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}});
            }
        }
    }
    return *this;
}

MeshBuilder& MeshBuilder::Capsule(const glm::vec3& c, float radius, float height, int segments, int rings) {
    segments = std::max(3, segments);
    rings = std::max(1, rings);
    // Radius 0.5 and height 2 give 0.5. A height below twice the radius gives 0, and the result is
    // a full sphere, taller than asked.
    const float half = std::max(0.0f, height * 0.5f - radius);  // half length of the straight part
    // Latitude rings from the bottom pole to the top pole; the straight part joins the equators.
    std::vector<float> lats;
    // Height shift of each ring, parallel to `lats`: it moves the lower half sphere down and the
    // upper one up.
    std::vector<float> offsets;
    for (int r = 0; r <= rings; ++r) {
        lats.push_back(-glm::half_pi<float>() +
                       glm::half_pi<float>() * static_cast<float>(r) / static_cast<float>(rings));
        offsets.push_back(-half);
    }
    // The equator is stored a second time with the upper shift. With 3 rings, entries 3 and 4 both
    // have latitude 0, and the band between them is the straight wall.
    for (int r = 0; r <= rings; ++r) {
        lats.push_back(glm::half_pi<float>() * static_cast<float>(r) / static_cast<float>(rings));
        offsets.push_back(half);
    }
    auto P = [&](std::size_t ring, int seg) {
        const float lon = glm::two_pi<float>() * static_cast<float>(seg) / static_cast<float>(segments);
        const float lat = lats[ring];
        return c + glm::vec3(0, offsets[ring], 0) +
               radius *
                   glm::vec3(std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon));
    };
    for (std::size_t r = 0; r + 1 < lats.size(); ++r) {
        if (r == static_cast<std::size_t>(rings) && half <= 0.0f) {
            continue;  // a sphere: no straight part between the caps
        }
        for (int s = 0; s < segments; ++s) {
            // Inside point on the axis at the band's height keeps each facet facing outward.
            const glm::vec3 inside = c + glm::vec3(0, (offsets[r] + offsets[r + 1]) * 0.5f, 0);
            // Each facet shows the whole texture, unlike Sphere, which spreads it once over the
            // surface.
            const std::vector<glm::vec2> uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            if (r == 0) {
                Facet({P(0, s), P(1, s + 1), P(1, s)}, inside, {{0, 0}, {1, 1}, {0, 1}});
            } else if (r + 2 == lats.size()) {
                Facet({P(r, s), P(r, s + 1), P(r + 1, s)}, inside, {{0, 0}, {1, 0}, {0, 1}});
            } else {
                Facet({P(r, s), P(r, s + 1), P(r + 1, s + 1), P(r + 1, s)}, inside, uv);
            }
        }
    }
    return *this;
}

MeshBuilder& MeshBuilder::Plane(const glm::vec3& c, float sizeX, float sizeZ, int divisions) {
    divisions = std::max(1, divisions);
    const float dx = sizeX / static_cast<float>(divisions);
    const float dz = sizeZ / static_cast<float>(divisions);
    const glm::vec3 origin = c - glm::vec3(sizeX * 0.5f, 0, sizeZ * 0.5f);
    for (int i = 0; i < divisions; ++i) {
        for (int j = 0; j < divisions; ++j) {
            const glm::vec3 a = origin + glm::vec3(dx * static_cast<float>(i), 0, dz * static_cast<float>(j));
            // Coordinates run 0..1 over the whole plane, not per tile: with 4 divisions, the tile
            // at i = 1 covers u from 0.25 to 0.5. Tiles don't share corners, so they add 4 x
            // divisions x divisions vertices.
            const float u0 = static_cast<float>(i) / static_cast<float>(divisions);
            const float v0 = static_cast<float>(j) / static_cast<float>(divisions);
            const float du = 1.0f / static_cast<float>(divisions);
            // Counter-clockwise seen from above (+y).
            Emit({a, a + glm::vec3(0, 0, dz), a + glm::vec3(dx, 0, dz), a + glm::vec3(dx, 0, 0)}, {0, 1, 0},
                 {{u0, v0}, {u0, v0 + du}, {u0 + du, v0 + du}, {u0 + du, v0}});
        }
    }
    return *this;
}

std::shared_ptr<Mesh> MeshBuilder::Build(std::string name) const {
    auto mesh = std::make_shared<Mesh>(std::move(name));
    // SetGeometry takes its vectors by value, so this passes copies and the builder can go on
    // adding shapes for another Build.
    mesh->SetGeometry(vertices, indices);
    return mesh;
}

std::shared_ptr<Mesh> MeshBuilder::MakeBox(const glm::vec3& size) {
    return MeshBuilder().Box({}, size).Build("Box");
}
std::shared_ptr<Mesh> MeshBuilder::MakeCylinder(float radius, float height, int segments) {
    return MeshBuilder().Cylinder({}, radius, height, segments).Build("Cylinder");
}
std::shared_ptr<Mesh> MeshBuilder::MakeSphere(float radius, int segments, int rings) {
    return MeshBuilder().Sphere({}, radius, segments, rings).Build("Sphere");
}
std::shared_ptr<Mesh> MeshBuilder::MakeCapsule(float radius, float height, int segments) {
    return MeshBuilder().Capsule({}, radius, height, segments).Build("Capsule");
}
std::shared_ptr<Mesh> MeshBuilder::MakePlane(float size, int divisions) {
    return MeshBuilder().Plane({}, size, size, divisions).Build("Plane");
}

}  // namespace qv
