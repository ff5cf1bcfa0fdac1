/*
 * Builds low-poly props by adding coloured primitives to a mesh builder that the caller supplies,
 * keeping nothing between calls. Colour and transform are state of the builder: a colour holds for
 * the primitives added after it, until the next one is set. Shapes that need stretching or tilting
 * set a transform, add a primitive at its origin and then set identity again, so that the next
 * shape is not displaced. Variation comes from hashing the seed with a number that differs per
 * choice, which lets one seed drive several independent details.
 */
#include "game/presentation/SceneryShapes.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/MeshBuilder.h"
#include "game/presentation/ArtKit.h"
#include "game/presentation/ArtPalette.h"

namespace quorvex {

namespace {

glm::vec4 C(unsigned rgb) {
    return ArtKit::Hex(rgb);
}
float H(int seed, int i) {
    return ArtKit::Hash01(seed, i);
}

// Builds a placement matrix that scales first, then yaws about y, then moves to p. The scale
// therefore acts along the primitive's own axes and does not stretch the offset.
glm::mat4 At(glm::vec3 p, glm::vec3 scale, float yawDeg = 0.0f) {
    return glm::scale(
        glm::rotate(glm::translate(glm::mat4(1.0f), p), glm::radians(yawDeg), glm::vec3(0, 1, 0)), scale);
}

}  // namespace

// The trunk is placed by its middle: centre 0.9 × s and length 1.8 × s make it stand on the
// ground. The main crown reaches down to 1.35 × s, so it swallows the trunk's top and leaves no
// gap.
void SceneryShapes::Tree(qv::MeshBuilder& b, glm::vec3 at, float s, int seed) {
    static const unsigned leaves[] = {0x4CC35A, 0x3DAF4E, 0x69D45E, 0x58C96B};
    b.Color(C(0x8A5A3C)).Cylinder(at + glm::vec3(0, 0.9f * s, 0), 0.2f * s, 1.8f * s, 6);
    // Truncation picks the entry: a hash of 0.6 gives 2. The remainder keeps the index inside the
    // table even if the hash were exactly 1.
    const glm::vec4 leaf = C(leaves[int(H(seed, 1) * 4) % 4]);
    b.Color(leaf).Sphere(at + glm::vec3(0, 2.5f * s, 0), 1.15f * s, 7, 5);
    b.Color(ArtKit::Shade(leaf, 1.12f))
        .Sphere(at + glm::vec3(0.55f * s, 2.1f * s, -0.3f * s), 0.75f * s, 7, 4);
}

void SceneryShapes::Pine(qv::MeshBuilder& b, glm::vec3 at, float s, int seed, bool snowy) {
    static const unsigned greens[] = {0x2E9E5B, 0x24874D, 0x37B06A};
    const glm::vec4 g = C(greens[int(H(seed, 2) * 3) % 3]);
    b.Color(C(0x7A4E33)).Cylinder(at + glm::vec3(0, 0.5f * s, 0), 0.22f * s, 1.0f * s, 6);
    for (int i = 0; i < 3; ++i) {
        // Tiers start at 0.8, 1.9 and 3.0 × s with radii 1.5, 1.12 and 0.74 × s. Each is 1.7 × s
        // high but the next starts 1.1 × s further up, so neighbours overlap by 0.6 × s.
        const float y = (0.8f + 1.1f * float(i)) * s, r = (1.5f - 0.38f * float(i)) * s;
        b.Color(snowy && i == 2 ? C(0xE6EFF8) : ArtKit::Shade(g, 1.0f + 0.07f * float(i)));
        b.Cone(at + glm::vec3(0, y, 0), r, 1.7f * s, 7);
    }
    if (snowy)
        b.Color(C(0xE6EFF8)).Cone(at + glm::vec3(0, 3.2f * s, 0), 0.55f * s, 0.8f * s, 7);
}

// Each ball's radius exceeds the height of its centre, so all three dip below the ground and the
// bush shows no gap on slightly uneven land.
void SceneryShapes::Bush(qv::MeshBuilder& b, glm::vec3 at, float s, const glm::vec4& colour) {
    b.Color(colour).Sphere(at + glm::vec3(0, 0.45f * s, 0), 0.75f * s, 7, 4);
    b.Color(ArtKit::Shade(colour, 1.1f))
        .Sphere(at + glm::vec3(0.6f * s, 0.35f * s, 0.1f * s), 0.55f * s, 7, 4);
    b.Color(ArtKit::Shade(colour, 0.92f))
        .Sphere(at + glm::vec3(-0.6f * s, 0.3f * s, 0.05f * s), 0.5f * s, 7, 4);
}

void SceneryShapes::Rock(qv::MeshBuilder& b, glm::vec3 at, float s, const glm::vec4& colour) {
    b.Color(colour);
    // The squashed sphere is 0.525 × s in half-height around a centre at 0.35 × s, so it is sunk
    // 0.175 × s into the ground. The very low segment counts give it its angular look.
    b.Transform(At(at + glm::vec3(0, 0.35f * s, 0), glm::vec3(1.2f, 0.75f, 1.0f) * s, 25.0f))
        .Sphere({}, 0.7f, 5, 3);
    b.Transform(glm::mat4(1.0f));
}

void SceneryShapes::Cloud(qv::MeshBuilder& b, glm::vec3 at, float s) {
    b.Color(C(0xFFFFFF));
    b.Sphere(at, 2.0f * s, 8, 5);
    b.Sphere(at + glm::vec3(2.2f * s, -0.4f * s, 0), 1.5f * s, 8, 5);
    b.Sphere(at + glm::vec3(-2.1f * s, -0.5f * s, 0), 1.4f * s, 8, 5);
    b.Color(C(0xEAF4FF));
    // A wide, flat ellipsoid in a bluish tint forms the underside that ties the three puffs
    // together.
    b.Transform(At(at + glm::vec3(0, -1.2f * s, 0), glm::vec3(4.5f, 0.8f, 2.0f) * s)).Sphere({}, 1.0f, 8, 4);
    b.Transform(glm::mat4(1.0f));
}

void SceneryShapes::Cactus(qv::MeshBuilder& b, glm::vec3 at, float s, int seed) {
    const glm::vec4 g = C(0x4FB35A);
    b.Color(g).Capsule(at + glm::vec3(0, 1.4f * s, 0), 0.35f * s, 2.8f * s, 7, 2);
    // The sign mirrors the arm and its connecting beam together; both must use it or the arm would
    // come loose from the trunk.
    const float side = H(seed, 3) > 0.5f ? 1.0f : -1.0f;
    b.Color(ArtKit::Shade(g, 1.1f));
    b.Capsule(at + glm::vec3(0.7f * side * s, 1.7f * s, 0), 0.24f * s, 1.2f * s, 6, 2);
    // The beam starts at 0.15 × s, inside the trunk of radius 0.35 × s, and ends inside the
    // upright arm, so both joints are hidden.
    ArtKit::Beam(b, at + glm::vec3(0.15f * side * s, 1.3f * s, 0),
                 at + glm::vec3(0.72f * side * s, 1.3f * s, 0), 0.3f * s);
    b.Color(C(0xFF6FA8)).Sphere(at + glm::vec3(0, 2.85f * s, 0), 0.18f * s, 6, 4);
}

// `at` is the middle of the front edge at ground level, not the centre of the footprint: the body
// extends from there by d toward +z.
void SceneryShapes::Building(qv::MeshBuilder& b, glm::vec3 at, float w, float h, float d,
                             const glm::vec4& wall, const glm::vec4& window, int seed) {
    b.Color(wall);
    ArtKit::BoxBetween(b, at + glm::vec3(-w * 0.5f, 0, 0), at + glm::vec3(w * 0.5f, h, d));
    b.Color(ArtKit::Shade(wall, 0.8f));
    ArtKit::BoxBetween(b, at + glm::vec3(-w * 0.5f - 0.2f, h, -0.2f),
                       at + glm::vec3(w * 0.5f + 0.2f, h + 0.5f, d + 0.2f));
    // Windows on the face toward the camera, in a grid.
    const int cols = std::max(1, int(w / 1.6f)), rows = std::max(1, int((h - 1.5f) / 2.0f));
    const float cw = w / float(cols);
    b.Color(window);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            // Leaves out some windows by hash. The factor 31 gives each window its own number as
            // long as there are no more than 31 columns.
            if (H(seed, r * 31 + c) < 0.15f)
                continue;
            // A window covers the middle half of its cell: with cells 1.8 wide it starts 0.45 in
            // and is 0.9 wide.
            const float x0 = at.x - w * 0.5f + cw * (float(c) + 0.25f), y0 = at.y + 1.5f + 2.0f * float(r);
            // The pane stands 0.08 in front of the wall and reaches 0.02 into it, so it neither
            // coincides with the wall face nor floats.
            ArtKit::BoxBetween(b, {x0, y0, at.z - 0.08f}, {x0 + cw * 0.5f, y0 + 1.1f, at.z + 0.02f});
        }
    // Some buildings get a small roof box, standing on the roof slab whose top is at h + 0.5.
    if (H(seed, 99) > 0.6f) {
        b.Color(ArtKit::Shade(wall, 0.7f));
        ArtKit::BoxBetween(b, at + glm::vec3(-0.6f, h + 0.5f, d * 0.4f),
                           at + glm::vec3(0.6f, h + 1.8f, d * 0.6f));
    }
}

