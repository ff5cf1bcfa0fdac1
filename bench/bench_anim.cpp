// Animator cost per frame: racers set their parameters every frame (as the racer code does) and
// the graph advances; plus parsing the rider controller. No goal is set for either: the figures
// show how much of a frame the animation logic takes.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

static void BM_RiderAnimatorsFrame(benchmark::State& state) {
    qv::Log::SetQuiet(true);  // no receiver for the clip events here: one warning per rider
    qv::World world;
    auto controller = qv::AnimatorController::Load("Animators/Rider");
    if (!controller) {
        state.SkipWithError("Animators/Rider did not load");
        return;
    }
    std::vector<qv::Animator*> animators;
    for (int i = 0; i < state.range(0); ++i) {
        auto* a = world.CreateObject("Rider " + std::to_string(i))->AddComponent<qv::Animator>();
        a->SetController(controller);
        a->SetTrigger("Start");
        animators.push_back(a);
    }
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (std::size_t i = 0; i < animators.size(); ++i) {
            qv::Animator* a = animators[i];
            const bool grounded = ((frame + int(i) * 7) / 40) % 2 == 0;
            a->SetBool("OnGround", grounded);
            a->SetBool("OnAir", !grounded);
            a->SetFloat("YVelocity", grounded ? 0.0f : -5.0f);
            if ((frame + int(i)) % 90 == 0) {
                a->Play("Jump Start", 0, 0.0f);
                a->SetBool("isJumped", true);
            }
        }
        world.RunFrame(1.0 / 60);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RiderAnimatorsFrame)->Arg(3)->Arg(100)->Unit(benchmark::kMicrosecond);

static void BM_ParseRiderController(benchmark::State& state) {
    auto path = qv::Resources::Resolve("Animators/Rider", {".json"});
    auto bytes = path ? qv::Resources::ReadFile(*path) : std::nullopt;
    if (!bytes) {
        state.SkipWithError("Animators/Rider not found");
        return;
    }
    std::string text(bytes->begin(), bytes->end());
    for (auto _ : state)
        benchmark::DoNotOptimize(qv::AnimatorController::Parse(text, "Animators/Rider"));
}
BENCHMARK(BM_ParseRiderController)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
