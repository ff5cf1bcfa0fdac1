/*
 * Ranks racers by completed laps and remaining path length, using one navigation agent that is
 * moved from racer to racer. A pass runs as a routine that may wait frames for each path, so the
 * level calls in again and again while `lastUpdateFinished` and `passRoutine` record whether a
 * pass is under way. Two passes must not overlap, because they would share the agent and the
 * entries in `ranks`. Measurements go into `ranks` as they arrive, but sorting and telling the
 * racers their places happen only at the end of a pass. The mesh has to be built first, and either
 * way of setting up the component does that.
 */
#include "game/opponents/NavMeshManager.h"

#include <algorithm>
#include <cstdio>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/nav/NavDebugView.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "game/opponents/LevelNavGeometry.h"
#include "game/presentation/QualityManager.h"
#include "game/racer/PlayerController.h"

namespace quorvex {

void NavMeshManager::DescribeFields(qv::FieldTableBuilder<NavMeshManager>& b) {
    b.Name("NavMeshManager")
        .Field("agent", &NavMeshManager::agent)
        .Field("boundsPadding", &NavMeshManager::boundsPadding)
        .Field("boundsHeadroom", &NavMeshManager::boundsHeadroom);
}

void NavMeshManager::Start() {
    // Slow devices finish a pass later; give them longer before a pass counts as stuck.
    const Quality q = QualityManager::CurrentQuality();
    if (q == Quality::Worst || q == Quality::Low)
        maxCalculateTime = 2.0f;
    else if (q == Quality::Medium)
        maxCalculateTime = 1.0f;
    else
        maxCalculateTime = 0.5f;
    if (!navMesh)
        BuildNavMesh();
}

// Appends without clearing, so call it once per race: a second call with the same racers would
// enter them twice.
void NavMeshManager::InitNavMesh(const std::vector<PlayerController*>& racers, const glm::vec3& finish) {
    finishPosition = finish;
    for (PlayerController* racer : racers) {
        if (!racer)
            continue;
        // Both lists start in the same order, but `ranks` is sorted later, so an index into one
        // must not be used for the other.
        players.emplace_back(racer);
        ranks.emplace_back(racer);
    }
    if (!navMesh)
        BuildNavMesh();
}

void NavMeshManager::EnsureAgent() {
    if (agent)
        return;
    // The agent's Warp moves its object, so it gets one of its own below the level.
    qv::GameObject* probe = GetGameObject().GetWorld().CreateObject("NavAgent", &GetGameObject());
    agent = probe->AddComponent<qv::NavMeshAgent>();
}

qv::NavMeshAgent* NavMeshManager::GetAgent() const {
    return agent.Get();
}

// The agent has to exist before the mesh can be handed to it, hence EnsureAgent comes first.
void NavMeshManager::BuildNavMesh() {
    EnsureAgent();
    const qv::NavLevelGeometry geometry =
        LevelNavGeometry::Gather(GetGameObject(), boundsPadding, boundsHeadroom);
    navMesh = qv::NavMeshBuilder::Build(geometry);
    agent->SetNavMesh(navMesh);
}

// With a budget of 0.5, a pass begun at game time 10.0 is left alone up to and including 10.5; the
// first later call stops it and starts over from the first racer.
void NavMeshManager::UpdateRanks() {
    if (!lastUpdateFinished) {
        if (float(qv::Time::GameTime()) - lastCalculateTime <= maxCalculateTime)
            return;
        // Stuck waiting for a path: cut it off; what it measured so far stays in the entries.
        StopRoutine(passRoutine);
        passRoutine = 0;
        lastUpdateFinished = true;
    }
    passRoutine = StartRoutine(SetRanks());
}

// A pass already under way may hold positions from before the end of the race, so it is dropped
// whatever its age and every living racer is sampled afresh.
void NavMeshManager::FinishUpdateRanks() {
    if (passRoutine)
        StopRoutine(passRoutine);
    passRoutine = 0;
    lastUpdateFinished = true;
    passRoutine = StartRoutine(SetRanks());
}

qv::Routine NavMeshManager::SetRanks() {
    lastUpdateFinished = false;
    lastCalculateTime = float(qv::Time::GameTime());

    for (std::size_t i = 0; i < players.size(); ++i) {
        PlayerController* racer = players[i].Get();
        // A dead racer is not measured again, but its entry stays and is still sorted by its last
        // laps and distance.
        if (!racer || !racer->IsPlayerAlive())
            continue;
        qv::NavMeshAgent* probe = agent.Get();
        if (!probe)
            break;
        const qv::GameObject* navPoint = racer->navPoint.Get();
        const glm::vec3 at =
            navPoint ? navPoint->GetTransform().Position() : racer->GetTransform().Position();
        // Off the mesh (high in the air, inside a solid): the rest of this pass is skipped.
        if (!probe->Warp(GetNavPos(at)) || !probe->IsOnNavMesh())
            break;
        // Without a path request this racer keeps its previous measurement, and the pass goes on
        // with the next one.
        if (!probe->SetDestination(GetNavPos(finishPosition)))
            continue;
        // The laps as they stood where the racer was sampled: the path comes a frame later, by
        // when a racer at the end of a lap may have counted it and been taken back to the start;
        // its new lap with the old position's few units left would rank it first for a pass.
        const int lapsAtSample = racer->GetLapCount();
        while (true) {
            // The agent may be destroyed between frames, so it is looked up anew after each wait.
            // Leaving here must set `lastUpdateFinished`, or the next UpdateRanks would wait out
            // the whole budget; nothing is sorted or published.
            probe = agent.Get();
            if (!probe) {
                lastUpdateFinished = true;
                co_return;
            }
            if (!probe->PathPending() && probe->HasPath())
                break;
            co_await qv::NextFrame{};
        }
        // The racer too may have been destroyed during the wait, so the pointer from before it
        // must not be used.
        racer = players[i].Get();
        if (!racer)
            continue;
        const std::vector<glm::vec3>& corners = probe->Path().Corners();
        for (RankData& entry : ranks)
            if (entry.playerMotor == racer) {
                entry.distance = GetPathDistance(corners);
                entry.lapCount = lapsAtSample;
            }
        racer->UpdatePlayerPath(corners);
    }

    // Laps outweigh distance: 2 laps with 80 units left rank ahead of 1 lap with 5 left. Equal
    // entries keep their previous order, so tied racers don't swap places from pass to pass.
    std::stable_sort(ranks.begin(), ranks.end(), [](const RankData& a, const RankData& b) {
        if (a.lapCount != b.lapCount)
            return a.lapCount > b.lapCount;
        return a.distance < b.distance;
    });
    // Places count from 1 and follow the index, so a destroyed racer still takes up its place: if
    // the second entry is gone, the third is still told 3.
    for (std::size_t i = 0; i < ranks.size(); ++i)
        if (PlayerController* racer = ranks[i].playerMotor.Get())
            racer->UpdateRank(int(i) + 1);
    ++publishedPasses;
    lastUpdateFinished = true;
    passRoutine = 0;
}

// The points (0,0,0), (3,4,0) and (3,10,0) give 5 + 6 = 11.
float NavMeshManager::GetPathDistance(const std::vector<glm::vec3>& path) {
    float sum = 0.0f;
    for (std::size_t i = 1; i < path.size(); ++i)
        sum += glm::distance(path[i - 1], path[i]);
    return sum;
}

std::vector<qv::NavDebugLine> NavMeshManager::DebugLines() const {
    std::vector<qv::NavDebugLine> lines;
    if (navMesh)
        lines = qv::NavDebugView::MeshLines(*navMesh);
    for (const qv::Ref<PlayerController>& ref : players) {
        const PlayerController* racer = ref.Get();
        if (!racer)
            continue;
        for (std::size_t i = 1; i < racer->path.size(); ++i)
            lines.push_back({racer->path[i - 1], racer->path[i], qv::NavDebugLine::Kind::Path});
    }
    return lines;
}

std::vector<qv::NavDebugLine> NavMeshManager::CollectDebugLines(const qv::World& world) {
    std::vector<qv::NavDebugLine> out;
    for (const NavMeshManager* nav : world.FindObjectsOfType<NavMeshManager>()) {
        if (!nav->IsActiveAndEnabled())
            continue;
        std::vector<qv::NavDebugLine> lines = nav->DebugLines();
        out.insert(out.end(), lines.begin(), lines.end());
    }
    return out;
}

std::string NavMeshManager::DebugDump() const {
    std::string out;
    // Holds only the formatted numbers; the name, whose length has no limit here, is appended to
    // the string directly.
    char buf[96];
    for (std::size_t i = 0; i < ranks.size(); ++i) {
        const PlayerController* racer = ranks[i].playerMotor.Get();
        std::snprintf(buf, sizeof buf, "rank %zu: ", i + 1);
        out += buf;
        out += racer ? racer->playerName : std::string("(gone)");
        std::snprintf(buf, sizeof buf, " laps=%d distance=%.2f path=", ranks[i].lapCount,
                      double(ranks[i].distance));
        out += buf;
        if (racer)
            for (const glm::vec3& p : racer->path) {
                std::snprintf(buf, sizeof buf, "(%.2f, %.2f) ", double(p.x), double(p.y));
                out += buf;
            }
        out += "\n";
    }
    if (navMesh)
        out += qv::NavDebugView::DumpMesh(*navMesh);
    return out;
}

}  // namespace quorvex
