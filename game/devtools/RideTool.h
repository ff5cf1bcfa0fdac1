#pragma once
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "game/racer/IRaceHost.h"
#include "game/shared/GameDefine.h"

namespace qv {
class GameObject;
class PhysicsWorld;
class World;
}  // namespace qv

namespace quorvex {

class PlayerController;

/// Rides one human racer over a track template headless and reports what it did, frame by frame:
/// level designers tune pieces with it (`quorvex --headless --ride TEMPLATE ...`), and tests and
/// benchmarks drive the same engine path in process.
///
/// A ride: a World of its own with its physics; the track template instantiated; the racer
/// template (RacerTemplate) placed with its feet on the track's StartMarker, facing the marker's
/// forward direction (no marker: the origin, facing +x, with a warning); one frame so that
/// everything has started; the physics rebuilt (so that the same options replay bit for bit);
/// the race manager's level-created and race-start events; then the frames. The ride's own race
/// manager stand-in answers the racer: an elimination race of `lapCount` laps whose start
/// direction is the marker's.
///
/// Clock: `time` counts game seconds since the start signal, after the frame ran. A tap scheduled
/// at T is delivered in the first frame whose `time` is at or after T (the frame's input step sees
/// the press). Frames last 1/fps seconds; with a jitter seed each lasts (1/fps) × (1 + u), u
/// uniform in [−0.5, 0.5), from a generator of its own (xorshift64*), so the same seed gives the
/// same frame times.
///
/// Global state: while a RideTool lives it is the installed race manager (IRaceHost), the World it
/// made is the active one, and it owns the engine's Input; the engine random is seeded with
/// `seed` at Begin. Make one at a time, on the main thread. Nothing here throws.
class RideTool : private IRaceHost {
  public:
    /// The racer every ride places (resource path of the racer template).
    static constexpr std::string_view RacerTemplate = "Prefabs/Racer";
    /// Where a bare track name ("test_flat") is looked up.
    static constexpr std::string_view TrackFolder = "Prefabs/Tracks/";
    /// Frames of a ride when the command line gives none (10 s at 60 frames per second).
    static constexpr std::int64_t DefaultFrames = 600;

    /// What to ride and how.
    struct Options {
        /// Track template: a resource path ("Prefabs/Tracks/test_flat") or a bare name without a
        /// slash, which is looked up under TrackFolder.
        std::string track;
        /// Frames to run after the start signal (>= 0).
        std::int64_t frames = DefaultFrames;
        /// Frames per second (> 0; frames longer than 1/3 s are cut by the engine).
        double fps = 60.0;
        /// Seed of the frame-time jitter; none: every frame lasts exactly 1/fps.
        std::optional<std::uint64_t> jitterSeed;
        /// Game times of the taps, seconds since the start signal, in any order.
        std::vector<double> taps;
        /// Seed of the engine random (trampoline tricks and whatever else draws from it).
        std::uint64_t seed = 1;
        /// Laps of the race the racer believes it rides: taps are refused once it has completed
        /// them.
        int lapCount = 2;
    };

    /// One bool or int animator parameter with its value (a bool reads 0 or 1).
    struct AnimParam {
        std::string name;
        bool isInt = false;
        int value = 0;
    };

    /// The racer after one frame.
    struct Frame {
        std::int64_t frame = 0;  ///< frames since the start signal (the first is 1; 0 before any)
        double time = 0.0;       ///< game seconds since the start signal
        GameDefine::PlayerState state = GameDefine::PlayerState::OnGround;
        glm::vec3 position{0.0f}, velocity{0.0f}, moveDirection{0.0f};
        int lapCount = 0;
        /// Every bool and int parameter of the racer's animator, in the controller's order (empty
        /// without an animator).
        std::vector<AnimParam> anim;
    };

    /// Takes the options; nothing is loaded until Begin.
    explicit RideTool(Options options);
    /// Tears the ride's World down and gives the race manager slot and Input back.
    ~RideTool() override;
    RideTool(const RideTool&) = delete;
    RideTool& operator=(const RideTool&) = delete;

    /// Loads the track and the racer and starts the race (see the class comment). False, with an
    /// error line, when the track or the racer template does not load or the options are out of
    /// range; the ride is then empty and StepFrame does nothing. Call once.
    bool Begin();
    /// Runs one frame of the ride, delivering a tap that is due. Does nothing before a successful
    /// Begin. Does not look at `frames`: a caller may run past it.
    void StepFrame();
    /// Frames run since the start signal.
    std::int64_t FramesRun() const { return framesRun; }
    /// True once `frames` frames have run (or Begin failed).
    bool Done() const { return !begun || framesRun >= options.frames; }
    /// Runs the remaining frames; after each one, calls `onFrame` with the racer's frame record
    /// when it is set (building a record costs an animator read).
    void Run(const std::function<void(const Frame&)>& onFrame = {});
    /// The racer as it stands now (after the last frame run).
    Frame Current() const;

    /// The ride's racer (null before a successful Begin).
    PlayerController* Racer() const;
    /// The instantiated track (null before a successful Begin).
    qv::GameObject* Track() const;
    /// The ride's World (null before Begin).
    qv::World* GetWorld() const { return world.get(); }
    /// The ride's physics (null before Begin).
    qv::PhysicsWorld* GetPhysics() const { return physics.get(); }
    const Options& GetOptions() const { return options; }

    /// The resource path a track name stands for: the name itself when it holds a slash, else
    /// TrackFolder + name.
    static std::string TrackPath(std::string_view name);
    /// One line of the ride's output, without the newline: {"frame": 12, "time": 0.2, "state":
    /// "OnGround", "position": [x, y, z], "velocity": [...], "moveDirection": [...], "lapCount": 0,
    /// "anim": {"OnGround": true, "RunType": 0, ...}}, with "final": true added when `final`.
    /// Numbers are written with 9 significant digits (a float reads back exactly); a non-finite
    /// number is written as null.
    static std::string FrameJson(const Frame& frame, bool final);
    /// The command-line tool: rides, prints one line per frame when `trace` and always the final
    /// line to `out`. Returns the exit code: 0 after a ride, 1 when the ride could not begin.
    static int RunCommandLine(const Options& options, bool trace, std::ostream& out);

  private:
    // The ride's race manager stand-in (IRaceHost).
    int LapCount() const override { return options.lapCount; }
    glm::vec3 GetStartDirection(const Level* level) const override;

    double NextFrameTime();

    Options options;
    std::unique_ptr<qv::World> world;
    std::unique_ptr<qv::PhysicsWorld> physics;
    qv::Ref<qv::GameObject> track;
    qv::Ref<qv::GameObject> racer;
    IRaceHost* previousHost = nullptr;
    glm::vec3 startDirection{1.0f, 0.0f, 0.0f};
    std::vector<double> pendingTaps;  // sorted, earliest first
    std::size_t nextTap = 0;
    double startGameTime = 0.0;
    std::int64_t framesRun = 0;
    std::uint64_t jitterState = 0;
    bool begun = false;
};

}  // namespace quorvex
