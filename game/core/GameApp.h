#pragma once
#include <string>
#include <vector>

#include "game/core/LaunchOptions.h"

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
    /// Asks the running game loop to stop after the current frame (the exit dialog, the end of an
    /// autoplay run). `exitCode` is the process's exit code unless a fault came first (the first
    /// non-zero code asked for wins); non-zero when the run could not do what it was asked
    /// (an autoplay race that cannot start). Nothing happens outside RunGame.
    static void RequestQuit(int exitCode = 0) {
        quitRequested = true;
        if (requestedExitCode == 0)
            requestedExitCode = exitCode;
    }

  private:
    static inline bool quitRequested = false;
    static inline int requestedExitCode = 0;
};

}  // namespace quorvex
