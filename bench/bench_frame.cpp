// Frame-loop dispatch cost: 1,000 objects with 3 components each (goal: under 50 us per frame).
#include <benchmark/benchmark.h>

#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace {
// Its three callbacks each do one cheap integer operation on the same field, so the time measured
// is nearly all dispatch.
class Spin : public qv::Component {
    QV_COMPONENT(Spin)
public:
    void Update() override { value += 1; }
    void FixedUpdate() override { value += 2; }
    void LateUpdate() override { value ^= 3; }
    int value = 0;
};
// Overrides no callback, so it adds a component that has no work of its own.
class Idle : public qv::Component {
    QV_COMPONENT(Idle)
};
}  // namespace

static void BM_FrameDispatch(benchmark::State& state) {
    qv::World world;
    for (int i = 0; i < 1000; ++i) {
        qv::GameObject* o = world.CreateObject("o");
        o->AddComponent<Spin>();
        o->AddComponent<Idle>();
        o->AddComponent<Spin>();
    }
    // One untimed frame keeps first-frame work out of the loop.
    world.RunFrame(1.0 / 60);
    for (auto _ : state) world.RunFrame(1.0 / 60);
}
BENCHMARK(BM_FrameDispatch)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
