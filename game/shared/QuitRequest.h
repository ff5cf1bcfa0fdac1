#pragma once

namespace quorvex {

/// A request to leave the game loop after the current frame: the exit dialog's yes, or the end of
/// an autoplay run. The program's loop (GameApp::RunGame) reads it and clears it when a run starts.
/// It lives down here so that the race flow and the tools can ask to quit without knowing the
/// program that runs them. Main thread only.
class QuitRequest {
  public:
    QuitRequest() = delete;
    /// Asks the running loop to stop after the current frame. `exitCode` is the process's exit
    /// code unless a fault came first (the first non-zero code asked for wins); non-zero when the
    /// run could not do what it was asked (an autoplay race that cannot start). Nothing happens
    /// outside a game loop.
    static void Raise(int exitCode = 0) {
        raised = true;
        if (requestedExitCode == 0)
            requestedExitCode = exitCode;
    }
    /// True once Raise was called since the last Clear.
    static bool Raised() { return raised; }
    /// The first non-zero exit code asked for since the last Clear, else 0.
    static int ExitCode() { return requestedExitCode; }
    /// Forgets a request (the loop calls it before its first frame).
    static void Clear() {
        raised = false;
        requestedExitCode = 0;
    }

  private:
    static inline bool raised = false;
    static inline int requestedExitCode = 0;
};

}  // namespace quorvex
