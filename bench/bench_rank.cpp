// Live ranking cost: one measuring pass over three racers (goal: median < 0.1 ms of CPU for the
// whole pass, spread over its frames), and building a level's navigation mesh from its solids
// as the level loads. Levels: every shipped level template (assets/Prefabs/Levels) and the
// synthetic tower of the navigation tests, the worst case (eight lanes joined at alternate ends).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/assets/Resources.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "game/app/GameApp.h"
#include "game/opponents/LevelNavGeometry.h"
#include "game/opponents/NavMeshManager.h"
#include "game/racer/LevelFinish.h"
#include "game/racer/PlayerController.h"
#include "game/racer/StartMarker.h"
#include "tests/engine/nav/NavTestLevels.h"

namespace {

// One level in a world of its own, with three racers (bare controllers with their NavPoint, as
// the ranking sees them) and the level's ranking component fed as the level would feed it.
struct RankBench {
    std::unique_ptr<qv::World> world;
    qv::GameObject* level = nullptr;
    quorvex::NavMeshManager* nav = nullptr;
    std::vector<quorvex::PlayerController*> racers;
    glm::vec3 finish{0.0f};
};

void AddRacer(RankBench& b, const glm::vec3& feet) {
    qv::GameObject* root = b.world->CreateObject("Racer " + std::to_string(b.racers.size() + 1));
    qv::GameObject* point = b.world->CreateObject("NavPoint", root);
    point->GetTransform().SetLocalPosition({0, 1.2f, 0});
    auto* racer = root->AddComponent<quorvex::PlayerController>();
    racer->navPoint = point;
    root->GetTransform().SetPosition(feet);
    b.racers.push_back(racer);
}

// The tower as a level object: every box a solid on the riding layer.
std::unique_ptr<RankBench> Tower() {
    auto b = std::make_unique<RankBench>();
    b->world = std::make_unique<qv::World>();
    b->level = b->world->CreateObject("Tower");
    for (const qv::NavBox& box : navtest::Tower().solids) {
        qv::GameObject* o = b->world->CreateObject("Box", b->level);
        o->SetLayer(qv::Layers::Ground);
        o->GetTransform().SetPosition({box.center, 0});
        o->GetTransform().SetEulerAngles({0, 0, box.angleDegrees});
        o->GetTransform().SetLocalScale({box.halfExtents * 2.0f, 4.0f});
        o->AddComponent<qv::BoxCollider>();
    }
    // Walls at both ends, as a level has (the tower's bounds are its walls for the engine test).
    for (float x : {-0.5f, 600.5f}) {
        qv::GameObject* o = b->world->CreateObject("End", b->level);
        o->SetLayer(qv::Layers::Ground);
        o->GetTransform().SetPosition({x, 60, 0});
        o->GetTransform().SetLocalScale({1, 120, 4});
        o->AddComponent<qv::BoxCollider>();
    }
    b->nav = b->level->AddComponent<quorvex::NavMeshManager>();
    b->nav->boundsPadding = 0.0f;
    b->nav->boundsHeadroom = 0.5f;
    const glm::vec3 start = navtest::TowerStart() - glm::vec3(0, 1.2f, 0);
    AddRacer(*b, start);
    AddRacer(*b, {300, 46, 0});  // the fourth lane
    AddRacer(*b, {100, 91, 0});  // the seventh
    b->finish = navtest::TowerGoal();
    return b;
}

// A shipped level template: racers at its start marker, 40 and 80 units on; the finish at its
// finish line.
std::unique_ptr<RankBench> ShippedLevel(const std::string& path) {
    auto b = std::make_unique<RankBench>();
    b->world = std::make_unique<qv::World>();
    b->level = qv::TemplateLoader::Instantiate(*b->world, path);
    if (!b->level)
        return nullptr;
    b->nav = b->level->GetComponent<quorvex::NavMeshManager>();
    if (!b->nav)
        b->nav = b->level->AddComponent<quorvex::NavMeshManager>();
    const quorvex::StartMarker* marker = quorvex::StartMarker::Find(*b->level);
    const glm::vec3 start = marker ? marker->GetTransform().Position() : glm::vec3(0.0f);
    for (float dx : {0.0f, 40.0f, 80.0f})
        AddRacer(*b, start + glm::vec3(dx, 0, 0));
    if (auto finishes = b->level->GetComponentsInChildren<quorvex::LevelFinish>(); !finishes.empty())
        b->finish = finishes.front()->GetTransform().Position();
    return b;
}

// The point `fraction` of the way along `path`.
glm::vec3 Along(const std::vector<glm::vec3>& path, float fraction) {
    float total = quorvex::NavMeshManager::GetPathDistance(path), left = total * fraction;
    for (std::size_t i = 1; i < path.size(); ++i) {
        const float leg = glm::distance(path[i - 1], path[i]);
        if (left <= leg && leg > 0)
            return path[i - 1] + (path[i] - path[i - 1]) * (left / leg);
        left -= leg;
    }
    return path.empty() ? glm::vec3(0.0f) : path.back();
}

void Begin(RankBench& b) {
    b.world->RunFrame(1.0 / 60);  // components start, the mesh is built
    // Spread the racers over the first two thirds of the way from the first racer's place to the
    // finish, so that each stands in free space wherever the level puts its obstacles.
    if (const auto& mesh = b.nav->GetNavMesh()) {
        const glm::vec3 from = b.racers[0]->navPoint->GetTransform().Position();
        const qv::NavMeshPath way = mesh->CalculatePath(from, b.finish, 2.0f);
        for (std::size_t i = 0; i < b.racers.size() && way.IsValid(); ++i)
            b.racers[i]->GetTransform().SetPosition(Along(way.Corners(), 0.33f * float(i)) -
                                                    glm::vec3(0, 1.2f, 0));
    }
    b.nav->InitNavMesh(b.racers, b.finish);
    for (quorvex::PlayerController* r : b.racers)
        r->isGamePlaying = true;
}

void BM_RankPass3(benchmark::State& state, std::unique_ptr<RankBench> (*make)(const std::string&),
                  std::string path) {
    qv::Log::SetQuiet(true);
    auto b = make(path);
    if (!b) {
        state.SkipWithError("level did not load");
        return;
    }
    Begin(*b);
    int frames = 0, passes = 0;
    for (auto _ : state) {
        b->nav->UpdateRanks();
        while (!b->nav->lastUpdateFinished) {
            b->world->RunFrame(1.0 / 60);
            ++frames;
        }
        ++passes;
    }
    state.counters["frames/pass"] = double(frames) / std::max(passes, 1);
    state.counters["polygons"] = b->nav->GetNavMesh() ? b->nav->GetNavMesh()->PolygonCount() : 0;
    float measured = 0;
    for (const quorvex::RankData& e : b->nav->ranks)
        measured += e.distance > 0 ? 1.0f : 0.0f;
    state.counters["measured"] = measured;
    b.reset();
    qv::Log::SetQuiet(false);
}

void BM_LevelMeshBuild(benchmark::State& state, std::unique_ptr<RankBench> (*make)(const std::string&),
                       std::string path) {
    qv::Log::SetQuiet(true);
    auto b = make(path);
    if (!b) {
        state.SkipWithError("level did not load");
        return;
    }
    qv::NavMeshBuildSettings settings;
    settings.buildThreads = int(state.range(0));
    int polys = 0, boxes = 0;
    for (auto _ : state) {
        const qv::NavLevelGeometry geometry =
            quorvex::LevelNavGeometry::Gather(*b->level, b->nav->boundsPadding, b->nav->boundsHeadroom);
        auto mesh = qv::NavMeshBuilder::Build(geometry, settings);
        polys = mesh->PolygonCount();
        boxes = int(geometry.solids.size());
        benchmark::DoNotOptimize(mesh);
    }
    state.counters["boxes"] = boxes;
    state.counters["polygons"] = polys;
    b.reset();
    qv::Log::SetQuiet(false);
}

std::unique_ptr<RankBench> MakeTower(const std::string&) {
    return Tower();
}

}  // namespace

