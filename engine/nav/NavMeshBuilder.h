#pragma once
#include <memory>
#include <string>

#include "engine/nav/NavLevelGeometry.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBuildSettings.h"

namespace qv {

/// Builds a level's navigation mesh from its bounds and solid boxes (Recast), ready for Detour
/// queries. The free space of the bounds, minus the boxes grown by the agent's clearance, becomes
/// the mesh; the bounds' edges count as walls. The mesh is cut into square tiles of 64 cells
/// that are built side by side (NavMeshBuildSettings::buildThreads).
class NavMeshBuilder {
  public:
    /// Largest grid a build accepts (cells): about 1500 × 1500 units at the default cell size,
    /// where the largest level needs 600 × 120. Bigger bounds are a data fault, not a level.
    static constexpr long long kMaxCells = 10'000'000;

    /// Builds the mesh. Never returns null: on bad input (no boxes, non-finite numbers, empty or
    /// huge bounds, bad settings) or when no space is wide enough for the agent it logs one
    /// warning and returns an empty mesh. On success it logs one plain line with the build time
    /// and polygon count. Deterministic: the same input gives the same mesh, on any thread count.
    /// Call it on the main thread (it logs); it blocks until every tile is built.
    static std::shared_ptr<NavMesh> Build(const NavLevelGeometry& level,
                                          const NavMeshBuildSettings& settings = {});

    /// Why `level` and `settings` cannot be built, or "" when they can. No log line.
    static std::string CheckInput(const NavLevelGeometry& level, const NavMeshBuildSettings& settings);
};

}  // namespace qv
