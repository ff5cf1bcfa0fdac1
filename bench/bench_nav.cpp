// Navigation speed: a level builds its mesh while it loads (goal for the largest level: < 50 ms),
// and the live ranking asks for one path per racer per frame.
#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "tests/engine/nav/NavTestLevels.h"

namespace {

// Goal: < 50 ms. The synthetic tower (~400 boxes over 600 × 120 units) stands in for the largest
// level. Argument: build threads (0 = one per hardware thread, at most 8; 1 = the calling thread
// only, the figure for a phone busy with other loading). Wall time is the figure that counts.
void BM_BuildTowerMesh(benchmark::State& state) {
    qv::Log::SetQuiet(true);
    const qv::NavLevelGeometry level = navtest::Tower();
    qv::NavMeshBuildSettings settings;
    settings.buildThreads = int(state.range(0));
    int polys = 0;
    for (auto _ : state) {
        auto mesh = qv::NavMeshBuilder::Build(level, settings);
        polys = mesh->PolygonCount();
        benchmark::DoNotOptimize(mesh);
    }
    state.counters["boxes"] = double(level.solids.size());
    state.counters["polygons"] = polys;
    qv::Log::SetQuiet(false);
}
BENCHMARK(BM_BuildTowerMesh)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The longest path in the tower: bottom lane to top lane, through every floor's opening.
void BM_TowerPathLongest(benchmark::State& state) {
    qv::Log::SetQuiet(true);
    const auto mesh = qv::NavMeshBuilder::Build(navtest::Tower());
    float length = 0;
    for (auto _ : state) {
        const qv::NavMeshPath path = mesh->CalculatePath(navtest::TowerStart(), navtest::TowerGoal(), 2);
        length = path.Length();
        benchmark::DoNotOptimize(length);
    }
    state.counters["length"] = length;
    qv::Log::SetQuiet(false);
}
BENCHMARK(BM_TowerPathLongest)->Unit(benchmark::kMicrosecond);

// What one ranking step costs the frame: warp the agent to a racer, request the path to the
// finish, one Update to finish the search.
void BM_TowerAgentRequest(benchmark::State& state) {
    qv::Log::SetQuiet(true);
    const auto mesh = qv::NavMeshBuilder::Build(navtest::Tower());
    qv::World world;
    auto* agent = world.CreateObject("Probe")->AddComponent<qv::NavMeshAgent>();
    agent->SetNavMesh(mesh);
    for (auto _ : state) {
        agent->Warp(navtest::TowerStart());
        agent->SetDestination(navtest::TowerGoal());
        agent->Update();
        benchmark::DoNotOptimize(agent->RemainingDistance());
    }
    qv::Log::SetQuiet(false);
}
BENCHMARK(BM_TowerAgentRequest)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
