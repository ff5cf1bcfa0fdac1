#pragma once
#include <limits>
#include <memory>
#include <vector>

#include <DetourNavMeshQuery.h>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshPath.h"

namespace qv {

/// A navigation agent: a probe that is placed at a point of a level's mesh and asked for paths
/// from there. It does not steer or move along its path; whoever owns it moves it with Warp.
///
/// Path requests made with SetDestination are searched over the following frames, a fixed number
/// of search steps per Update, so a long search never blocks a frame: PathPending() stays true at
/// least until the agent's next Update, then HasPath() tells whether a path was found. The step
/// budget is a count, not a time, so a seeded run gives the same frames every time.
///
/// Positions are scene coordinates; the agent lives in the navigation plane z = 0.
class NavMeshAgent : public Component {
    QV_COMPONENT(NavMeshAgent)
  public:
    NavMeshAgent();
    ~NavMeshAgent() override;

    /// The mesh to work on (shared with the level and other agents); null detaches. Cancels any
    /// path request and leaves the agent off the mesh until the next Warp.
    void SetNavMesh(std::shared_ptr<const NavMesh> mesh);
    /// The mesh in use, or null.
    const std::shared_ptr<const NavMesh>& GetNavMesh() const { return navMesh; }

    /// Places the agent at the mesh point nearest to `scene` (within SnapDistance) and moves its
    /// object there (z = 0) — give the agent an object of its own. Cancels any path request. Returns false,
    /// and leaves the agent off the mesh with its object at `scene`, when no mesh point is that close or
    /// there is no mesh.
    bool Warp(const glm::vec3& scene);
    /// True after a successful Warp onto the current mesh.
    bool IsOnNavMesh() const { return onMesh; }
    /// Where the agent stands (scene coordinates): the snapped Warp point, or the requested point
    /// when the Warp failed.
    glm::vec3 Position() const { return position; }

    /// Requests a path from the agent's position to `scene`. Drops the old path first. Refused
    /// (false, nothing pending) when the agent is off the mesh or `scene` is farther than
    /// SnapDistance from it; the latter logs one warning, not repeated while the same destination
    /// is asked for again. On success the request is pending until an Update finishes the search.
    bool SetDestination(const glm::vec3& scene);
    /// True while a requested path is being searched.
    bool PathPending() const { return pending; }
    /// True when the last request finished with a path (complete or partial) and none is pending.
    bool HasPath() const { return !pending && path.IsValid(); }
    /// The destination of the last accepted request (scene coordinates).
    glm::vec3 Destination() const { return destination; }
    /// The last finished path (also kept after the agent is warped, for the debug view); invalid
    /// while a request is pending or after a refused one.
    const NavMeshPath& Path() const { return path; }
    /// Status of the last finished path.
    NavMeshPathStatus PathStatus() const { return path.Status(); }
    /// Length of the last finished path, in scene units (the agent does not walk it, so all of it
    /// remains); infinity while no path is known (pending, refused or not found).
    float RemainingDistance() const;
    /// Cancels a pending request and forgets the path.
    void ResetPath();

    /// Computes a path to `scene` at once, without touching the agent's own request, into `out`.
    /// True when a complete or partial path was found; `out` is invalid otherwise.
    bool CalculatePath(const glm::vec3& scene, NavMeshPath& out) const;

    /// Largest distance between a requested point and the mesh for it to count as on the mesh.
    /// Default 2: a racer's centre rides about its radius above the ground, where the mesh ends.
    float SnapDistance() const { return snapDistance; }
    /// Sets SnapDistance (>= 0; other values are refused with a warning).
    void SetSnapDistance(float distance);
    /// Search steps (polygons visited) per Update. Default 4096: a whole level in one frame.
    int SearchStepsPerUpdate() const { return searchSteps; }
    /// Sets the step budget (>= 1; other values are refused with a warning).
    void SetSearchStepsPerUpdate(int steps);

    /// Advances a pending search by the step budget; finishes it when done.
    void Update() override;

  private:
    struct QueryDeleter {
        void operator()(dtNavMeshQuery* q) const;
    };
    void FinishSearch();

    std::shared_ptr<const NavMesh> navMesh;
    // A sliced search keeps its state in the query object, so each agent has its own.
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
    NavMeshPath path;
    glm::vec3 position{0.0f};
    glm::vec3 destination{0.0f};
    glm::vec3 startNav{0.0f};
    glm::vec3 endNav{0.0f};
    glm::vec3 lastWarnedDestination{std::numeric_limits<float>::quiet_NaN()};
    dtPolyRef startPoly = 0;
    dtPolyRef endPoly = 0;
    float snapDistance = 2.0f;
    int searchSteps = 4096;
    bool onMesh = false;
    bool pending = false;
};

}  // namespace qv