void SceneryShapes::Mesa(qv::MeshBuilder& b, glm::vec3 at, float w, float h, const glm::vec4& colour) {
    const int bands = 3;
    for (int i = 0; i < bands; ++i) {
        const float y0 = h * float(i) / bands, y1 = h * float(i + 1) / bands;
        // Every band steps in by 6% of w on all sides: for w = 10 the widths are 10, 8.8 and 7.6.
        const float inset = float(i) * w * 0.06f;
        b.Color(ArtKit::Shade(colour, i % 2 ? 1.12f : 1.0f));
        ArtKit::BoxBetween(b, at + glm::vec3(-w * 0.5f + inset, y0, -w * 0.25f + inset),
                           at + glm::vec3(w * 0.5f - inset, y1, w * 0.25f - inset));
    }
    b.Color(ArtKit::Shade(colour, 1.25f));
    // The cap steps in once more. Half the depth is 0.25 × w and this inset 0.18 × w, so some top
    // remains; with five bands the inset would be 0.30 × w and the box would turn inside out.
    const float inset = float(bands) * w * 0.06f;
    ArtKit::BoxBetween(b, at + glm::vec3(-w * 0.5f + inset, h, -w * 0.25f + inset),
                       at + glm::vec3(w * 0.5f - inset, h + 0.3f, w * 0.25f - inset));
}

