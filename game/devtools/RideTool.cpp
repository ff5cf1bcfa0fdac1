/*
 * Builds a small world with one track and one racer, steps it at a fixed or jittered frame time,
 * and turns the racer's state into JSON lines. Begin must succeed first: it checks the options,
 * loads both templates, installs the ride as race host, runs one uncounted frame and sends the
 * race events. StepFrame then works out which taps fall due in the coming frame, injects the press
 * and runs the world, while Current reads the result back. Run repeats that until Done, and
 * RunCommandLine wraps the whole path for the shell.
 */
#include "game/devtools/RideTool.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>

#include "engine/anim/Animator.h"
#include "engine/app/Input.h"
#include "engine/assets/FieldTable.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "game/presentation/RacerLooks.h"
#include "game/racer/PlayerController.h"
#include "game/racer/RaceEvents.h"
#include "game/racer/StartMarker.h"
#include "game/racer/TrackComponents.h"

namespace quorvex {

namespace {

// JSON has no spelling for NaN or infinity, so those become null and the line still parses.
void AppendNumber(std::string& out, double v) {
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    char buf[32];
    // Minus zero compares equal to 0.0, so the test swaps it for the plain literal. The longest
    // result of this format, such as -1.23456789e-308, fits the buffer easily.
    std::snprintf(buf, sizeof buf, "%.9g", v == 0.0 ? 0.0 : v);  // no "-0"
    out += buf;
}

void AppendVector(std::string& out, const glm::vec3& v) {
    out += '[';
    for (int i = 0; i < 3; ++i) {
        if (i)
            out += ", ";
        AppendNumber(out, v[i]);
    }
    out += ']';
}

// The null pointer only selects the enum's description by type and is not read through. A value
// without a name is written as its number.
std::string StateName(GameDefine::PlayerState s) {
    if (const std::string* name = DescribeEnum(static_cast<GameDefine::PlayerState*>(nullptr)).NameOf(int(s)))
        return *name;
    return std::to_string(int(s));
}

}  // namespace

RideTool::RideTool(Options opts) : options(std::move(opts)) {
    previousHost = IRaceHost::Current();
}

// Physics was built on a reference to the World, so it is released before it. The host slot is
// restored only if this ride still holds it, which leaves it alone when Begin failed before
// installing the ride.
RideTool::~RideTool() {
    // The World goes first: its racers unsubscribe from the race events as they die.
    physics.reset();
    world.reset();
    if (IRaceHost::Current() == this)
        IRaceHost::SetCurrent(previousHost);
    qv::Input::Reset();
}

std::string RideTool::TrackPath(std::string_view name) {
    if (name.find('/') != std::string_view::npos)
        return std::string(name);
    return std::string(TrackFolder) + std::string(name);
}

// A ride has a single track, so the level does not matter; the answer is the direction Begin took
// from the start pose.
glm::vec3 RideTool::GetStartDirection(const Level* level) const {
    (void)level;
    return startDirection;
}

bool RideTool::Begin() {
    // The World is created after the option checks. A Begin refused for its options can therefore
    // be called again, while one that failed on a template stops here and returns false.
    if (world) {
        qv::Log::Warning("Ride: Begin called twice; ignored");
        return begun;
    }
    // Written as a negated comparison so that NaN, which fails every comparison, is refused too.
    if (!(options.fps > 0.0) || !std::isfinite(options.fps) || options.frames < 0 || options.lapCount < 1) {
        qv::Log::Error("Ride: frames per second must be above 0, frames at least 0 and laps at least 1");
        return false;
    }
    // A NaN among the taps would break the strict ordering std::sort relies on.
    for (double t : options.taps)
        if (!std::isfinite(t)) {
            qv::Log::Error("Ride: a tap time is not a finite number");
            return false;
        }

    TrackComponents::Register();
    RacerLooks::Register();
    // Seeded before the templates load, so draws made while the track and racer wake and start
    // repeat as well.
    qv::Random::InitState(options.seed);
    if (options.jitterSeed)
        jitterState = *options.jitterSeed * 0x9E3779B97F4A7C15ull + 1;  // never 0: xorshift would stick
    pendingTaps = options.taps;
    std::sort(pendingTaps.begin(), pendingTaps.end());

    qv::Input::Reset();
    world = std::make_unique<qv::World>();
    physics = std::make_unique<qv::PhysicsWorld>(*world);
    world->GetHooks().pollInput = [] { qv::Input::BeginFrame(); };

    const std::string trackPath = TrackPath(options.track);
    qv::GameObject* trackRoot = qv::TemplateLoader::Instantiate(*world, trackPath);
    if (!trackRoot) {
        qv::Log::Error("Ride: track '" + qv::Log::Printable(trackPath) + "' did not load");
        return false;
    }
    track = trackRoot;

    const StartMarker::StartPose pose = StartMarker::StartPoseOf(*trackRoot, "Ride", trackPath);
    const glm::vec3 startPosition = pose.position;
    startDirection = pose.direction;

    qv::GameObject* racerRoot = nullptr;
    {
        // Placed before it wakes, so that it wakes where it stands (its last finite position).
        qv::World::DeferActivation defer(*world);
        racerRoot = qv::TemplateLoader::Instantiate(*world, RacerTemplate);
        if (racerRoot)
            racerRoot->GetTransform().SetPosition(startPosition);
    }
    PlayerController* controller = racerRoot ? racerRoot->GetComponent<PlayerController>() : nullptr;
    if (!controller) {
        qv::Log::Error("Ride: the racer template '" + std::string(RacerTemplate) +
                       "' did not load or has no PlayerController");
        return false;
    }
    racer = racerRoot;
    if (controller->playerName.empty())
        controller->playerName = "Rider";
    controller->SetStartDirection(startDirection);
    controller->SetActivePlayer();

    // The slot is taken before the first frame, so a racer that asks for the lap count or start
    // direction while starting gets this ride's answers.
    IRaceHost::SetCurrent(this);
    // With jitter on, this frame uses up the first draw, so the first counted frame gets the
    // second. Skipping it would shift every later frame time for the same seed.
    world->RunFrame(NextFrameTime());  // everything starts
    // A used Bullet world does not replay like a fresh one; the race starts from a rebuilt one.
    physics->Rebuild();
    RaceEvents::LevelCreatedEvent.Invoke(nullptr);
    RaceEvents::GameStartedEvent.Invoke(nullptr);
    // Read after the warm-up frame, and framesRun is still 0, so the ride's clock and its frame
    // count both begin at zero here.
    startGameTime = qv::Time::GameTime();
    begun = true;
    return true;
}

double RideTool::NextFrameTime() {
    double dt = 1.0 / options.fps;
    if (options.jitterSeed) {
        jitterState ^= jitterState >> 12;
        jitterState ^= jitterState << 25;
        jitterState ^= jitterState >> 27;
        // Keeps the top 53 bits, as many as a double holds exactly, giving u in [0, 1). The factor
        // below then runs from 0.5 up to but not including 1.5: at 60 fps a frame lasts from about
        // 8.3 ms to just under 25 ms.
        const double u = double((jitterState * 0x2545F4914F6CDD1Dull) >> 11) / double(1ull << 53);
        dt *= 1.0 + (u - 0.5);
    }
    return dt;
}

void RideTool::StepFrame() {
    if (!begun)
        return;
    const double dt = NextFrameTime();
    // The frame's game time once it has run (the engine cuts long frames; so must the tap clock).
    const double frameEnd =
        qv::Time::GameTime() + std::min(dt, 1.0 / 3.0) * qv::Time::TimeScale() - startGameTime;
    // Every tap due by the end of this frame is used up, but they merge into one press. At 60 fps,
    // taps at 0.201 and 0.205 both fall in frame 13, which ends near 0.217. The small tolerance
    // keeps a tap at 0.2 in frame 12 even if the summed frame times land a hair below it.
    bool tap = false;
    while (nextTap < pendingTaps.size() && pendingTaps[nextTap] <= frameEnd + 1e-9) {
        tap = true;
        ++nextTap;
    }
    if (tap)
        qv::Input::InjectPointerDown();
    world->RunFrame(dt);
    ++framesRun;
}

void RideTool::Run(const std::function<void(const Frame&)>& onFrame) {
    // Done is also true when Begin failed, so the loop ends at once instead of spinning on a
    // StepFrame that does nothing.
    while (!Done()) {
        StepFrame();
        if (onFrame)
            onFrame(Current());
    }
}

PlayerController* RideTool::Racer() const {
    return racer ? racer->GetComponent<PlayerController>() : nullptr;
}

qv::GameObject* RideTool::Track() const {
    return track.Get();
}

RideTool::Frame RideTool::Current() const {
    Frame f;
    f.frame = framesRun;
    f.time = begun ? qv::Time::GameTime() - startGameTime : 0.0;
    const PlayerController* r = Racer();
    // Without a racer the record keeps its defaults apart from the frame number and time.
    if (!r)
        return f;
    f.state = r->GetState();
    f.position = r->GetTransform().Position();
    if (const qv::RigidBody* body = r->GetRigidbody())
        f.velocity = body->Velocity();
    f.moveDirection = r->GetMoveDirection();
    f.lapCount = r->GetLapCount();
    if (const qv::Animator* anim = r->currentAnim.Get()) {
        // Parameters of other types, such as floats, are left out of the record.
        for (const qv::AnimatorParameterValue& p : anim->ParameterValues()) {
            if (p.type == qv::AnimatorParameterType::Bool)
                f.anim.push_back({std::string(p.name), false, p.boolValue ? 1 : 0});
            else if (p.type == qv::AnimatorParameterType::Int)
                f.anim.push_back({std::string(p.name), true, p.intValue});
        }
    }
    return f;
}

std::string RideTool::FrameJson(const Frame& f, bool final) {
    std::string out;
    out.reserve(512);
    out += "{\"frame\": " + std::to_string(f.frame) + ", \"time\": ";
    AppendNumber(out, f.time);
    out += ", \"state\": ";
    qv::JsonText::AppendString(out, StateName(f.state));
    out += ", \"position\": ";
    AppendVector(out, f.position);
    out += ", \"velocity\": ";
    AppendVector(out, f.velocity);
    out += ", \"moveDirection\": ";
    AppendVector(out, f.moveDirection);
    out += ", \"lapCount\": " + std::to_string(f.lapCount) + ", \"anim\": {";
    for (std::size_t i = 0; i < f.anim.size(); ++i) {
        if (i)
            out += ", ";
        qv::JsonText::AppendString(out, f.anim[i].name);
        out += ": ";
        // Both kinds travel as an int, and isInt picks the spelling: a stored 1 prints as 1 for an
        // int and as true for a bool.
        out += f.anim[i].isInt ? std::to_string(f.anim[i].value) : (f.anim[i].value ? "true" : "false");
    }
    out += '}';
    if (final)
        out += ", \"final\": true";
    out += '}';
    return out;
}

int RideTool::RunCommandLine(const Options& options, bool trace, std::ostream& out) {
    RideTool ride(options);
    if (!ride.Begin())
        return 1;
    if (trace)
        ride.Run([&out](const Frame& f) { out << FrameJson(f, false) << '\n'; });
    else
        ride.Run();
    // Repeats the state of the last frame run, marked final. With zero frames it shows the racer
    // as Begin left it.
    out << FrameJson(ride.Current(), true) << '\n';
    out.flush();
    return 0;
}

}  // namespace quorvex
