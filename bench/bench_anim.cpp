// Animator cost per frame: racers set their parameters every frame (as the racer code does) and
// the graph advances; plus parsing the rider controller. No goal is set for either: the figures
// show how much of a frame the animation logic takes.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/presentation/RacerLooks.h"
#include "game/racer/PlayerBase.h"
#include "game/racer/RiderComponents.h"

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

// The visual half per rider: the rig's animator advancing the rider graph, the bone-clip sampler
// posing 24 bones and the character's and bike's skinned meshes re-posed on the CPU, each frame.
// Riders pedal ("run"), with a jump every 1.5 s for cross-fades. Items = riders × frames.
static void BM_RiderPoseAndSkin(benchmark::State& state) {
    qv::Log::SetQuiet(true);
    quorvex::RiderComponents::Register();
    quorvex::RacerLooks::Register();
    qv::World world;
    std::vector<qv::Animator*> animators;
    std::size_t vertices = 0;
    for (int i = 0; i < state.range(0); ++i) {
        qv::GameObject* rig = qv::TemplateLoader::Instantiate(world, "Prefabs/Rider/Rig");
        if (!rig) {
            state.SkipWithError("Prefabs/Rider/Rig did not load");
            return;
        }
        auto* pb = rig->GetComponent<quorvex::PlayerBase>();
        pb->ShowPlayerCharacter(std::to_string(1 + i % 22));
        pb->ShowBikeSkin(std::to_string(1 + i % 10));
        for (auto* s : rig->GetComponentsInChildren<qv::SkinnedMeshRenderer>())
            vertices += s->SharedMesh() ? s->SharedMesh()->vertices.size() : 0;
        pb->GetAnim()->SetBool("OnGround", true);
        pb->GetAnim()->Play("run", 0, 0.0f);
        animators.push_back(pb->GetAnim());
    }
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (std::size_t i = 0; i < animators.size(); ++i)
            if ((frame + int(i) * 13) % 90 == 0)
                animators[i]->Play("Jump Start", 0, 0.0f);
        world.RunFrame(1.0 / 60);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["vertices/rider"] = double(vertices) / double(state.range(0));
}
BENCHMARK(BM_RiderPoseAndSkin)->Arg(1)->Arg(3)->Arg(24)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