void SceneryShapes::Mountain(qv::MeshBuilder& b, glm::vec3 at, float r, float h, const glm::vec4& colour,
                             const glm::vec4* cap, int seed) {
    // A six-sided cone looks the same after 60°, so this range covers every distinct orientation.
    const float yaw = H(seed, 5) * 60.0f;
    b.Color(colour);
    b.Transform(At(at, glm::vec3(1.0f), yaw)).Cone({}, r, h, 6);
    // A null cap leaves the mountain in one colour.
    if (cap) {
        b.Color(*cap);
        // At 0.62 × h the mountain's radius is 0.38 × r. The cap's 0.39 × r, and its tip at 1.01 ×
        // h, keep it just outside the slope, and the shared yaw lines up their faces.
        b.Transform(At(at + glm::vec3(0, h * 0.62f, 0), glm::vec3(1.0f), yaw))
            .Cone({}, r * 0.39f, h * 0.39f, 6);
    }
    b.Transform(glm::mat4(1.0f));
}

void SceneryShapes::Hill(qv::MeshBuilder& b, glm::vec3 at, float r, float h, float d,
                         const glm::vec4& colour) {
    b.Color(colour);
    // The unit sphere is centred on the ground, so its lower half lies buried and only a dome of
    // height h shows.
    b.Transform(At(at, glm::vec3(r, h, d))).Sphere({}, 1.0f, 10, 5);
    b.Transform(glm::mat4(1.0f));
}