int main(int argc, char** argv) {
    // --assets DIR: measure the levels of another asset tree (a level set being written).
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--assets") {
            qv::Resources::SetRoot(argv[i + 1]);
            for (int k = i; k + 2 <= argc; ++k)
                argv[k] = argv[k + 2];
            argc -= 2;
            break;
        }
    quorvex::GameApp::RegisterComponents();
    std::vector<std::pair<std::string, std::unique_ptr<RankBench> (*)(const std::string&)>> levels;
    levels.emplace_back("tower", &MakeTower);
    const std::filesystem::path dir = qv::Resources::Root() / "Prefabs" / "Levels";
    std::vector<std::string> shipped;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.path().extension() == ".json")
            shipped.push_back("Prefabs/Levels/" + entry.path().stem().string());
    std::sort(shipped.begin(), shipped.end());
    for (const std::string& s : shipped)
        levels.emplace_back(s, &ShippedLevel);

    for (const auto& [name, make] : levels) {
        const std::string label = name == "tower" ? "tower" : name.substr(name.rfind('/') + 1);
        benchmark::RegisterBenchmark(("BM_RankPass3/" + label).c_str(), BM_RankPass3, make, name)
            ->Unit(benchmark::kMicrosecond)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);
        benchmark::RegisterBenchmark(("BM_LevelMeshBuild/" + label).c_str(), BM_LevelMeshBuild, make, name)
            ->Arg(1)
            ->Arg(0)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
