#pragma once
#include <string>
#include <vector>

#include "game/app/LaunchOptions.h"

namespace quorvex {

/// The program: reads the command line, runs a tool mode (table dump, profile dump) or the game
/// loop (window or headless), and shuts down cleanly (quit notice, store flushed). `main` is one
/// call to Main.
class GameApp {
  public:
    /// Runs the program for `argc`/`argv`; returns the process exit code (2 for a bad argument).
    static int Main(int argc, char** argv);
    /// Runs the game loop for parsed options; returns the exit code: 0, 1 when the run failed (a
    /// scene that does not load, a race that cannot start, a screenshot that was not written),
    /// 128 + the signal's number when SIGINT or SIGTERM ended it (after the usual save and quit).
    static int RunGame(const LaunchOptions& options);
    /// Registers every component type the game's templates may name. Idempotent.
    static void RegisterComponents();
};

}  // namespace quorvex