void SceneryShapes::StreetLamp(qv::MeshBuilder& b, glm::vec3 at, float s) {
    b.Color(C(0x3C4A66)).Cylinder(at + glm::vec3(0, 2.0f * s, 0), 0.1f * s, 4.0f * s, 6);
    ArtKit::Beam(b, at + glm::vec3(0, 3.9f * s, 0), at + glm::vec3(0.8f * s, 3.9f * s, 0), 0.12f * s);
    b.Color(C(0xFFF2A8)).Sphere(at + glm::vec3(0.85f * s, 3.7f * s, 0), 0.3f * s, 7, 4);
    b.Color(C(0x3C4A66)).Cylinder(at + glm::vec3(0, 0.15f * s, 0), 0.25f * s, 0.3f * s, 6);
}

void SceneryShapes::Tent(qv::MeshBuilder& b, glm::vec3 at, float r, const glm::vec4& a, const glm::vec4& c) {
    // An even count is needed for the two colours to alternate all the way round; an odd one would
    // put two equal stripes side by side.
    const int n = 10;
    for (int i = 0; i < n; ++i) {
        const float a0 = 6.2831853f * float(i) / n, a1 = 6.2831853f * float(i + 1) / n;
        const glm::vec3 p0 = at + glm::vec3(r * std::cos(a0), 0, r * std::sin(a0));
        const glm::vec3 p1 = at + glm::vec3(r * std::cos(a1), 0, r * std::sin(a1));
        const glm::vec3 up(0, r * 1.1f, 0);
        b.Color(i % 2 ? a : c);
        // The direction from the tent's axis out through the panel's middle, passed on as the side
        // the panel faces. The roof triangle adds an upward part because it slopes.
        const glm::vec3 mid = (p0 + p1) * 0.5f - at;
        ArtKit::Face(b, p0, p1, p1 + up, p0 + up, mid);
        // The colours swap here, so each roof segment contrasts with the wall panel beneath it.
        b.Color(i % 2 ? c : a);
        ArtKit::Tri(b, p0 + up, p1 + up, at + glm::vec3(0, r * 1.9f, 0), mid + glm::vec3(0, r, 0));
    }
    b.Color(C(ArtPalette::LaunchLight)).Sphere(at + glm::vec3(0, r * 1.95f, 0), r * 0.1f, 6, 4);
}

void SceneryShapes::Balloon(qv::MeshBuilder& b, glm::vec3 at, float s, const glm::vec4& colour) {
    b.Color(colour);
    b.Transform(At(at + glm::vec3(0, 3.0f * s, 0), glm::vec3(1.0f, 1.2f, 1.0f) * s)).Sphere({}, 0.7f, 8, 6);
    b.Transform(glm::mat4(1.0f));
    b.Color(C(0xFFFFFF));
    // The balloon's bottom is at 3.0 − 0.7 × 1.2 = 2.16 × s, so the string starts right beneath it
    // and runs down to `at`.
    ArtKit::Beam(b, at + glm::vec3(0, 2.15f * s, 0), at, 0.04f * s);
}

void SceneryShapes::Crystal(qv::MeshBuilder& b, glm::vec3 at, float s, const glm::vec4& colour) {
    b.Color(colour);
    b.Cone(at, 0.5f * s, 2.4f * s, 5);
    b.Color(ArtKit::Shade(colour, 1.15f));
    // Written out because At can only yaw: −20° about z leans the small spike toward +x, away from
    // the large one.
    b.Transform(glm::rotate(glm::translate(glm::mat4(1.0f), at + glm::vec3(0.45f * s, 0, 0)),
                            glm::radians(-20.0f), glm::vec3(0, 0, 1)))
        .Cone({}, 0.32f * s, 1.5f * s, 5);
    b.Transform(glm::mat4(1.0f));
}

