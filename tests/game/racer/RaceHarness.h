#pragma once
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "RecordingRaceHost.h"
#include "RecordingRaceHud.h"
#include "RecordingRacerEffects.h"
#include "RecordingRacerVisual.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/app/DeviceInfo.h"
#include "engine/app/Input.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/core/Log.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "game/presentation/QualityManager.h"
#include "game/presentation/RacerLooks.h"
#include "game/racer/PlayerController.h"
#include "game/racer/RaceEvents.h"
#include "game/racer/RacerClock.h"
#include "game/racer/RacerComponents.h"

namespace quorvex::test {

/// Drives real racers headless: a World with its physics, the shipped racer template, a track
/// built in code, the race manager's start events, taps at game times, frames at a chosen rate
/// with optional seeded jitter, and a per-frame trace. The recorders for the race manager, HUD and
/// effects are installed while the harness lives; each racer's visual root gets a RecordingRacerVisual.
///
///   RaceHarness h;
///   h.AddFlatGround();
///   PlayerController& r = h.PlaceRacer({0, 0, 0});
///   h.StartRace();
///   h.TapAt(0.5);
///   h.StepSeconds(2);
class RaceHarness {
  public:
    /// One frame of the trace, taken after the frame ran.
    struct FrameRecord {
        int frame = 0;
        double time = 0;  ///< game seconds since the start signal
        GameDefine::PlayerState state = GameDefine::PlayerState::OnGround;
        glm::vec3 position{0.0f}, velocity{0.0f}, moveDirection{0.0f};
        int lapCount = 0;
    };

    RaceHarness() {
        wasQuiet = qv::Log::IsQuiet();
        qv::Log::SetQuiet(true);
        savedRoot = qv::Resources::Root();
        qv::Resources::SetRoot(std::filesystem::path(QV_TEST_DATA).parent_path().parent_path() / "assets");
        qv::Layers::ResetToDefaults();
        qv::Input::Reset();
        RacerComponents::Register();
        RacerLooks::Register();
        PlayerController::LapFinishedEvent.Clear();
        SetEffectsEnabled(true);
        world = std::make_unique<qv::World>();
        physics = std::make_unique<qv::PhysicsWorld>(*world);
        physics->SetGravity(glm::vec3(0.0f));
        world->GetHooks().pollInput = [] { qv::Input::BeginFrame(); };
    }
    ~RaceHarness() {
        physics.reset();
        world.reset();
        qv::Input::Reset();
        qv::DeviceInfo::ClearOverrides();
        QualityManager::ResetForTests();
        qv::TemplateLoader::ClearCache();
        qv::AnimatorController::ClearCache();
        qv::Resources::SetRoot(savedRoot);
        qv::Log::SetQuiet(wasQuiet);
    }
    RaceHarness(const RaceHarness&) = delete;
    RaceHarness& operator=(const RaceHarness&) = delete;

    /// Grades the device so that visual effects are shown (a roomy device) or not (the weakest grade).
    static void SetEffectsEnabled(bool on) {
        QualityManager::ResetForTests();
        if (on)
            qv::DeviceInfo::SetOverride(8192, 4096);
        else
            qv::DeviceInfo::SetOverride(256, 256);
    }

    // --- track ---------------------------------------------------------------------------------

    /// A static box on `layer` (riding ground, walls and platforms are layer 10).
    qv::GameObject* AddBox(const std::string& name, const glm::vec3& center, const glm::vec3& size,
                           int layer = qv::Layers::Ground) {
        qv::GameObject* box = world->CreateObject(name);
        box->SetLayer(layer);
        box->GetTransform().SetPosition(center);
        box->GetTransform().SetLocalScale(size);
        box->AddComponent<qv::BoxCollider>();
        return box;
    }
    /// Riding ground whose top surface is y = `top` from x = `fromX` to `toX` (4 deep, 2 thick).
    qv::GameObject* AddFlatGround(float fromX = -20.0f, float toX = 400.0f, float top = 0.0f) {
        return AddBox("Ground", {(fromX + toX) * 0.5f, top - 1.0f, 0.0f}, {toX - fromX, 2.0f, 4.0f});
    }
    /// A solid wall from x = `fromX` to `toX`, from y = `bottom` up to `top`.
    qv::GameObject* AddWall(float fromX, float toX, float bottom = 0.0f, float top = 40.0f) {
        return AddBox("Wall", {(fromX + toX) * 0.5f, (bottom + top) * 0.5f, 0.0f},
                      {toX - fromX, top - bottom, 4.0f});
    }

