/*
 * Places an agent on a mesh and spreads its path searches over several updates. SetNavMesh creates
 * the query object, Warp fixes the start polygon, SetDestination opens a sliced search, and Update
 * advances it until FinishSearch turns the polygon corridor into a path. Each step relies on what
 * the one before it set up, and repeating an earlier step cancels the pending request.
 */
#include "engine/nav/NavMeshAgent.h"

#include <cmath>
#include <cstdio>

#include <DetourStatus.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace qv {

void NavMeshAgent::QueryDeleter::operator()(dtNavMeshQuery* q) const {
    dtFreeNavMeshQuery(q);
}

NavMeshAgent::NavMeshAgent() = default;
NavMeshAgent::~NavMeshAgent() = default;

void NavMeshAgent::SetNavMesh(std::shared_ptr<const NavMesh> mesh) {
    pending = false;
    onMesh = false;
    startPoly = endPoly = 0;
    path.Clear();
    // The query holds a raw pointer to the Detour mesh that navMesh keeps alive, so it goes before
    // that reference is replaced.
    query.reset();
    navMesh = std::move(mesh);
    if (!navMesh || navMesh->IsEmpty())
        return;
    query.reset(dtAllocNavMeshQuery());
    if (!query || dtStatusFailed(query->init(navMesh->DetourMesh(), navMesh->SearchNodeLimit()))) {
        Log::Error("Navigation agent on " + GetGameObject().Path() + ": no memory for its path search");
        // With no query the mesh stays attached, but Warp can no longer put the agent on it, so
        // later requests are refused.
        query.reset();
    }
}

bool NavMeshAgent::Warp(const glm::vec3& scene) {
    pending = false;
    onMesh = false;
    startPoly = 0;
    position = scene;
    if (navMesh && query) {
        const NavMesh::Location at = navMesh->FindNearest(scene, snapDistance);
        if (at.poly != 0) {
            startPoly = at.poly;
            startNav = at.nav;
            position = NavMesh::NavToScene(at.nav);
            onMesh = true;
        }
    }
    // A NaN or infinite point is kept in position but must not reach the transform.
    if (std::isfinite(position.x) && std::isfinite(position.y) && std::isfinite(position.z))
        GetTransform().SetPosition(position);
    return onMesh;
}

bool NavMeshAgent::SetDestination(const glm::vec3& scene) {
    pending = false;
    path.Clear();
    if (!onMesh || !navMesh || !query)
        return false;
    const NavMesh::Location end = navMesh->FindNearest(scene, snapDistance);
    if (end.poly == 0) {
        // A destination off the mesh is a level fault (a finish marker buried in a solid, say);
        // say so once, not every frame the ranking asks again.
        if (!(scene == lastWarnedDestination)) {
            lastWarnedDestination = scene;
            char line[200];
            std::snprintf(line, sizeof line,
                          "Navigation agent on %s: destination (%.2f, %.2f) is not within %.2f of the mesh",
                          GetGameObject().Path().c_str(), double(scene.x), double(scene.y),
                          double(snapDistance));
            Log::Warning(line);
        }
        return false;
    }
    // Detour keeps the filter pointer for the whole sliced search, so it must be the mesh's own
    // filter and not a temporary.
    if (dtStatusFailed(
            query->initSlicedFindPath(startPoly, end.poly, &startNav.x, &end.nav.x, &navMesh->Filter())))
        return false;
    destination = scene;
    endPoly = end.poly;
    endNav = end.nav;
    pending = true;
    return true;
}

void NavMeshAgent::Update() {
    if (!pending)
        return;
    int done = 0;
    // At 4096 steps per update, a search that needs 10000 steps ends in the third Update.
    const dtStatus st = query->updateSlicedFindPath(searchSteps, &done);
    if (dtStatusInProgress(st))
        return;
    if (dtStatusFailed(st)) {
        pending = false;
        path.Clear();
        return;
    }
    FinishSearch();
}

void NavMeshAgent::FinishSearch() {
    pending = false;
    std::vector<dtPolyRef> corridor(NavMesh::kMaxCorridor);
    int count = 0;
    const dtStatus st = query->finalizeSlicedFindPath(corridor.data(), &count, NavMesh::kMaxCorridor);
    if (dtStatusFailed(st) || count == 0) {
        path.Clear();
        return;
    }
    // A corridor that ends in a polygon other than endPoly did not reach the destination, so it
    // counts as partial even if Detour did not flag it.
    const bool partial = dtStatusDetail(st, DT_PARTIAL_RESULT) || corridor[size_t(count) - 1] != endPoly;
    path = navMesh->CorridorToPath(corridor.data(), count, startNav, endNav, partial);
}

void NavMeshAgent::ResetPath() {
    // The search state left in the query needs no cleanup; the next initSlicedFindPath overwrites
    // it.
    pending = false;
    path.Clear();
}

float NavMeshAgent::RemainingDistance() const {
    // The agent does not walk its path, so all of it remains.
    return HasPath() ? path.Length() : std::numeric_limits<float>::infinity();
}

bool NavMeshAgent::CalculatePath(const glm::vec3& scene, NavMeshPath& out) const {
    out.Clear();
    if (!onMesh || !navMesh)
        return false;
    // This runs on the mesh's shared query, so a search pending in the agent's own query is not
    // disturbed.
    out = navMesh->CalculatePath(position, scene, snapDistance);
    return out.IsValid();
}

void NavMeshAgent::SetSnapDistance(float distance) {
    if (!std::isfinite(distance) || distance < 0) {
        Log::Warning("Navigation agent: snap distance must be finite and >= 0");
        return;
    }
    // Applies from the next Warp or path request; an agent already placed is not snapped again.
    snapDistance = distance;
}

void NavMeshAgent::SetSearchStepsPerUpdate(int steps) {
    // A budget of 0 would never advance the search and leave the request pending for good.
    if (steps < 1) {
        Log::Warning("Navigation agent: search steps per update must be >= 1");
        return;
    }
    searchSteps = steps;
}

}  // namespace qv
