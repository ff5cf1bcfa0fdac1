// Start-up cost of the data tables: reading and parsing all nine shipped tables (goal: median
// under 2 ms), and the raw row reader over a 10 MB file.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/assets/CsvReader.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "game/data/DataManager.h"

namespace {
using quorvex::DataManager;

void Setup() {
    qv::Resources::SetRoot(QV_ASSET_ROOT);
    qv::Log::SetQuiet(true);
}

// What the loading scene does: the keyed form of every table, from the files.
void BM_InitDataAllNineTables(benchmark::State& state) {
    Setup();
    for (auto _ : state) {
        DataManager::Reset();
        DataManager::InitData();
        benchmark::DoNotOptimize(DataManager::GetAINameDataById("1"));
    }
}
BENCHMARK(BM_InitDataAllNineTables)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

// Both forms of every table: InitData plus the first call of each list getter.
void BM_KeyedAndListFormsAllNineTables(benchmark::State& state) {
    Setup();
    for (auto _ : state) {
        DataManager::Reset();
        DataManager::InitData();
        benchmark::DoNotOptimize(DataManager::GetCharacterDataList());
        benchmark::DoNotOptimize(DataManager::GetBikeDataList());
        benchmark::DoNotOptimize(DataManager::GetTricksDataList());
        benchmark::DoNotOptimize(DataManager::GetBgDataList());
        benchmark::DoNotOptimize(DataManager::GetLevelDataList());
        benchmark::DoNotOptimize(DataManager::GetBikeRewardDataList());
        benchmark::DoNotOptimize(DataManager::GetBoxRewardDataList());
        benchmark::DoNotOptimize(DataManager::GetSkinRewardDataList());
        benchmark::DoNotOptimize(DataManager::GetAINameDataList());
    }
}
BENCHMARK(BM_KeyedAndListFormsAllNineTables)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

void BM_CsvReaderTenMegabytes(benchmark::State& state) {
    std::string text = "*,ID,Name,Count\n";
    int n = 0;
    while (text.size() < 10u * 1024 * 1024) {
        ++n;
        text += "*," + std::to_string(n) + ",\"Rider, number " + std::to_string(n) + "\",42\n";
    }
    std::vector<std::string> cells;
    for (auto _ : state) {
        qv::CsvReader reader(text);
        std::size_t rows = 0;
        while (reader.ReadRow(cells))
            ++rows;
        benchmark::DoNotOptimize(rows);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}
BENCHMARK(BM_CsvReaderTenMegabytes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
