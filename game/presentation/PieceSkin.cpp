#include "game/presentation/PieceSkin.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/presentation/ArtKit.h"
#include "game/presentation/RoadPalette.h"

namespace quorvex {

const qv::EnumInfo& DescribeEnum(PieceSkinKind*) {
    static const qv::EnumInfo info{"PieceSkinKind", {{"Road", 0}, {"Markings", 1}, {"Block", 2}}};
    return info;
}

void PieceSkin::DescribeFields(qv::FieldTableBuilder<PieceSkin>& b) {
    b.Name("PieceSkin")
        .Field("kind", &PieceSkin::kind)
        .Field("boxMin", &PieceSkin::boxMin)
        .Field("boxMax", &PieceSkin::boxMax)
        .Field("topBand", &PieceSkin::topBand);
}

namespace {

constexpr float kRoadTile = 4.0f;    // world units along the track per road picture
constexpr float kDashPeriod = 3.2f;  // centre dashes
constexpr float kDashLength = 1.6f;
constexpr float kDashWidth = 0.32f;
constexpr float kEdgeInset = 0.5f;  // edge lines, from the road's front and back edges
constexpr float kEdgeWidth = 0.12f;
constexpr float kLift = 0.015f;   // markings above the surface
constexpr float kCourse = 1.25f;  // stone course height of blocks
// Caps the centre dashes of one piece: 4000 at 3.2 apart cover 12,800 world units.
constexpr int kMaxDashes = 4000;

// Long faces are cut into pieces of at most this many world units: the lit shader fogs per vertex,
// so one quad 400 long would take the fog of its far ends across its whole length.
constexpr float kMaxSpan = 6.0f;

// A piece far bigger than any level needs (the longest shipped ground is ~550 units, the tallest
// wall 30, the busiest block 56 boxes) would otherwise get a mesh that grows with its size: a wall
// 1e6 long and 30 high was 1.2 GB. Beyond these counts the faces just get longer (the fog is then
// coarser along them); such a piece is a level fault, so it is named once per run.
constexpr int kMaxCuts = 256;         // 1,536 units of road at full detail
constexpr int kMaxCourses = 64;       // 80 units of stone courses
constexpr int kMaxBlockBoxes = 2048;  // courses times cuts of one block

bool warnedHuge = false;

void WarnHuge(float worldLength, const char* along) {
    if (warnedHuge)
        return;
    warnedHuge = true;
    char size[32];
    std::snprintf(size, sizeof size, "%.6g", double(worldLength));
    qv::Log::Warning(std::string("PieceSkin: a piece ") + size + " units " + along +
                     " is larger than any level needs; it is drawn with coarser faces (said once)");
}

// Faces along a length of `worldLength` units, at most `limit`. NaN counts as too long.
int Cuts(float worldLength, int limit = kMaxCuts) {
    const float wanted = std::ceil(worldLength / kMaxSpan);
    if (!(wanted <= float(limit))) {
        WarnHuge(worldLength, "long");
        return limit;
    }
    return int(std::max(1.0f, wanted));
}

// Corners stay local while u comes from world length, so the picture does not stretch with the
// scale: a box 2 long at scale 4 is 8 world units, cut in two, with u running 0 to 1 and then 1 to
// 2.
void RoadMesh(qv::MeshBuilder& b, glm::vec3 lo, glm::vec3 hi, const glm::vec3& s) {
    const float lx = (hi.x - lo.x) * s.x, lz = (hi.z - lo.z) * s.z;
    // The end faces run along z, so their u counts tiles over the depth instead of the length.
    const float w1 = lz / kRoadTile;
    const int n = Cuts(lx);
    for (int i = 0; i < n; ++i) {
        const float xa = lo.x + (hi.x - lo.x) * float(i) / float(n),
                    xb = lo.x + (hi.x - lo.x) * float(i + 1) / float(n);
        const float ua = lx * float(i) / float(n) / kRoadTile, ub = lx * float(i + 1) / float(n) / kRoadTile;
        // Top: upper half of the picture, front edge at v = 0.5.
        ArtKit::Face(b, {xa, hi.y, lo.z}, {xb, hi.y, lo.z}, {xb, hi.y, hi.z}, {xa, hi.y, hi.z}, {0, 1, 0},
                     {ua, 0.5f}, {ub, 0.5f}, {ub, 1.0f}, {ua, 1.0f});
        // Faces toward and away from the camera: lower half, kerb along the top.
        ArtKit::Face(b, {xa, lo.y, lo.z}, {xb, lo.y, lo.z}, {xb, hi.y, lo.z}, {xa, hi.y, lo.z}, {0, 0, -1},
                     {ua, 0}, {ub, 0}, {ub, 0.5f}, {ua, 0.5f});
        ArtKit::Face(b, {xa, lo.y, hi.z}, {xb, lo.y, hi.z}, {xb, hi.y, hi.z}, {xa, hi.y, hi.z}, {0, 0, 1},
                     {ua, 0}, {ub, 0}, {ub, 0.5f}, {ua, 0.5f});
        // Bottom, in the dark body colour.
        ArtKit::Face(b, {xa, lo.y, lo.z}, {xb, lo.y, lo.z}, {xb, lo.y, hi.z}, {xa, lo.y, hi.z}, {0, -1, 0},
                     {ua, 0.05f}, {ub, 0.05f}, {ub, 0.06f}, {ua, 0.06f});
    }
    // Ends.
    ArtKit::Face(b, {lo.x, lo.y, lo.z}, {lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, hi.y, lo.z},
                 {-1, 0, 0}, {0, 0}, {w1, 0}, {w1, 0.5f}, {0, 0.5f});
    ArtKit::Face(b, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z}, {1, 0, 0},
                 {0, 0}, {w1, 0}, {w1, 0.5f}, {0, 0.5f});
}

// One upward quad that is not cut further, so callers must keep it within kMaxSpan.
void Strip(qv::MeshBuilder& b, float x0, float x1, float z0, float z1, float y) {
    ArtKit::Face(b, {x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}, {0, 1, 0}, {0, 0}, {1, 0}, {1, 1},
                 {0, 1});
}

void MarkingsMesh(qv::MeshBuilder& b, glm::vec3 lo, glm::vec3 hi, const glm::vec3& s) {
    const float lx = (hi.x - lo.x) * s.x;
    // Divided by the scale so that the lift stays 0.015 in the world: at a y scale of 3 it is
    // 0.005 locally.
    const float y = hi.y + kLift / s.y;
    // X and Z turn a world distance from the box's low corner into a local coordinate.
    auto X = [&](float world) { return lo.x + world / s.x; };
    auto Z = [&](float world) { return lo.z + world / s.z; };
    const float depth = (hi.z - lo.z) * s.z;
    // Edge lines along the whole piece, in short pieces (per-vertex fog).
    const int n = Cuts(lx);
    for (int i = 0; i < n; ++i) {
        const float xa = lo.x + (hi.x - lo.x) * float(i) / float(n),
                    xb = lo.x + (hi.x - lo.x) * float(i + 1) / float(n);
        Strip(b, xa, xb, Z(kEdgeInset), Z(kEdgeInset + kEdgeWidth), y);
        Strip(b, xa, xb, Z(depth - kEdgeInset - kEdgeWidth), Z(depth - kEdgeInset), y);
    }
    // Centre dashes, kept off the piece's ends.
    const float zc = depth * 0.5f;
    int dashes = 0;
    // A length of 10 gets dashes starting at 0.8, 4.0 and 7.2; the last ends at 8.8, within the
    // limit of 9.2. Below 3.2 there is no room for one.
    for (float x = 0.8f; x + kDashLength <= lx - 0.8f && dashes < kMaxDashes; x += kDashPeriod, ++dashes)
        Strip(b, X(x), X(x + kDashLength), Z(zc - kDashWidth * 0.5f), Z(zc + kDashWidth * 0.5f), y);
}

// A box cut along x into pieces of at most kMaxSpan world units.
void Slab(qv::MeshBuilder& b, float x0, float x1, float y0, float y1, float z0, float z1, float sx,
          int maxCuts) {
    const int n = Cuts((x1 - x0) * sx, maxCuts);
    for (int i = 0; i < n; ++i)
        ArtKit::BoxBetween(b, {x0 + (x1 - x0) * float(i) / float(n), y0, z0},
                           {x0 + (x1 - x0) * float(i + 1) / float(n), y1, z1});
}

void BlockMesh(qv::MeshBuilder& b, glm::vec3 lo, glm::vec3 hi, const glm::vec3& s) {
    static const glm::vec4 stoneA = ArtKit::Hex(0xE0B07A), stoneB = ArtKit::Hex(0xD19C66),
                           cap = ArtKit::Hex(0xEFC48E), base = ArtKit::Hex(0xA8774A);
    const float ly = (hi.y - lo.y) * s.y;
    const float wantedCourses = std::round(ly / kCourse);
    int courses = kMaxCourses;
    if (wantedCourses <= float(kMaxCourses))
        courses = int(std::max(1.0f, wantedCourses));
    else
        WarnHuge(ly, "high");
    const int maxCuts = std::max(1, kMaxBlockBoxes / (courses + 2));
    const float step = (hi.y - lo.y) / float(courses);
    const float baseH = std::min(0.3f, ly * 0.2f) / s.y;
    const float capH = std::min(0.3f, ly * 0.2f) / s.y;
    for (int i = 0; i < courses; ++i) {
        float y0 = lo.y + step * float(i), y1 = y0 + step;
        if (i == 0)
            y0 += baseH;
        if (i == courses - 1)
            y1 -= capH;
        if (y1 <= y0)
            continue;
        b.Color(i % 2 ? stoneB : stoneA);
        Slab(b, lo.x, hi.x, y0, y1, lo.z, hi.z, s.x, maxCuts);
    }
    b.Color(base);
    Slab(b, lo.x, hi.x, lo.y, lo.y + baseH, lo.z, hi.z, s.x, maxCuts);
    b.Color(cap);
    Slab(b, lo.x, hi.x, hi.y - capH, hi.y, lo.z, hi.z, s.x, maxCuts);
}

}  // namespace