    // --- racers --------------------------------------------------------------------------------

    /// Instantiates the racer template at `position` (its feet), facing `direction`, with a
    /// recording visual on its rig; makes it a racer of the race (SetActivePlayer). `beforeWake`
    /// may add components to the racer before any of its components wakes.
    PlayerController& PlaceRacer(const glm::vec3& position = glm::vec3(0.0f),
                                 const glm::vec3& direction = {1.0f, 0.0f, 0.0f},
                                 const std::string& name = "",
                                 const std::function<void(qv::GameObject&)>& beforeWake = {}) {
        qv::GameObject* root = nullptr;
        {
            // Held open so that the recording visual exists before the racer wakes and looks for it.
            qv::World::DeferActivation defer(*world);
            root = qv::TemplateLoader::Instantiate(*world, "Prefabs/Racer");
            if (!root)
                throw std::runtime_error("racer template did not load");
            root->GetTransform().SetPosition(position);
            // On the visual root itself, so that the racer finds it before the rig's own PlayerBase.
            if (qv::GameObject* visual = root->Find("Visual"))
                visuals.push_back(visual->AddComponent<RecordingRacerVisual>());
            if (beforeWake)
                beforeWake(*root);
        }
        auto* racer = root->GetComponent<PlayerController>();
        racer->playerName = name.empty() ? "Racer " + std::to_string(racers.size() + 1) : name;
        racer->SetStartDirection(direction);
        racer->SetActivePlayer();
        racers.push_back(racer);
        return *racer;
    }
    PlayerController& Racer(int i = 0) { return *racers.at(std::size_t(i)); }
    RecordingRacerVisual& Visual(int i = 0) { return *visuals.at(std::size_t(i)); }
    qv::Animator* Anim(int i = 0) { return Racer(i).currentAnim.Get(); }

    /// Runs one frame so that every racer has started, then raises the level-created and race-start
    /// events (no level object: the host supplies the start direction). Race time counts from here.
    void StartRace() {
        if (!started) {
            RunOneFrame(FrameTime());
            started = true;
        }
        host.startDirection = racers.empty() ? glm::vec3(1, 0, 0) : Racer().GetMoveDirection();
        RaceEvents::LevelCreatedEvent.Invoke(nullptr);
        RaceEvents::GameStartedEvent.Invoke(nullptr);
        startGameTime = qv::Time::GameTime();
        raceStarted = true;
    }

    // --- input and stepping ----------------------------------------------------------------------

    /// Schedules a tap in the first frame whose game time (since the start signal) is at or after
    /// `seconds`.
    void TapAt(double seconds) { taps.push_back(seconds); }
    /// Frame rate and jitter: each frame lasts (1 / fps) × (1 + u), u uniform in [−jitter, jitter]
    /// drawn from `seed` (no jitter without a seed).
    void SetFrameRate(double fps, std::optional<std::uint64_t> seed = std::nullopt, double jitter = 0.5) {
        framesPerSecond = fps;
        jitterSeed = seed;
        jitterAmount = jitter;
        if (seed)
            rng = *seed * 0x9E3779B97F4A7C15ull + 1;
    }
    /// Runs `frames` frames.
    void Step(int frames) {
        for (int i = 0; i < frames; ++i)
            StepFrame();
    }
    /// Runs frames until at least `seconds` of game time have passed since the call.
    void StepSeconds(double seconds) {
        const double end = qv::Time::GameTime() + seconds - 1e-9;
        while (qv::Time::GameTime() < end)
            StepFrame();
    }
    /// Runs frames until `done()` holds or `maxSeconds` pass; true when it held.
    bool StepUntil(const std::function<bool()>& done, double maxSeconds) {
        const double end = qv::Time::GameTime() + maxSeconds;
        while (!done()) {
            if (qv::Time::GameTime() >= end)
                return false;
            StepFrame();
        }
        return true;
    }
    /// Game seconds since the start signal.
    double RaceTime() const { return raceStarted ? qv::Time::GameTime() - startGameTime : 0.0; }