void SceneryShapes::Snowman(qv::MeshBuilder& b, glm::vec3 at, float s) {
    b.Color(C(0xEEF3F8)).Sphere(at + glm::vec3(0, 0.7f * s, 0), 0.75f * s, 8, 5);
    b.Sphere(at + glm::vec3(0, 1.75f * s, 0), 0.5f * s, 8, 5);
    // −90° about x turns the cone's tip from +y to −z, the front. Its base at 0.45 × s lies inside
    // the head of radius 0.5 × s.
    b.Color(C(0xFF8A1F))
        .Transform(glm::rotate(glm::translate(glm::mat4(1.0f), at + glm::vec3(0, 1.8f * s, -0.45f * s)),
                               glm::radians(-90.0f), glm::vec3(1, 0, 0)))
        .Cone({}, 0.09f * s, 0.45f * s, 5);
    b.Transform(glm::mat4(1.0f));
    b.Color(C(0xE8434F));
    ArtKit::BoxBetween(b, at + glm::vec3(-0.45f, 1.35f, -0.45f) * s, at + glm::vec3(0.45f, 1.5f, 0.45f) * s);
}

void SceneryShapes::Volcano(qv::MeshBuilder& b, glm::vec3 at, float r, float h) {
    b.Color(C(0x4A3848));
    b.Cone(at, r, h, 7);
    b.Color(C(0xFF7A2E));
    // The cone's radius at 0.82 × h is 0.18 × r, so the glowing cone at 0.2 × r, with its tip at
    // 1.02 × h, encloses the summit.
    b.Cone(at + glm::vec3(0, h * 0.82f, 0), r * 0.2f, h * 0.2f, 7);
    b.Color(C(0xFFD25A)).Sphere(at + glm::vec3(0, h * 0.98f, 0), r * 0.12f, 7, 4);
}

void SceneryShapes::Boat(qv::MeshBuilder& b, glm::vec3 at, float s, const glm::vec4& hull) {
    b.Color(hull);
    // The triangle's part beyond 1.8 × s forms the slanting bow; the box below fills the rest of
    // the hull.
    ArtKit::Prism(b, {at.x - 2.5f * s, at.y + 0.9f * s}, {at.x + 2.8f * s, at.y + 0.9f * s},
                  {at.x + 1.8f * s, at.y}, at.z - 0.8f * s, at.z + 0.8f * s);
    ArtKit::BoxBetween(b, at + glm::vec3(-2.5f * s, -0.0f, -0.8f * s),
                       at + glm::vec3(1.8f * s, 0.9f * s, 0.8f * s));
    b.Color(C(0xFFFFFF));
    ArtKit::BoxBetween(b, at + glm::vec3(-1.6f, 0.9f, -0.5f) * s, at + glm::vec3(0.2f, 1.9f, 0.5f) * s);
    b.Color(C(0x8A5A3C));
    ArtKit::Rod(b, at + glm::vec3(0.8f, 0.9f, 0) * s, at + glm::vec3(0.8f, 4.5f, 0) * s, 0.08f * s, 5);
    b.Color(C(0xFFF6E0));
    // The sail's thickness is fixed at 0.06 and does not grow with s.
    ArtKit::Prism(b, {at.x + 0.9f * s, at.y + 1.2f * s}, {at.x + 0.9f * s, at.y + 4.3f * s},
                  {at.x + 2.7f * s, at.y + 1.2f * s}, at.z - 0.03f, at.z + 0.03f);
}

