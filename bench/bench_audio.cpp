// Start-up cost of the generated sounds: every clip at once, the costliest clip alone (the most
// a loading-bar frame spends when clips are made one a frame), and what the mixer side costs
// per frame: starting a one-shot and checking whether a source still plays.
#include <benchmark/benchmark.h>

#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/presentation/SoundBank.h"

namespace {
using quorvex::SoundBank;

void BM_GenerateAllClips(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(SoundBank::GenerateAll());
}
BENCHMARK(BM_GenerateAllClips)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_GenerateClip(benchmark::State& state, const char* name) {
    for (auto _ : state)
        benchmark::DoNotOptimize(SoundBank::Generate(name));
}
BENCHMARK_CAPTURE(BM_GenerateClip, MenuMusic, SoundBank::kMenuMusic)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GenerateClip, GameMusic, SoundBank::kGameMusic)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GenerateClip, Success, SoundBank::kSuccess)->Unit(benchmark::kMillisecond);

// A shower of coins: three one-shots a frame on the silent backend (about 20 sounding at once),
// with the bookkeeping of finished ones.
void BM_OneShotsOnTheNullBackend(benchmark::State& state) {
    qv::Log::SetQuiet(true);
    qv::AudioClipLibrary::Clear();
    SoundBank::LoadMissingIntoLibrary(100);
    qv::World world;
    auto* source = world.CreateObject("Fx")->AddComponent<qv::AudioSource>();
    auto coin = qv::AudioClipLibrary::Find(SoundBank::kEatCoin);
    for (auto _ : state) {
        for (int i = 0; i < 3; ++i)
            source->PlayOneShot(coin);
        benchmark::DoNotOptimize(source->IsPlaying());
        world.RunFrame(1.0 / 60);
    }
    qv::AudioClipLibrary::Clear();
}
BENCHMARK(BM_OneShotsOnTheNullBackend)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
