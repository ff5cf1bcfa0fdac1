#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/presentation/Quality.h"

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
    /// --quality worst|low|medium|high: this grade for the run instead of the device's (testers)
    std::optional<Quality> quality;
    bool dev = false;                     ///< --dev: open the developer overlay (F1 toggles it)
    std::optional<std::string> track;     ///< --track NAME: ride a test track in the game scene
    std::optional<std::string> ride;      ///< --ride TEMPLATE: ride a track headless, print JSON
    std::optional<double> fps;            ///< --fps F (with --ride): frames per second, default 60
    std::optional<std::uint64_t> jitter;  ///< --jitter SEED (with --ride): seeded frame times
    std::vector<double> taps;             ///< --taps T1,T2,... (with --ride): tap times, seconds
    bool trace = false;                   ///< --trace (with --ride): one line per frame
    bool checkLevels = false;             ///< --check-levels: ride every level with bots, JSON lines
    /// --bridge KEY=VALUE (repeatable): settings of the desktop advert stand-in, e.g.
    /// videoReady=false or videoResult=skipped; the desktop bridge reads them (over bridge.json).
    std::vector<std::string> bridgeArgs;
    /// --window WxH: the window's (or the offscreen surface's) size in pixels; default 540x960. The
    /// range (MinWindowSide..MaxWindowSide each) is checked when the game starts (exit 1).
    std::optional<std::pair<std::int64_t, std::int64_t>> window;
    /// --ads ready|none|fail: what the desktop advert stand-in answers (default ready).
    std::optional<std::string> ads;
    /// --script FILE: JSON lines of steps that drive the screens (see docs/ui.md).
    std::optional<std::string> script;
    /// --dump-ui: every active widget as a JSON line at the end of the run.
    bool dumpUi = false;
    /// --screen NAME: opens one screen over the menu from the stored progress.
    std::optional<std::string> screen;
    /// --date YYYY-MM-DD: the local calendar day of the run (daily bonus, video coins), as its day
    /// number (PlayerPrefsManager::DayNumberOf).
    std::optional<std::string> dayNumber;
    /// --videos always|never|ready (with --autoplay): which offered reward videos are watched.
    std::optional<std::string> videos;
    /// --day-every N (with --autoplay): the calendar moves on one day every N races.
    std::optional<int> dayEvery;
    bool help = false;  ///< --help

    /// Smallest and largest window side --window accepts, pixels.
    static constexpr std::int64_t MinWindowSide = 64;
    static constexpr std::int64_t MaxWindowSide = 16384;

    /// Parses `args` (without the program name). On a bad argument returns nothing and puts a
    /// one-line reason into `error`.
    static std::optional<LaunchOptions> Parse(const std::vector<std::string>& args, std::string& error);
    /// The usage text printed by --help and after a bad argument.
    static const char* Usage();
};

}  // namespace quorvex
