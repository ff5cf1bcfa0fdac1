#pragma once
#include <string>
#include <vector>

#include "engine/nav/NavDebugLine.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshPath.h"

namespace qv {

class World;

/// What the navigation layer can show of itself: the mesh's polygons and the agents' last paths,
/// as scene-space segments for a line renderer and as text for logs and tests.
class NavDebugView {
  public:
    /// Every polygon edge of `mesh` once (a shared edge is not repeated). Empty for an empty mesh.
    static std::vector<NavDebugLine> MeshLines(const NavMesh& mesh);
    /// The legs of `path`, start first (corners − 1 segments).
    static std::vector<NavDebugLine> PathLines(const NavMeshPath& path);
    /// The legs of the last path of every NavMeshAgent on an active object of `world`, agents in
    /// creation order.
    static std::vector<NavDebugLine> AgentPathLines(const World& world);

    /// One header line ("navmesh polygons=N ...") then one line per polygon with its vertices in
    /// scene coordinates: "poly 3: (1.20, 4.00) (5.60, 4.00) ...".
    static std::string DumpMesh(const NavMesh& mesh);
    /// One line per NavMeshAgent of `world`: object path, on-mesh flag, path status, length and
    /// corners.
    static std::string DumpAgents(const World& world);
};

}  // namespace qv