std::shared_ptr<qv::Mesh> PieceSkin::MeshFor(PieceSkinKind kind, const glm::vec3& lo, const glm::vec3& hi,
                                             const glm::vec3& scaleIn) {
    glm::vec3 s = glm::abs(scaleIn);
    // Written as a negated test so that NaN fails it too. Zero, tiny and infinite scales become 1,
    // which keeps the builders' divisions finite.
    for (int i = 0; i < 3; ++i)
        if (!(s[i] > 1e-4f) || !std::isfinite(s[i]))
            s[i] = 1.0f;
    // The key is in thousandths, so sizes that round alike, such as 1.0 and 1.0004, share
    // whichever mesh was built first.
    auto r = [](float v) { return std::lround(v * 1000.0f); };
    using Key = std::tuple<int, long, long, long, long, long, long, long, long, long>;
    // Entries stay for the whole run and the same mesh goes to every matching piece, so changing a
    // returned mesh would change them all.
    static std::map<Key, std::shared_ptr<qv::Mesh>> cache;
    const Key key{int(kind), r(lo.x), r(lo.y), r(lo.z), r(hi.x), r(hi.y), r(hi.z), r(s.x), r(s.y), r(s.z)};
    if (auto it = cache.find(key); it != cache.end())
        return it->second;
    qv::MeshBuilder b;
    b.Color(glm::vec4(1.0f));
    switch (kind) {
        case PieceSkinKind::Road:
            RoadMesh(b, lo, hi, s);
            break;
        case PieceSkinKind::Markings:
            MarkingsMesh(b, lo, hi, s);
            break;
        case PieceSkinKind::Block:
            BlockMesh(b, lo, hi, s);
            break;
    }
    auto mesh = b.Build("PieceSkin");
    cache[key] = mesh;
    return mesh;
}

