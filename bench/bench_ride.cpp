// One racer riding the flat test track headless through the ride tool's engine path (the real
// racer template and track pieces, physics, state machine, animator): goal at least 1,000 times
// real time. "x_realtime" is game seconds ridden per second of wall time.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Log.h"
#include "game/devtools/RideTool.h"

namespace {

quorvex::RideTool::Options FlatRide(std::int64_t frames) {
    quorvex::RideTool::Options o;
    o.track = "test_flat";
    o.frames = frames;
    o.fps = 60.0;
    return o;
}

// Frames of a ride already under way, one frame per iteration at 60 frames per second. A fresh ride
// replaces the old one (outside the timing) before the racer reaches the end of the ground.
void BM_RideFlatFrame(benchmark::State& state) {
    qv::Log::SetQuiet(true);
    std::unique_ptr<quorvex::RideTool> ride;
    std::int64_t frames = 0;
    for (auto _ : state) {
        if (!ride || frames == 2000) {
            state.PauseTiming();
            ride.reset();
            ride = std::make_unique<quorvex::RideTool>(FlatRide(2000));
            if (!ride->Begin()) {
                state.SkipWithError("test_flat did not load");
                break;
            }
            frames = 0;
            state.ResumeTiming();
        }
        ride->StepFrame();
        ++frames;
    }
    state.counters["x_realtime"] =
        benchmark::Counter(double(state.iterations()) / 60.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RideFlatFrame)->Unit(benchmark::kMicrosecond);

// A whole 10 s ride as the command line runs it: load the track and the racer, start, 600 frames.
void BM_RideFlatTenSeconds(benchmark::State& state) {
    qv::Log::SetQuiet(true);
    for (auto _ : state) {
        quorvex::RideTool ride(FlatRide(600));
        if (!ride.Begin()) {
            state.SkipWithError("test_flat did not load");
            break;
        }
        ride.Run();
        benchmark::DoNotOptimize(ride.Current().position);
    }
    state.counters["x_realtime"] =
        benchmark::Counter(double(state.iterations()) * 10.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RideFlatTenSeconds)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
