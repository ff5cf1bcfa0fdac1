// Racer cost headless: real racers from the shipped template riding a flat track with a wall, with
// their state machine, drive and jumps, frames at 60 per second. The figure that matters is how much
// faster than real time one racer rides (goal: at least 1000x), and the cost of a frame with the
// three racers of an elimination race.
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/app/Input.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/presentation/RacerLooks.h"
#include "game/racer/PlayerController.h"
#include "game/racer/RaceEvents.h"
#include "game/racer/RacerComponents.h"

namespace {

using quorvex::PlayerController;

struct Track {
    std::unique_ptr<qv::World> world;
    std::unique_ptr<qv::PhysicsWorld> physics;
    std::vector<PlayerController*> racers;

    explicit Track(int racerCount) {
        qv::Log::SetQuiet(true);
        qv::Resources::SetRoot(QV_ASSET_ROOT);
        quorvex::RacerComponents::Register();
        quorvex::RacerLooks::Register();
        world = std::make_unique<qv::World>();
        physics = std::make_unique<qv::PhysicsWorld>(*world);
        Box({190, -1, 0}, {420, 2, 4});
        Box({201, 20, 0}, {2, 40, 4});  // a wall at x = 200..202
        for (int i = 0; i < racerCount; ++i) {
            qv::GameObject* root = qv::TemplateLoader::Instantiate(*world, "Prefabs/Racer");
            root->GetTransform().SetPosition({float(i) * 3.0f, 0, 0});
            auto* r = root->GetComponent<PlayerController>();
            r->SetActivePlayer();
            racers.push_back(r);
        }
        world->RunFrame(1.0 / 60.0);
        quorvex::RaceEvents::LevelCreatedEvent.Invoke(nullptr);
        quorvex::RaceEvents::GameStartedEvent.Invoke(nullptr);
    }
    ~Track() {
        physics.reset();
        world.reset();
    }
    void Box(const glm::vec3& center, const glm::vec3& size) {
        qv::GameObject* o = world->CreateObject("Box");
        o->SetLayer(qv::Layers::Ground);
        o->GetTransform().SetPosition(center);
        o->GetTransform().SetLocalScale(size);
        o->AddComponent<qv::BoxCollider>();
    }
    // One frame; every racer jumps every 1.5 s so that the air and wall paths run too.
    void Frame(int frame) {
        if (frame % 90 == 0)
            for (PlayerController* r : racers)
                r->Jump();
        world->RunFrame(1.0 / 60.0);
    }
};

void BM_OneRacerRide10Seconds(benchmark::State& state) {
    double simulated = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto track = std::make_unique<Track>(1);
        state.ResumeTiming();
        for (int f = 0; f < 600; ++f)
            track->Frame(f);
        simulated += 10.0;
        state.PauseTiming();
        track.reset();
        state.ResumeTiming();
    }
    // Simulated seconds per second of run time: how many times faster than real time.
    state.counters["x_realtime"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OneRacerRide10Seconds)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_ThreeRacersFrame(benchmark::State& state) {
    Track track(3);
    int frame = 0;
    for (auto _ : state) {
        track.Frame(frame++);
        if (frame == 1200) {  // back to the start before the end of the track
            state.PauseTiming();
            for (std::size_t i = 0; i < track.racers.size(); ++i) {
                track.racers[i]->GetTransform().SetPosition({float(i) * 3.0f, 0, 0});
                track.racers[i]->SetMoveDirection({1, 0, 0});
            }
            frame = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_ThreeRacersFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
