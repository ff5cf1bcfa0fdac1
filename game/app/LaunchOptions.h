#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorvex {

/// What the command line asked for. Parse once in main; every mode reads it.
struct LaunchOptions {
    bool headless = false;                  ///< --headless: no window, fixed 1/60 s frames
    std::optional<std::int64_t> frames;     ///< --frames N: stop after N frames
    std::optional<std::uint64_t> seed;      ///< --seed S: seeds the engine random
    std::optional<std::string> profileDir;  ///< --profile DIR: where the progress store lives
    bool logJson = false;                   ///< --log-json
    bool showProfile = false;               ///< --show-profile
    std::optional<std::string> dumpTable;   ///< --dump-table NAME
    std::optional<std::string> file;        ///< --file PATH (with --dump-table)
    std::optional<std::string> assetsDir;   ///< --assets DIR: another asset root (tools, tests)
    std::optional<std::string> race;        ///< --race LEVEL: skip the menu
    bool autoplay = false;                  ///< --autoplay
    std::optional<int> races;               ///< --races N
    std::optional<int> skill;               ///< --skill H
    std::optional<std::string> screenshot;  ///< --screenshot FILE (with --frames N: the picture of frame N)
    bool dev = false;                       ///< --dev: open the developer overlay (F1 toggles it)
    std::optional<std::string> track;       ///< --track NAME: ride a test track in the game scene
    std::optional<std::string> ride;        ///< --ride TEMPLATE: ride a track headless, print JSON
    std::optional<double> fps;              ///< --fps F (with --ride): frames per second, default 60
    std::optional<std::uint64_t> jitter;    ///< --jitter SEED (with --ride): seeded frame times
    std::vector<double> taps;               ///< --taps T1,T2,... (with --ride): tap times, seconds
    bool trace = false;                     ///< --trace (with --ride): one line per frame
    bool checkLevels = false;               ///< --check-levels: ride every level with bots, JSON lines
    /// --bridge KEY=VALUE (repeatable): settings of the desktop advert stand-in, e.g.
    /// videoReady=false or videoResult=skipped; the desktop bridge reads them (over bridge.json).
    std::vector<std::string> bridgeArgs;
    bool help = false;  ///< --help

    /// Parses `args` (without the program name). On a bad argument returns nothing and puts a
    /// one-line reason into `error`.
    static std::optional<LaunchOptions> Parse(const std::vector<std::string>& args, std::string& error);
    /// The usage text printed by --help and after a bad argument.
    static const char* Usage();
};

}  // namespace quorvex
