// A whole elimination race (3 racers, 2 laps) headless through the game scene: the race manager,
// the racers, the opponent brains (the human one too), the level's ranking, physics and triggers,
// from the menu's start button to the moment the last racer's race is decided. Goal: under 0.2 s of
// CPU per race (at least 300 times real time). The race runs on the first season's shipped level,
// or on the looping test track while no level is shipped. "x_realtime" is game seconds raced per
// second of CPU time; "race_s" the game seconds of one race.
#include <benchmark/benchmark.h>

#include <cstring>
#include <iostream>
#include <memory>
#include <string>

#include "LargeLevelMaker.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneLoader.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/store/KeyValueStore.h"
#include "game/app/GameApp.h"
#include "game/core/GameManager.h"
#include "game/data/PlayerPrefsManager.h"
#include "game/devtools/AutoPlay.h"
#include "game/platform/Platform.h"

namespace {

std::string RaceLevel() {
    const std::string level = "Prefabs/Levels/level_01";
    return qv::TemplateLoader::Exists(level) ? level : "Prefabs/Tracks/test_loop";
}

// `posed`: the riders' skins are posed each frame, as in a drawn race; the headless game (null
// renderer) switches posing off, and so does the plain variant.
// `drawn`: each frame also goes through the null renderer, as in the headless game (culling,
// sorting, shadows and effect chains without GL).
void RunRaces(benchmark::State& state, bool posed, const std::string& level, bool drawn = false) {
    std::unique_ptr<qv::Renderer> renderer = drawn ? qv::Renderer::CreateNull() : nullptr;
    if (renderer)
        renderer->SetOutputSize({540, 960});
    qv::SkinnedMeshRenderer::SetPosingEnabled(posed);
    qv::Log::SetQuiet(true);
    quorvex::GameApp::RegisterComponents();
    double raced = 0.0;
    double lastRace = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        qv::KeyValueStore::Main().Close();
        quorvex::PlayerPrefsManager::ResetCachesForTests();
        quorvex::Platform::ResetStatics();
        qv::Random::InitState(1);
        quorvex::AutoPlay::Options options;
        options.autoplay = true;
        options.races = 1;
        options.levelPath = level;
        quorvex::AutoPlay::Configure(options);
        auto world = std::make_unique<qv::World>();
        auto physics = std::make_unique<qv::PhysicsWorld>(*world);
        if (!qv::SceneLoader::LoadScene(*world, "Scenes/Game", 1)) {
            state.SkipWithError("the game scene did not load");
            break;
        }
        qv::GameObject* holder = world->Find("Managers/AutoPlay");
        quorvex::AutoPlay* play = holder ? holder->GetComponent<quorvex::AutoPlay>() : nullptr;
        if (!play) {
            state.SkipWithError("the game scene has no AutoPlay");
            break;
        }
        world->RunFrame(1.0 / 60.0);
        state.ResumeTiming();

        // From the start button to the decided race; the result screen's wait is part of it (the
        // last opponents race on behind it).
        double started = -1.0;
        quorvex::GameManager* gm = quorvex::GameManager::Instance();
        for (int frame = 0; frame < 60 * 600 && !play->Done(); ++frame) {
            world->RunFrame(1.0 / 60.0);
            if (renderer)
                renderer->Render(*world, 1.0f);
            if (started < 0 && gm && gm->GetLivePlayerCount() > 0)
                started = qv::Time::GameTime();
        }
        if (!play->Done()) {
            state.SkipWithError("the race did not finish within 600 s");
            break;
        }
        lastRace = started >= 0 ? qv::Time::GameTime() - started : 0.0;
        raced += lastRace;

        state.PauseTiming();
        physics.reset();
        world.reset();
        state.ResumeTiming();
    }
    quorvex::AutoPlay::Reset();
    qv::SkinnedMeshRenderer::SetPosingEnabled(true);
    state.SetLabel(level);
    state.counters["race_s"] = lastRace;
    state.counters["x_realtime"] = benchmark::Counter(raced, benchmark::Counter::kIsRate);
}
// The race as the headless game runs it.
void BM_EliminationRace(benchmark::State& state) {
    RunRaces(state, false, RaceLevel());
}
BENCHMARK(BM_EliminationRace)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same race with the riders' skins posed each frame (what drawing adds before any GL work).
void BM_EliminationRacePosed(benchmark::State& state) {
    RunRaces(state, true, RaceLevel());
}
BENCHMARK(BM_EliminationRacePosed)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// One race on a season level that carries this many extra objects besides its own (scenery,
// solid blocks, trigger volumes, spinning coins, none of them in the riders' way: see
// LargeLevelMaker.h). The race itself is the shipped level's, so the times compare the cost of
// carrying the objects. Drawn through the null renderer as the headless game draws. Goal: 10,000
// extra objects cost at most 10 times the plain level.
void BM_RaceWithExtraObjects(benchmark::State& state) {
    const int extra = int(state.range(0));
    const std::filesystem::path assets = qv::Resources::Root();
    quorvex::bench::LargeLevelMaker maker(
        assets, std::filesystem::temp_directory_path() / ("qv-bench-large-" + std::to_string(extra)));
    std::string error, name;
    if (!maker.CopyAssets(error) || (name = maker.WriteLevel("level_05", extra, 1, error)).empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    qv::Resources::SetRoot(maker.Root());
    qv::TemplateLoader::ClearCache();
    RunRaces(state, false, "Prefabs/Levels/" + name, /*drawn=*/true);
    qv::Resources::SetRoot(assets);
    qv::TemplateLoader::ClearCache();
    std::error_code ec;
    std::filesystem::remove_all(maker.Root(), ec);
}
BENCHMARK(BM_RaceWithExtraObjects)->Arg(0)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

// `bench_race --make-level DIR BASE N` writes a copy of the asset root to DIR with level BASE plus
// N extra objects (Prefabs/Levels/BASE_xN), for runs of the game itself:
// `quorvex --assets DIR --headless --autoplay --race BASE_xN --races 1`.
int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "--make-level") == 0) {
        quorvex::bench::LargeLevelMaker maker(qv::Resources::Root(), argv[2]);
        std::string error, name;
        if (!maker.CopyAssets(error) ||
            (name = maker.WriteLevel(argv[3], std::atoi(argv[4]), 1, error)).empty()) {
            std::cerr << error << "\n";
            return 1;
        }
        std::cout << name << "\n";
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
