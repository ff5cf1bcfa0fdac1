#pragma once
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/assets/Resources.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/core/Log.h"
#include "engine/core/LogCapture.h"
#include "engine/physics/Layers.h"
#include "game/devtools/RideTool.h"

namespace quorvex::test {

/// Rides a shipped track through RideTool's engine path (the same one `quorvex --ride` uses) and
/// keeps every frame, the log lines and the faults a scenario must never show: a non-finite
/// position or velocity in any frame, and any error line (the racer logs and resets itself when
/// its motion goes non-finite). The asset root is the repository's while a ride runs.
class ScenarioRide {
  public:
    using Frame = RideTool::Frame;
    using PlayerState = GameDefine::PlayerState;

    /// Rides `options` for `seconds` of game time after the start signal (frames run until the
    /// frame time reaches it; `options.frames` is not used). `afterBegin` may change the racer or
    /// the world before the first frame of the race.
    /// `everyFrame` runs after each frame of the race (before the frame is recorded).
    static ScenarioRide Run(RideTool::Options options, double seconds,
                            const std::function<void(RideTool&)>& afterBegin = {},
                            const std::function<void(RideTool&)>& everyFrame = {}) {
        ScenarioRide out;
        const bool wasQuiet = qv::Log::IsQuiet();
        qv::Log::SetQuiet(true);
        const std::filesystem::path savedRoot = qv::Resources::Root();
        qv::Resources::SetRoot(std::filesystem::path(QV_TEST_DATA).parent_path().parent_path() / "assets");
        qv::Layers::ResetToDefaults();
        {
            qv::LogCapture log;
            {
                RideTool ride(std::move(options));
                out.begun = ride.Begin();
                if (out.begun) {
                    if (afterBegin)
                        afterBegin(ride);
                    while (ride.Current().time < seconds - 1e-9) {
                        ride.StepFrame();
                        if (everyFrame)
                            everyFrame(ride);
                        out.frames.push_back(ride.Current());
                    }
                }
            }
            for (const qv::LogEntry& e : log.Entries()) {
                out.log.push_back(e.text);
                if (e.level == qv::LogLevel::Error)
                    out.faults.push_back("error line: " + e.text);
            }
        }
        for (const Frame& f : out.frames)
            if (!Finite(f.position) || !Finite(f.velocity) || !Finite(f.moveDirection)) {
                out.faults.push_back("non-finite motion in frame " + std::to_string(f.frame));
                break;
            }
        qv::TemplateLoader::ClearCache();
        qv::Resources::SetRoot(savedRoot);
        qv::Log::SetQuiet(wasQuiet);
        return out;
    }

    /// Options for riding shipped track `track` at `fps`, with taps at `taps` (game seconds) and an
    /// optional jitter seed.
    static RideTool::Options Options(const std::string& track, double fps = 60.0,
                                     std::vector<double> taps = {},
                                     std::optional<std::uint64_t> jitterSeed = std::nullopt) {
        RideTool::Options o;
        o.track = track;
        o.fps = fps;
        o.taps = std::move(taps);
        o.jitterSeed = jitterSeed;
        return o;
    }

    /// The states the racer went through, each change once, in order.
    std::vector<PlayerState> States() const {
        std::vector<PlayerState> out;
        for (const Frame& f : frames)
            if (out.empty() || out.back() != f.state)
                out.push_back(f.state);
        return out;
    }
    /// True when some frame is in `state`.
    bool Saw(PlayerState state) const {
        for (const Frame& f : frames)
            if (f.state == state)
                return true;
        return false;
    }
    /// The last frame (a default one when the ride ran none).
    Frame Last() const { return frames.empty() ? Frame{} : frames.back(); }
    /// The first frame in `state`, or null.
    const Frame* First(PlayerState state) const {
        for (const Frame& f : frames)
            if (f.state == state)
                return &f;
        return nullptr;
    }
    /// The value of animator parameter `name` in `f` (-1 when the animator has none).
    static int Anim(const Frame& f, const std::string& name) {
        for (const auto& p : f.anim)
            if (p.name == name)
                return p.value;
        return -1;
    }

    /// True when two rides went through exactly the same frames, bit for bit.
    static bool Identical(const ScenarioRide& a, const ScenarioRide& b) {
        if (a.frames.size() != b.frames.size())
            return false;
        for (std::size_t i = 0; i < a.frames.size(); ++i) {
            const Frame& x = a.frames[i];
            const Frame& y = b.frames[i];
            if (x.frame != y.frame || std::memcmp(&x.time, &y.time, sizeof x.time) != 0 ||
                x.state != y.state || !SameBits(x.position, y.position) ||
                !SameBits(x.velocity, y.velocity) || !SameBits(x.moveDirection, y.moveDirection) ||
                x.lapCount != y.lapCount || x.anim.size() != y.anim.size())
                return false;
            for (std::size_t k = 0; k < x.anim.size(); ++k)
                if (x.anim[k].name != y.anim[k].name || x.anim[k].value != y.anim[k].value)
                    return false;
        }
        return true;
    }

    static bool Finite(const glm::vec3& v) {
        return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
    }

    bool begun = false;
    std::vector<Frame> frames;
    std::vector<std::string> log;     ///< every line, any level
    std::vector<std::string> faults;  ///< error lines and non-finite frames; empty in a sound ride

  private:
    static bool SameBits(const glm::vec3& a, const glm::vec3& b) {
        return std::memcmp(&a, &b, sizeof a) == 0;
    }
};

}  // namespace quorvex::test
