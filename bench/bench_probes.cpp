// The racer's two state probes on every shipped level, traced as the game traces them (a fan of
// five parallel rays over each flat segment) and as the one exact box sweep of the same segment.
// Bots ride each level as the level checker rides it (two hardnesses, three bots, two laps) and
// after every frame both kinds probe from each free rider's pose in the same physics state.
// Counters: probes made, the cost of one probe of each kind (ns), and how often the two kinds
// disagree on what the state machine reads: a hit or none, the collider hit (ramps, direction
// checks and force areas are told by it), and for the ground probe whether the surface lies within
// the push-out band. "ride_s" is the bots' mean time for the two laps (the fan decides the ride).
// Run: build-rel/bench_probes
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "game/app/GameApp.h"
#include "game/devtools/LevelChecker.h"
#include "game/racer/PlayerController.h"
#include "game/racer/StateManager.h"

namespace {

using quorvex::StateManager;
using Clock = std::chrono::steady_clock;

// Each probe is repeated so that the clock's own cost does not weigh on the figure.
constexpr int kRepeats = 8;

struct Tally {
    long probes = 0;
    double fanNs = 0.0, boxNs = 0.0;
    long hitDiffers = 0, colliderDiffers = 0, bandDiffers = 0;
    double largestGap = 0.0;  // largest distance difference where both hit the same collider
};

void Compare(Tally& t, const glm::vec3& origin, const glm::vec3& half, const glm::quat& rotation,
             const glm::vec3& direction, float distance, qv::LayerMask mask, const qv::GameObject* self,
             bool groundBand) {
    qv::RaycastHit fan, box;
    bool fanHit = false, boxHit = false;
    const auto t0 = Clock::now();
    for (int r = 0; r < kRepeats; ++r)
        fanHit = StateManager::ProbeSegment(origin, rotation * half, direction, distance, mask, self, fan);
    const auto t1 = Clock::now();
    for (int r = 0; r < kRepeats; ++r)
        boxHit = qv::Physics::BoxCast(origin, half, rotation, direction, distance, mask, &box,
                                      qv::QueryTriggers::Ignore, self);
    const auto t2 = Clock::now();
    t.fanNs += std::chrono::duration<double, std::nano>(t1 - t0).count() / kRepeats;
    t.boxNs += std::chrono::duration<double, std::nano>(t2 - t1).count() / kRepeats;
    ++t.probes;
    if (fanHit != boxHit) {
        ++t.hitDiffers;
        return;
    }
    if (!fanHit)
        return;
    if (fan.collider != box.collider) {
        ++t.colliderDiffers;
        return;
    }
    t.largestGap = std::max(t.largestGap, double(std::fabs(fan.distance - box.distance)));
    // The state machine's only use of the ground distance: the push-out band above the feet.
    const float band = StateManager::ProbeRaise + 0.05f;
    if (groundBand && (fan.distance <= band) != (box.distance <= band))
        ++t.bandDiffers;
}

void BM_StateProbes(benchmark::State& state, const std::string& level) {
    qv::Log::SetQuiet(true);
    qv::Resources::SetRoot(QV_ASSET_ROOT);
    quorvex::GameApp::RegisterComponents();
    Tally ground, wall;
    quorvex::LevelChecker::LevelResult result;
    for (auto _ : state) {
        quorvex::LevelChecker::Options options;
        options.levels = {level};
        options.onFrame = [&](const std::vector<quorvex::PlayerController*>& riders) {
            for (quorvex::PlayerController* racer : riders) {
                const StateManager* sm = racer->GetComponent<StateManager>();
                if (!sm || racer->GetLapCount() >= 2)
                    continue;
                using PS = quorvex::GameDefine::PlayerState;
                const PS s = racer->GetState();
                if (s == PS::OnZipline || s == PS::OnPole || s == PS::OnLadder || s == PS::OnRope ||
                    s == PS::OnSwing || s == PS::OnRamp)
                    continue;  // attached: the state machine does not probe
                const glm::vec3 origin = sm->ProbeOrigin();
                const glm::quat rotation = sm->GetTransform().Rotation();
                const qv::LayerMask mask = qv::LayerMask(sm->groundLayerMask);
                const qv::GameObject* self = &racer->GetGameObject();
                Compare(ground, origin, StateManager::GroundProbeHalfExtents, rotation, {0.0f, -1.0f, 0.0f},
                        StateManager::GroundProbeDistance, mask, self, true);
                const glm::vec3 move = racer->GetMoveDirection();
                if (glm::length(move) > 1e-6f)
                    Compare(wall, origin, StateManager::WallProbeHalfExtents, rotation, glm::normalize(move),
                            StateManager::WallProbeDistance, mask, self, false);
            }
        };
        quorvex::LevelChecker checker(options);
        result = checker.Check(level);
    }
    auto count = [&](double v) { return benchmark::Counter(v); };
    state.counters["ground_probes"] = count(double(ground.probes));
    state.counters["ground_fan_ns"] = count(ground.probes ? ground.fanNs / double(ground.probes) : 0.0);
    state.counters["ground_box_ns"] = count(ground.probes ? ground.boxNs / double(ground.probes) : 0.0);
    state.counters["ground_hit_differs"] = count(double(ground.hitDiffers));
    state.counters["ground_collider_differs"] = count(double(ground.colliderDiffers));
    state.counters["ground_band_differs"] = count(double(ground.bandDiffers));
    state.counters["ground_gap"] = count(ground.largestGap);
    state.counters["wall_probes"] = count(double(wall.probes));
    state.counters["wall_fan_ns"] = count(wall.probes ? wall.fanNs / double(wall.probes) : 0.0);
    state.counters["wall_box_ns"] = count(wall.probes ? wall.boxNs / double(wall.probes) : 0.0);
    state.counters["wall_hit_differs"] = count(double(wall.hitDiffers));
    state.counters["wall_collider_differs"] = count(double(wall.colliderDiffers));
    double ride = 0.0;
    for (const auto& r : result.rides)
        ride += r.MeanFinish() / double(result.rides.size());
    state.counters["ride_s"] = count(ride);
    state.counters["ok"] = count(result.Ok() ? 1.0 : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
    qv::Log::SetQuiet(true);
    qv::Resources::SetRoot(QV_ASSET_ROOT);
    quorvex::GameApp::RegisterComponents();
    for (const std::string& level : quorvex::LevelChecker(quorvex::LevelChecker::Options{}).LevelNames())
        benchmark::RegisterBenchmark(("BM_StateProbes/" + level).c_str(), BM_StateProbes, level)
            ->Iterations(1)
            ->Unit(benchmark::kSecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
