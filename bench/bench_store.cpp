// Progress store speed: the game reads cached progress every frame (HUD coins, menu state) and
// writes one committed transaction per change (a coin picked up, a setting flipped).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "game/data/PlayerPrefsManager.h"

namespace {
namespace fs = std::filesystem;

// A profile folder on the real disk under /tmp, removed afterwards.
class BenchFolder {
  public:
    BenchFolder() {
        std::string pattern = "/tmp/qv-bench-store-XXXXXX";
        if (mkdtemp(pattern.data()) != nullptr)
            path = pattern;
    }
    ~BenchFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

// Goal: < 50 ns. A cached integer read, as the HUD and menus do every frame.
void BM_CachedCoinRead(benchmark::State& state) {
    qv::Log::SetQuiet(true);
    BenchFolder folder;
    qv::KeyValueStore::Main().Open(qv::KeyValueStore::ProfileFileIn(folder.path));
    quorvex::PlayerPrefsManager::ResetCachesForTests();
    quorvex::PlayerPrefsManager::AddCoin(120, false);
    for (auto _ : state)
        benchmark::DoNotOptimize(quorvex::PlayerPrefsManager::GetCoin());
    qv::KeyValueStore::Main().Close();
    quorvex::PlayerPrefsManager::ResetCachesForTests();
}
BENCHMARK(BM_CachedCoinRead);

// A cached text read (returns a copy, as the selected-item getters do).
void BM_CachedSkinRead(benchmark::State& state) {
    qv::Log::SetQuiet(true);
    BenchFolder folder;
    qv::KeyValueStore::Main().Open(qv::KeyValueStore::ProfileFileIn(folder.path));
    quorvex::PlayerPrefsManager::ResetCachesForTests();
    quorvex::PlayerPrefsManager::GetCurPlayerSkin();
    for (auto _ : state)
        benchmark::DoNotOptimize(quorvex::PlayerPrefsManager::GetCurPlayerSkin());
    qv::KeyValueStore::Main().Close();
    quorvex::PlayerPrefsManager::ResetCachesForTests();
}
BENCHMARK(BM_CachedSkinRead);

// Goal: median < 100 us. One Set = one committed transaction on the real disk (WAL,
// synchronous=NORMAL). The "median_us" counter is the median of the single writes.
void BM_StoreCommittedWrite(benchmark::State& state) {
    qv::Log::SetQuiet(true);
    BenchFolder folder;
    qv::KeyValueStore store;
    store.Open(qv::KeyValueStore::ProfileFileIn(folder.path));
    std::vector<double> micros;
    micros.reserve(1 << 16);
    int value = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        store.SetInt("CoinCount", ++value);
        auto end = std::chrono::steady_clock::now();
        if (micros.size() < micros.capacity())
            micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    store.Close();
    if (!micros.empty()) {
        std::nth_element(micros.begin(), micros.begin() + micros.size() / 2, micros.end());
        state.counters["median_us"] = micros[micros.size() / 2];
        std::nth_element(micros.begin(), micros.begin() + micros.size() * 99 / 100, micros.end());
        state.counters["p99_us"] = micros[micros.size() * 99 / 100];
    }
}
BENCHMARK(BM_StoreCommittedWrite)->Unit(benchmark::kMicrosecond);

// Save on focus change: checkpoint of a log holding 50 fresh commits.
void BM_StoreSaveAfter50Writes(benchmark::State& state) {
    qv::Log::SetQuiet(true);
    BenchFolder folder;
    qv::KeyValueStore store;
    store.Open(qv::KeyValueStore::ProfileFileIn(folder.path));
    int value = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 50; ++i)
            store.SetInt("key_" + std::to_string(i), ++value);
        state.ResumeTiming();
        store.Save();
    }
    store.Close();
}
BENCHMARK(BM_StoreSaveAfter50Writes)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