void SceneryShapes::Lighthouse(qv::MeshBuilder& b, glm::vec3 at, float s) {
    for (int i = 0; i < 5; ++i) {
        b.Color(C(i % 2 ? 0xFFFFFF : 0xE8434F));
        const float r = (1.3f - 0.12f * float(i)) * s;
        // Sections 2.4 × s high with centres 2.4 × s apart stack without gaps, up to 12 × s. Radii
        // shrink from 1.3 to 0.82 × s, and five sections make both the lowest and the highest red.
        b.Cylinder(at + glm::vec3(0, (1.2f + 2.4f * float(i)) * s, 0), r, 2.4f * s, 10);
    }
    b.Color(C(0x2B3550)).Cylinder(at + glm::vec3(0, 12.3f * s, 0), 1.0f * s, 0.3f * s, 10);
    // Spans 12.45 to 13.75 × s: it rests on the platform and ends where the roof cone begins.
    b.Color(C(0xFFF2A8)).Cylinder(at + glm::vec3(0, 13.1f * s, 0), 0.7f * s, 1.3f * s, 10);
    b.Color(C(0xE8434F)).Cone(at + glm::vec3(0, 13.75f * s, 0), 0.95f * s, 1.2f * s, 10);
}

void SceneryShapes::Crane(qv::MeshBuilder& b, glm::vec3 at, float s) {
    const glm::vec4 y = C(0xFFC23D);
    b.Color(y);
    ArtKit::BoxBetween(b, at + glm::vec3(-0.5f, 0, -0.5f) * s, at + glm::vec3(0.5f, 16, 0.5f) * s);
    // The jib reaches 12 × s to one side but only 4 × s to the other, where the dark counterweight
    // hangs. The cable at x = 10 × s and the load at its end must be moved together.
    ArtKit::BoxBetween(b, at + glm::vec3(-4, 15, -0.35f) * s, at + glm::vec3(12, 16, 0.35f) * s);
    b.Color(C(0x2B3550));
    ArtKit::BoxBetween(b, at + glm::vec3(-4, 13.5f, -0.8f) * s, at + glm::vec3(-2, 15, 0.8f) * s);
    ArtKit::Rod(b, at + glm::vec3(10, 15, 0) * s, at + glm::vec3(10, 8, 0) * s, 0.05f * s, 4);
    ArtKit::BoxBetween(b, at + glm::vec3(9.5f, 7.4f, -0.3f) * s, at + glm::vec3(10.5f, 8, 0.3f) * s);
}

void SceneryShapes::Windmill(qv::MeshBuilder& b, glm::vec3 at, float s) {
    b.Color(C(0xF7EEDC)).Cone(at, 1.6f * s, 7.5f * s, 8);
    // The red cap ends at 8 × s, above the tower's tip at 7.5 × s, and is wider than the tower
    // there, so it hides the tip.
    b.Color(C(0xE8434F)).Cone(at + glm::vec3(0, 6.0f * s, 0), 1.05f * s, 2.0f * s, 8);
    b.Color(C(0x3C4A66));
    ArtKit::BoxBetween(b, at + glm::vec3(-0.35f, 0, -1.5f) * s, at + glm::vec3(0.35f, 1.3f, -1.2f) * s);
}

void SceneryShapes::Sails(qv::MeshBuilder& b, float s) {
    // Turns the hub's cylinder from y onto z, the axis the sails spin about.
    b.Color(C(0x8A5A3C)).Transform(glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(1, 0, 0)));
    b.Cylinder({}, 0.3f * s, 0.5f * s, 8);
    b.Transform(glm::mat4(1.0f));
    for (int i = 0; i < 4; ++i) {
        const float a = glm::radians(90.0f * float(i) + 15.0f);
        // `side` is `dir` turned a quarter turn in the same plane. Every sheet hangs on that same
        // side of its arm, which gives the pinwheel look.
        const glm::vec3 dir(std::cos(a), std::sin(a), 0), side(-std::sin(a), std::cos(a), 0);
        b.Color(C(0x8A5A3C));
        ArtKit::Beam(b, dir * 0.2f * s, dir * 4.0f * s, 0.15f * s);
        b.Color(C(0xFFFFFF));
        const glm::vec3 z(0, 0, -0.05f * s);
        ArtKit::Face(b, dir * 1.0f * s + z, dir * 4.0f * s + z, dir * 4.0f * s + side * 0.9f * s + z,
                     dir * 1.0f * s + side * 0.9f * s + z, {0, 0, -1});
    }
}