// The scale and fields are read once here; changing them afterwards does not rebuild the mesh.
void PieceSkin::Awake() {
    auto* renderer = GetComponent<qv::MeshRenderer>();
    if (!renderer) {
        qv::Log::Warning("PieceSkin on '" + GetGameObject().Path() +
                         "': no MeshRenderer on the object; nothing drawn");
        return;
    }
    const glm::vec3 scale = GetTransform().LossyScale();
    glm::vec3 lo = boxMin, hi = boxMax;
    // Keeps only the top topBand world units: with a box from 0 to 2, a y scale of 2 and a band of
    // 1, lo.y becomes 1.5. A band taller than the box leaves it whole.
    if (topBand > 0.0f) {
        const float sy = std::abs(scale.y) > 1e-4f ? std::abs(scale.y) : 1.0f;
        lo.y = std::max(lo.y, hi.y - topBand / sy);
    }
    renderer->SetMesh(MeshFor(kind, lo, hi, scale));
    // Blocks get their colours from the vertices and keep the material already on the renderer.
    if (kind == PieceSkinKind::Road)
        renderer->SetSharedMaterial(RoadPalette::RoadMaterial());
    else if (kind == PieceSkinKind::Markings)
        renderer->SetSharedMaterial(RoadPalette::TipsMaterial());
}

}  // namespace quorvex