    // --- reads ---------------------------------------------------------------------------------

    GameDefine::PlayerState State(int i = 0) { return Racer(i).GetState(); }
    glm::vec3 Position(int i = 0) { return Racer(i).GetTransform().Position(); }
    glm::vec3 Velocity(int i = 0) { return Racer(i).GetRigidbody()->Velocity(); }
    const std::vector<FrameRecord>& Trace() const { return trace; }
    /// The states the first racer went through, each change once, in order.
    std::vector<GameDefine::PlayerState> StateSequence() const {
        std::vector<GameDefine::PlayerState> out;
        for (const auto& f : trace)
            if (out.empty() || out.back() != f.state)
                out.push_back(f.state);
        return out;
    }
    qv::World& GetWorld() { return *world; }
    qv::PhysicsWorld& Physics() { return *physics; }

    RecordingRaceHost host;
    RecordingRaceHud hud;
    RecordingRacerEffects effects;
    qv::LogCapture log;

  private:
    double FrameTime() {
        double dt = 1.0 / framesPerSecond;
        if (jitterSeed) {
            // xorshift64*: a fixed sequence per seed, independent of the engine's random.
            rng ^= rng >> 12;
            rng ^= rng << 25;
            rng ^= rng >> 27;
            const double u = double((rng * 0x2545F4914F6CDD1Dull) >> 11) / double(1ull << 53);
            dt *= 1.0 + jitterAmount * (2.0 * u - 1.0);
        }
        return dt;
    }
    void StepFrame() {
        const double dt = FrameTime();
        if (raceStarted) {
            const double frameEnd = qv::Time::GameTime() + dt * qv::Time::TimeScale() - startGameTime;
            bool tap = false;
            for (auto it = taps.begin(); it != taps.end();) {
                if (*it <= frameEnd + 1e-9) {
                    tap = true;
                    it = taps.erase(it);
                } else {
                    ++it;
                }
            }
            if (tap)
                qv::Input::InjectPointerDown();
        }
        RunOneFrame(dt);
        if (raceStarted && !racers.empty()) {
            PlayerController& r = Racer();
            FrameRecord f;
            f.frame = ++frameIndex;
            f.time = RaceTime();
            f.state = r.GetState();
            f.position = r.GetTransform().Position();
            f.velocity = r.GetRigidbody()->Velocity();
            f.moveDirection = r.GetMoveDirection();
            f.lapCount = r.GetLapCount();
            trace.push_back(f);
        }
    }
    void RunOneFrame(double dt) { world->RunFrame(dt); }

    bool wasQuiet = false;
    std::filesystem::path savedRoot;
    std::unique_ptr<qv::World> world;
    std::unique_ptr<qv::PhysicsWorld> physics;
    std::vector<PlayerController*> racers;
    std::vector<RecordingRacerVisual*> visuals;
    std::vector<double> taps;
    std::vector<FrameRecord> trace;
    double framesPerSecond = 60.0;
    std::optional<std::uint64_t> jitterSeed;
    double jitterAmount = 0.5;
    std::uint64_t rng = 1;
    double startGameTime = 0;
    int frameIndex = 0;
    bool started = false;
    bool raceStarted = false;
};

}  // namespace quorvex::test
