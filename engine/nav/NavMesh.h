#pragma once
#include <memory>
#include <utility>
#include <vector>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshPath.h"

namespace qv {

/// A level's navigation mesh: the free space of the scene's x–y plane, kept the agent's clearance
/// away from every solid and from the level's edges, as Detour polygons. Built by NavMeshBuilder; an empty
/// mesh (IsEmpty) answers every query with "off the mesh" / an invalid path, so a level whose mesh failed
/// still runs.
///
/// Coordinates: Recast and Detour work in a y-up world whose floor is the x–z plane. A level is a
/// vertical slice, so scene (x, y) maps to navigation (x, z); navigation y is the (flat) mesh
/// height 0 and scene z (depth) is dropped. Every public function takes and returns scene
/// coordinates; results lie in the plane z = 0.
///
/// Main thread only: the synchronous queries share one Detour query object.
class NavMesh {
  public:
    /// A nearest point on the mesh, in navigation coordinates, with its polygon.
    struct Location {
        dtPolyRef poly = 0;
        glm::vec3 nav{0.0f};
    };

    /// An empty mesh (no polygons).
    NavMesh();
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    /// Scene (x, y, z) → navigation (x, 0, y).
    static glm::vec3 SceneToNav(const glm::vec3& scene) { return {scene.x, 0.0f, scene.y}; }
    /// Navigation (x, y, z) → scene (x, z, 0).
    static glm::vec3 NavToScene(const glm::vec3& nav) { return {nav.x, nav.z, 0.0f}; }

    /// True when the mesh has no polygons (bad input, or no space wide enough for the agent).
    bool IsEmpty() const { return mesh == nullptr; }
    /// Number of polygons (over all tiles).
    int PolygonCount() const { return polygonCount; }
    /// The settings the mesh was built with.
    const NavMeshBuildSettings& Settings() const { return settings; }
    /// Lower-left corner of the level bounds the mesh was built in (scene units; 0 when empty).
    glm::vec2 BoundsMin() const { return boundsMin; }
    /// Upper-right corner of the level bounds the mesh was built in (scene units; 0 when empty).
    glm::vec2 BoundsMax() const { return boundsMax; }
    /// Wall-clock time the build took, in milliseconds (for logs and the overlay, never for logic).
    double BuildMilliseconds() const { return buildMilliseconds; }

    /// The point of the mesh nearest to `scene` in the plane, if one lies within `maxDistance`
    /// (scene units); writes it (scene coordinates, z = 0) to `onMesh` when given.
    bool SamplePosition(const glm::vec3& scene, float maxDistance, glm::vec3* onMesh = nullptr) const;
    /// Shortest path from `from` to `to`, each first moved to the nearest mesh point within
    /// `snapDistance`; invalid when either end is farther from the mesh. Computed at once.
    NavMeshPath CalculatePath(const glm::vec3& from, const glm::vec3& to, float snapDistance) const;

    /// Each polygon's outline in scene coordinates (z = 0), vertices in Detour's order, polygons
    /// in mesh order; for the debug view and tests. Empty for an empty mesh.
    std::vector<std::vector<glm::vec3>> PolygonOutlines() const;

    // Detour-level access for NavMeshAgent and tools.
    /// The Detour mesh, or null when empty. Lives as long as this object.
    const dtNavMesh* DetourMesh() const { return mesh.get(); }
    /// The filter every query uses (walkable polygons only).
    const dtQueryFilter& Filter() const { return filter; }
    /// Node pool size a query object needs to search the whole mesh without running out (a polygon
    /// on a tile edge may be entered from each side, so up to four nodes each).
    int SearchNodeLimit() const;
    /// Nearest mesh point to `scene` within `maxDistance` in the plane; poly 0 when there is none.
    Location FindNearest(const glm::vec3& scene, float maxDistance) const;
    /// Turns a polygon corridor into a path: string-pulls it from `startNav` to `endNav` (moved to
    /// the corridor's last polygon when `partial`) and converts the corners to scene coordinates.
    NavMeshPath CorridorToPath(const dtPolyRef* polys, int count, const glm::vec3& startNav,
                               const glm::vec3& endNav, bool partial) const;

    /// Longest polygon corridor a path may have; longer searches end as partial paths.
    static constexpr int kMaxCorridor = 4096;
    /// Flag set on every walkable polygon. Detour's filter skips polygons whose flags are 0.
    static constexpr unsigned short kWalkableFlag = 1;

  private:
    friend class NavMeshBuilder;
    struct MeshDeleter {
        void operator()(dtNavMesh* m) const;
    };
    struct QueryDeleter {
        void operator()(dtNavMeshQuery* q) const;
    };
    // Takes ownership of Detour tile data (from dtCreateNavMeshData; pairs of data and size) and
    // sets the mesh up with `params`; false (every tile freed) when Detour refuses it.
    bool Adopt(std::vector<std::pair<unsigned char*, int>>& tiles, const dtNavMeshParams& params, int polys);

    std::unique_ptr<dtNavMesh, MeshDeleter> mesh;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
    dtQueryFilter filter;
    NavMeshBuildSettings settings;
    glm::vec2 boundsMin{0.0f};
    glm::vec2 boundsMax{0.0f};
    int polygonCount = 0;
    double buildMilliseconds = 0;
};

}  // namespace qv
