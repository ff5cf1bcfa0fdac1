#include "engine/nav/NavMesh.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <DetourStatus.h>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace qv {
namespace {
// Vertical half extent of every nearest-polygon search. The mesh is flat at navigation y = 0, so
// anything that reaches it will do; it only has to be positive.
constexpr float kSearchHalfHeight = 1.0f;
// Room for the corners of the longest corridor (Detour adds at most one corner per portal).
constexpr int kMaxCorners = NavMesh::kMaxCorridor + 2;

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

void NavMesh::MeshDeleter::operator()(dtNavMesh* m) const {
    dtFreeNavMesh(m);
}
void NavMesh::QueryDeleter::operator()(dtNavMeshQuery* q) const {
    dtFreeNavMeshQuery(q);
}

NavMesh::NavMesh() {
    filter.setIncludeFlags(kWalkableFlag);
    filter.setExcludeFlags(0);
}

NavMesh::~NavMesh() = default;

bool NavMesh::Adopt(std::vector<std::pair<unsigned char*, int>>& tiles, const dtNavMeshParams& params,
                    int polys) {
    std::unique_ptr<dtNavMesh, MeshDeleter> m(dtAllocNavMesh());
    bool ok = m && dtStatusSucceed(m->init(&params));
    // DT_TILE_FREE_DATA hands a tile's data to the mesh once it is added (the mesh frees it, also
    // when it is dropped below); whatever was not added is still ours to free.
    size_t added = 0;
    while (ok && added < tiles.size()) {
        if (dtStatusSucceed(
                m->addTile(tiles[added].first, tiles[added].second, DT_TILE_FREE_DATA, 0, nullptr)))
            ++added;
        else
            ok = false;
    }
    for (size_t i = added; i < tiles.size(); ++i)
        dtFree(tiles[i].first);
    tiles.clear();
    if (!ok)
        return false;
    polygonCount = polys;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> q(dtAllocNavMeshQuery());
    if (!q || dtStatusFailed(q->init(m.get(), SearchNodeLimit())))
        return false;
    mesh = std::move(m);
    query = std::move(q);
    return true;
}

int NavMesh::SearchNodeLimit() const {
    // Detour keys search nodes by polygon and by the tile side it was entered from, so a polygon
    // can take four nodes; Detour caps the pool at 65535.
    return std::clamp(polygonCount * 4 + 8, 64, 65535);
}

NavMesh::Location NavMesh::FindNearest(const glm::vec3& scene, float maxDistance) const {
    Location out;
    if (!mesh || !Finite(scene) || std::isnan(maxDistance) || maxDistance < 0)
        return out;
    // Every mesh point lies inside the bounds: a point farther outside than maxDistance has none.
    const glm::dvec2 p(scene.x, scene.y);
    const glm::dvec2 inside = glm::clamp(p, glm::dvec2(boundsMin), glm::dvec2(boundsMax));
    const double outside = glm::length(p - inside);
    if (outside > double(maxDistance))
        return out;
    // A point farther out than the bounds are wide is searched from the nearest point of the
    // bounds instead: Detour would turn it into tile numbers that overflow an int.
    const double diagonal = glm::length(glm::dvec2(boundsMax - boundsMin));
    const bool farOut = outside > diagonal;
    const glm::dvec2 from = farOut ? inside : p;
    const float radius = float(std::min(double(maxDistance), (farOut ? 0.0 : outside) + diagonal));
    const float center[3] = {float(from.x), 0.0f, float(from.y)};
    const float extents[3] = {radius, kSearchHalfHeight, radius};
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(query->findNearestPoly(center, extents, &filter, &ref, nearest)) || ref == 0)
        return out;
    // The search box is square; keep only points within the circle of maxDistance.
    if (glm::length(glm::dvec2(nearest[0], nearest[2]) - p) > double(maxDistance))
        return out;
    out.poly = ref;
    out.nav = {nearest[0], 0.0f, nearest[2]};
    return out;
}

bool NavMesh::SamplePosition(const glm::vec3& scene, float maxDistance, glm::vec3* onMesh) const {
    const Location at = FindNearest(scene, maxDistance);
    if (at.poly == 0)
        return false;
    if (onMesh)
        *onMesh = NavToScene(at.nav);
    return true;
}

NavMeshPath NavMesh::CalculatePath(const glm::vec3& from, const glm::vec3& to, float snapDistance) const {
    const Location start = FindNearest(from, snapDistance);
    const Location end = FindNearest(to, snapDistance);
    if (start.poly == 0 || end.poly == 0)
        return {};
    // The same sliced search an agent runs over frames, run to the end at once, so that both give
    // the very same path (Detour's one-shot search may pick another of two equal corridors).
    if (dtStatusFailed(query->initSlicedFindPath(start.poly, end.poly, &start.nav.x, &end.nav.x, &filter)))
        return {};
    int done = 0;
    while (dtStatusInProgress(query->updateSlicedFindPath(std::numeric_limits<int>::max(), &done))) {
    }
    std::vector<dtPolyRef> corridor(kMaxCorridor);
    int count = 0;
    const dtStatus st = query->finalizeSlicedFindPath(corridor.data(), &count, kMaxCorridor);
    if (dtStatusFailed(st) || count == 0)
        return {};
    const bool partial = dtStatusDetail(st, DT_PARTIAL_RESULT) || corridor[size_t(count) - 1] != end.poly;
    return CorridorToPath(corridor.data(), count, start.nav, end.nav, partial);
}

NavMeshPath NavMesh::CorridorToPath(const dtPolyRef* polys, int count, const glm::vec3& startNav,
                                    const glm::vec3& endNav, bool partial) const {
    if (!mesh || polys == nullptr || count <= 0)
        return {};
    glm::vec3 end = endNav;
    if (partial) {
        // The destination is not in the corridor: stop at the corridor's point nearest to it.
        float closest[3];
        if (dtStatusSucceed(query->closestPointOnPoly(polys[count - 1], &endNav.x, closest, nullptr)))
            end = {closest[0], 0.0f, closest[2]};
    }
    std::vector<float> straight(size_t(kMaxCorners) * 3);
    int corners = 0;
    const dtStatus st = query->findStraightPath(&startNav.x, &end.x, polys, count, straight.data(), nullptr,
                                                nullptr, &corners, kMaxCorners, 0);
    if (dtStatusFailed(st) || corners == 0)
        return {};
    std::vector<glm::vec3> points;
    points.reserve(size_t(corners));
    for (int i = 0; i < corners; ++i)
        points.push_back(NavToScene({straight[size_t(i) * 3], 0.0f, straight[size_t(i) * 3 + 2]}));
    return NavMeshPath(std::move(points), partial ? NavMeshPathStatus::Partial : NavMeshPathStatus::Complete);
}

std::vector<std::vector<glm::vec3>> NavMesh::PolygonOutlines() const {
    std::vector<std::vector<glm::vec3>> out;
    if (!mesh)
        return out;
    const dtNavMesh& m = *mesh;
    for (int t = 0; t < m.getMaxTiles(); ++t) {
        const dtMeshTile* tile = m.getTile(t);
        if (!tile || !tile->header)
            continue;
        for (int p = 0; p < tile->header->polyCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            if (poly.getType() != DT_POLYTYPE_GROUND)
                continue;
            std::vector<glm::vec3> outline;
            for (int v = 0; v < poly.vertCount; ++v) {
                const float* nav = &tile->verts[size_t(poly.verts[v]) * 3];
                outline.push_back(NavToScene({nav[0], nav[1], nav[2]}));
            }
            out.push_back(std::move(outline));
        }
    }
    return out;
}

}  // namespace qv
