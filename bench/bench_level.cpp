// Coins on the track: laying out a bonus level's coins from a warm pool (the path kept), with a new
// path each time, and a frame of a world holding the spinning coins. Run: build/bench_level
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/assets/Resources.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/CoinManager.h"
#include "game/core/LevelComponents.h"
#include "game/shared/GameSettingManager.h"

namespace {

namespace fs = std::filesystem;

// A throw-away asset root with the coin template and two coin paths of `points` coins each.
class CoinAssets {
  public:
    explicit CoinAssets(int points) {
        std::string pattern = (fs::temp_directory_path() / "qv-bench-level-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            return;
        dir = pattern;
        fs::create_directories(dir / "Prefabs/Items");
        fs::create_directories(dir / "Prefabs/CoinPaths");
        Write("Prefabs/Items/Coin.json", R"({"name": "Coin", "layer": 3, "components": [
            {"type": "SphereCollider", "fields": {"isTrigger": true, "radius": 0.8}}, {"type": "Coin"}],
            "children": [{"name": "Model"}]})");
        std::string list;
        for (int i = 0; i < points; ++i)
            list += (i ? ", [" : "[") + std::to_string(2 * i) + ", 1.5, 0]";
        for (const char* name : {"BonusCoinPath_a", "BonusCoinPath_b"})
            Write(std::string("Prefabs/CoinPaths/") + name + ".json",
                  std::string(R"({"name": ")") + name +
                      R"(", "components": [{"type": "CoinPath", "fields": {"PointList": [)" + list + "]}}]}");
        previous = qv::Resources::Root();
        qv::Resources::SetRoot(dir);
        qv::TemplateLoader::ClearCache();
    }
    ~CoinAssets() {
        qv::Resources::SetRoot(previous);
        qv::TemplateLoader::ClearCache();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

  private:
    void Write(const std::string& name, const std::string& text) {
        std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
        out << text;
    }
    fs::path dir;
    fs::path previous;
};

struct CoinWorld {
    explicit CoinWorld(int points) : assets(points) {
        qv::Log::SetQuiet(true);
        qv::PhysicsComponents::Register();
        quorvex::LevelComponents::Register();
        physics = std::make_unique<qv::PhysicsWorld>(world);
        settings = world.CreateObject("GameSettingManager")->AddComponent<quorvex::GameSettingManager>();
        settings->useCustomMap = true;
        settings->CustomMapName = "a";
        coins = world.CreateObject("CoinManager")->AddComponent<quorvex::CoinManager>();
    }
    CoinAssets assets;
    qv::World world;
    std::unique_ptr<qv::PhysicsWorld> physics;
    quorvex::GameSettingManager* settings = nullptr;
    quorvex::CoinManager* coins = nullptr;
};

// The usual case: the season's path is the one already loaded; every coin comes from the pool.
void BM_CoinLayoutWarmPool(benchmark::State& state) {
    CoinWorld w(int(state.range(0)));
    w.coins->CreateLevelCoin();
    for (auto _ : state)
        w.coins->CreateLevelCoin();
    state.counters["coins"] = double(w.coins->EnableList.size());
}
BENCHMARK(BM_CoinLayoutWarmPool)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

// A new season: the path is replaced (instantiated from the cached template), coins from the pool.
void BM_CoinLayoutNewPath(benchmark::State& state) {
    CoinWorld w(int(state.range(0)));
    w.coins->CreateLevelCoin();
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        w.settings->CustomMapName = flip ? "b" : "a";
        w.coins->CreateLevelCoin();
        w.world.RunFrame(0.0);  // the old path goes at the end of a frame
    }
    state.counters["coins"] = double(w.coins->EnableList.size());
}
BENCHMARK(BM_CoinLayoutNewPath)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

// One frame (physics steps included) of a world whose only objects are the laid-out coins.
void BM_FrameWithSpinningCoins(benchmark::State& state) {
    CoinWorld w(int(state.range(0)));
    w.coins->CreateLevelCoin();
    for (auto _ : state)
        w.world.RunFrame(1.0 / 60.0);
    state.counters["coins"] = double(w.coins->EnableList.size());
}
BENCHMARK(BM_FrameWithSpinningCoins)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