void SceneryShapes::FerrisWheel(qv::MeshBuilder& b, float r) {
    static const unsigned cabins[] = {0xFF4D6D, 0xFFD23F, 0x3DDC84, 0x2F8CFF, 0xB65CFF, 0xFF8A1F};
    const int n = 12;
    for (int i = 0; i < n; ++i) {
        const float a0 = 6.2831853f * float(i) / n, a1 = 6.2831853f * float(i + 1) / n;
        const glm::vec3 p0(r * std::cos(a0), r * std::sin(a0), 0), p1(r * std::cos(a1), r * std::sin(a1), 0);
        b.Color(C(0xFFFFFF));
        ArtKit::Beam(b, p0, p1, 0.3f);
        b.Color(C(0xFFB8D8));
        ArtKit::Beam(b, glm::vec3(0), p0, 0.15f);
        // Cabins hang on every second rim point, six in all, so i / 2 uses each colour once. They
        // belong to the same mesh as the wheel and therefore tilt with it as it turns.
        if (i % 2 == 0) {
            b.Color(C(cabins[(i / 2) % 6]));
            ArtKit::BoxBetween(b, p0 + glm::vec3(-0.7f, -1.5f, -0.7f), p0 + glm::vec3(0.7f, -0.2f, 0.7f));
        }
    }
    b.Color(C(ArtPalette::LaunchLight)).Sphere({}, 0.8f, 8, 5);
}

void SceneryShapes::Fence(qv::MeshBuilder& b, glm::vec3 at, float length, const glm::vec4& colour) {
    b.Color(colour);
    // Posts stand every 1.5 units from x = 0, while the rails run the full length. A length of 4
    // puts posts at 0, 1.5 and 3, so a post closes the far end only for multiples of 1.5.
    for (float x = 0; x <= length; x += 1.5f)
        ArtKit::BoxBetween(b, at + glm::vec3(x - 0.1f, 0, -0.1f), at + glm::vec3(x + 0.1f, 1.1f, 0.1f));
    b.Color(ArtKit::Shade(colour, 0.9f));
    ArtKit::BoxBetween(b, at + glm::vec3(0, 0.75f, -0.06f), at + glm::vec3(length, 0.9f, 0.06f));
    ArtKit::BoxBetween(b, at + glm::vec3(0, 0.35f, -0.06f), at + glm::vec3(length, 0.5f, 0.06f));
}

void SceneryShapes::Crate(qv::MeshBuilder& b, glm::vec3 at, float s) {
    b.Color(C(0xD39A5B));
    ArtKit::BoxBetween(b, at + glm::vec3(-0.6f, 0, -0.6f) * s, at + glm::vec3(0.6f, 1.2f, 0.6f) * s);
    b.Color(C(0xA8703A));
    // The darker bands are 0.02 × s wider than the body on each side, so they stand out from its
    // side faces instead of coinciding with them.
    ArtKit::BoxBetween(b, at + glm::vec3(-0.62f, 0, -0.62f) * s, at + glm::vec3(0.62f, 0.15f, 0.62f) * s);
    ArtKit::BoxBetween(b, at + glm::vec3(-0.62f, 1.05f, -0.62f) * s, at + glm::vec3(0.62f, 1.2f, 0.62f) * s);
}

void SceneryShapes::Mushroom(qv::MeshBuilder& b, glm::vec3 at, float s) {
    b.Color(C(0xFFF3DA)).Cylinder(at + glm::vec3(0, 0.4f * s, 0), 0.2f * s, 0.8f * s, 7);
    b.Color(C(0xFF4D5E));
    b.Transform(At(at + glm::vec3(0, 0.8f * s, 0), glm::vec3(1.0f, 0.6f, 1.0f) * s)).Sphere({}, 0.6f, 8, 4);
    b.Transform(glm::mat4(1.0f));
    // The cap's surface at this x and z is about 1.07 × s high, so the dot sits partly sunk in it.
    b.Color(C(0xFFFFFF)).Sphere(at + glm::vec3(0.2f, 1.1f, -0.35f) * s, 0.1f * s, 5, 3);
}

}  // namespace quorvex
