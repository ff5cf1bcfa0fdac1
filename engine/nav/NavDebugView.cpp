/*
 * Turns a navigation mesh and the agents' last paths into line segments and text. Mesh edges are
 * read straight from the Detour tiles, sorted into walls and shared edges, and converted to scene
 * coordinates; path corners are in scene coordinates already and are only cut into legs. The text
 * dumps use the accessors of the mesh and the agent instead. Nothing here keeps state or changes
 * what it reads.
 */
#include "engine/nav/NavDebugView.h"

#include <cstdio>

#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"

namespace qv {
namespace {
void AppendPoint(std::string& out, const glm::vec3& p) {
    char buf[64];
    std::snprintf(buf, sizeof buf, " (%.2f, %.2f)", double(p.x), double(p.y));
    out += buf;
}
// True when Detour linked edge `edge` of `poly` to a polygon of the neighbouring tile; a border
// edge without a link is a wall that happens to lie on the tile's edge.
bool HasLink(const dtMeshTile& tile, const dtPoly& poly, int edge) {
    // A polygon's links form a list threaded by index through the tile's link array and ended by
    // DT_NULL_LINK.
    for (unsigned int k = poly.firstLink; k != DT_NULL_LINK; k = tile.links[k].next)
        if (tile.links[k].edge == edge)
            return true;
    return false;
}
}  // namespace

std::vector<NavDebugLine> NavDebugView::MeshLines(const NavMesh& mesh) {
    std::vector<NavDebugLine> out;
    const dtNavMesh* m = mesh.DetourMesh();
    if (!m)
        return out;
    // getMaxTiles counts slots, not loaded tiles; an unused slot has no header and is skipped
    // below.
    for (int t = 0; t < m->getMaxTiles(); ++t) {
        const dtMeshTile* tile = m->getTile(t);
        if (!tile || !tile->header)
            continue;
        for (int p = 0; p < tile->header->polyCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            // Off-mesh connections are stored as polygons too, but they have no outline to draw.
            if (poly.getType() != DT_POLYTYPE_GROUND)
                continue;
            for (int e = 0; e < poly.vertCount; ++e) {
                // neis: 0 = no neighbour, DT_EXT_LINK | side for an edge on the tile's border,
                // else 1 + the neighbour's index in this tile. A shared edge is drawn from one side
                // only: from the lower-numbered polygon inside a tile, from the +x / +z tile across
                // a tile border.
                const unsigned short nei = poly.neis[e];
                bool boundary = nei == 0;
                if (nei & DT_EXT_LINK) {
                    boundary = !HasLink(*tile, poly, e);
                    // The low byte is the side the border edge lies on: 4 faces −x and 6 faces −z.
                    // A linked edge is skipped there because the adjoining tile has it on side 0
                    // or 2; an unlinked one is still drawn, as a wall.
                    const int side = nei & 0xff;
                    if (!boundary && (side == 4 || side == 6))
                        continue;
                } else if (!boundary && int(nei) - 1 < p) {
                    // With p = 2 and nei = 6 the neighbour is polygon 5, so the edge is drawn; at
                    // polygon 5 nei is 3, neighbour 2 is lower, and it is skipped.
                    continue;
                }
                const float* a = &tile->verts[size_t(poly.verts[e]) * 3];
                // The modulo closes the outline: in a polygon of four vertices, edge 3 runs from
                // vertex 3 to vertex 0.
                const float* b = &tile->verts[size_t(poly.verts[(e + 1) % poly.vertCount]) * 3];
                out.push_back(
                    {NavMesh::NavToScene({a[0], a[1], a[2]}), NavMesh::NavToScene({b[0], b[1], b[2]}),
                     boundary ? NavDebugLine::Kind::MeshBoundary : NavDebugLine::Kind::MeshInterior});
            }
        }
    }
    return out;
}

std::vector<NavDebugLine> NavDebugView::PathLines(const NavMeshPath& path) {
    std::vector<NavDebugLine> out;
    const std::vector<glm::vec3>& c = path.Corners();
    // Starting at 1 makes an empty path or a single corner give no segment, with no size − 1 to
    // underflow.
    for (size_t i = 1; i < c.size(); ++i)
        out.push_back({c[i - 1], c[i], NavDebugLine::Kind::Path});
    return out;
}

std::vector<NavDebugLine> NavDebugView::AgentPathLines(const World& world) {
    std::vector<NavDebugLine> out;
    for (const NavMeshAgent* agent : world.FindObjectsOfType<NavMeshAgent>()) {
        std::vector<NavDebugLine> legs = PathLines(agent->Path());
        out.insert(out.end(), legs.begin(), legs.end());
    }
    return out;
}

std::string NavDebugView::DumpMesh(const NavMesh& mesh) {
    char head[200];
    std::snprintf(head, sizeof head, "navmesh polygons=%d cell=%g bounds=(%.2f, %.2f)-(%.2f, %.2f)\n",
                  mesh.PolygonCount(), double(mesh.Settings().cellSize), double(mesh.BoundsMin().x),
                  double(mesh.BoundsMin().y), double(mesh.BoundsMax().x), double(mesh.BoundsMax().y));
    std::string out = head;
    const std::vector<std::vector<glm::vec3>> polys = mesh.PolygonOutlines();
    // The number is the position in PolygonOutlines, which runs on across tiles, so it is not a
    // polygon's index within its tile.
    for (size_t i = 0; i < polys.size(); ++i) {
        out += "poly " + std::to_string(i) + ":";
        for (const glm::vec3& v : polys[i])
            AppendPoint(out, v);
        out += '\n';
    }
    return out;
}

std::string NavDebugView::DumpAgents(const World& world) {
    std::string out;
    for (const NavMeshAgent* agent : world.FindObjectsOfType<NavMeshAgent>(true)) {
        char buf[160];
        std::snprintf(buf, sizeof buf,
                      " onMesh=%d pending=%d path=%s length=%.2f corners:", agent->IsOnNavMesh() ? 1 : 0,
                      agent->PathPending() ? 1 : 0, NavMeshPathStatusName(agent->PathStatus()),
                      double(agent->Path().Length()));
        // The object path can have any length, so it is appended to the string and kept out of the
        // fixed buffer.
        out += "agent " + agent->GetGameObject().Path() + buf;
        for (const glm::vec3& c : agent->Path().Corners())
            AppendPoint(out, c);
        out += '\n';
    }
    return out;
}

}  // namespace qv
