#pragma once
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "game/racer/IRaceHost.h"

namespace quorvex {

class PlayerController;

/// The level checker (`quorvex --check-levels`): proves that every level of the season table (and
/// the tutorial) loads without a warning line, that its references resolve (the Level's markers,
/// hint volumes present, teleports with a destination, the coin path the table
/// names), and that opponent brains can ride it: at each hardness a few bots race the level's two
/// laps together, and each must finish within a multiple of the level's parTime per lap, never
/// leave the level's bounds (its solids plus a margin: falling through the floor leaves them),
/// never show a non-finite position and never stand still for longer than the stall limit.
///
/// A ride is a World of its own with its physics, the level template, and `bots` copies of the
/// racer template each with an AIPlayerNew brain; the checker is the installed race manager
/// (IRaceHost: an elimination race of two laps) while it rides. Deterministic for a given seed.
/// Main thread only; nothing here throws.
class LevelChecker : public IRaceHost {
  public:
    /// One hardness to ride and the time a bot may take for the two laps, as a multiple of parTime.
    struct Hardness {
        int hardness = 100;
        double parMultiple = 2.0;  ///< two laps within parMultiple × parTime
    };
    struct Options {
        /// Level names below "Prefabs/Levels/"; empty: every distinct level of the season table
        /// plus "level_Tutorial" (which is only load-checked: it has one lap and no hint volumes).
        std::vector<std::string> levels;
        std::vector<Hardness> hardness{{100, 2.0}, {10, 4.0}};
        /// Bots per ride; they start `startSpacing` apart behind the start marker so that the live
        /// ranking has an order to keep (bots of one hardness otherwise ride as one).
        int bots = 3;
        float startSpacing = 3.0f;
        /// The lowest hardness must take at least this much longer (as a fraction of the highest
        /// hardness's mean time for the two laps) or the level fails: hardness must matter.
        double minHardnessSpread = 0.10;
        /// A rank jump: a bot's live rank drops by at least two places in one ranking pass while
        /// its own remaining path grew by more than this on the same lap (no ride moves a racer
        /// back that far in a pass; a lap change that the ranking does not see does).
        float rankJumpDistance = 100.0f;
        double fps = 60.0;
        std::uint64_t seed = 1;
        double stallSeconds = 10.0;  ///< a bot that moves less than a unit in this long is stuck
        float boundsMargin = 20.0f;  ///< added around the level's solids, and 40 above them
        /// Called after every frame of every ride with the bots (still riding or not), for tools
        /// that watch a ride as it goes (the state-probe benchmark); may be empty.
        std::function<void(const std::vector<PlayerController*>&)> onFrame;
    };
    /// What one hardness did on one level.
    struct RideResult {
        int hardness = 0;
        double limit = 0.0;               ///< seconds allowed for the two laps
        std::vector<double> finishTimes;  ///< per bot: seconds to its second lap, or -1
        int rankPasses = 0;               ///< live-ranking passes watched
        int rankJumps = 0;                ///< of them, rank jumps (see Options::rankJumpDistance)
        std::vector<std::string> faults;
        /// Mean of finishTimes when every bot finished, else -1.
        double MeanFinish() const;
    };
    struct LevelResult {
        std::string name;
        float parTime = 0.0f;
        int warnings = 0;  ///< warning and error lines while the level loaded and woke
        std::vector<std::string> faults;
        std::vector<RideResult> rides;
        /// Mean time of the lowest hardness over that of the highest, minus 1 (0.15: 15 % slower);
        /// -1 when not measured (fewer than two rides, or a bot did not finish).
        double hardnessSpread = -1.0;
        bool Ok() const;
    };

    explicit LevelChecker(Options options);
    ~LevelChecker() override;
    LevelChecker(const LevelChecker&) = delete;
    LevelChecker& operator=(const LevelChecker&) = delete;

    /// The level names Options.levels stands for (the season table's when empty).
    std::vector<std::string> LevelNames() const;
    /// Loads, inspects and rides one level (a name below "Prefabs/Levels/").
    LevelResult Check(const std::string& name);
    /// One JSON line (no newline): {"level": ..., "ok": ..., "parTime": ..., "warnings": n,
    /// "spread": f, "faults": [...], "rides": [{"hardness": h, "limit": s, "finish": [...],
    /// "mean": s, "rankPasses": n, "rankJumps": n, "faults": [...]}]}.
    static std::string ResultJson(const LevelResult& result);
    /// The command-line tool: checks every level, prints one line per level to `out`, returns 0
    /// when all passed and 1 otherwise (components must be registered and the asset root set).
    static int RunCommandLine(const Options& options, std::ostream& out);

    int LapCount() const override { return 2; }
    glm::vec3 GetStartDirection(const Level* level) const override;

  private:
    void LoadCheck(const std::string& path, LevelResult& result, bool isRaced);
    RideResult Ride(const std::string& path, const Hardness& hardness, float parTime);

    Options options;
    glm::vec3 startDirection{1.0f, 0.0f, 0.0f};
};

}  // namespace quorvex
