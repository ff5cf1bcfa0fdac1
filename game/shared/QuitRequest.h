#pragma once

namespace quorvex {

/// A request to leave the game loop after the current frame: the exit dialog's yes, or the end of
/// an autoplay run. The program's loop (GameApp::RunGame) reads it and clears it when a run starts.
/// It lives down here so that the race flow and the tools can ask to quit without knowing the
/// program that runs them. Main thread only.
class QuitRequest {
  public:
    QuitRequest() = delete;
    /// Asks the running loop to stop after the current frame. Nothing happens outside a game loop.
    static void Raise() { raised = true; }
    /// True once Raise was called since the last Clear.
    static bool Raised() { return raised; }
    /// Forgets a request (the loop calls it before its first frame).
    static void Clear() { raised = false; }

  private:
    static inline bool raised = false;
};

}  // namespace quorvex
