#pragma once

namespace qv {

/// Turns SIGINT and SIGTERM into a quit request that the app backend delivers as a
/// QuitRequested event, so the game can run its quit handling and flush its store instead of
/// dying mid-write. A second signal after the first restores the default action and re-raises
/// it: a game that hangs while quitting can still be stopped with another Ctrl-C.
class QuitSignal {
  public:
    /// Installs the handlers (idempotent). Called by the backends' Init. Main thread.
    static void Install();
    /// Restores the handlers that were there before Install and forgets any pending request.
    /// Called by the backends' Shutdown.
    static void Uninstall();
    /// True once after a signal arrived (the next call reads false again).
    static bool TakeRequest();
    /// The signal (SIGINT or SIGTERM) that asked to quit since the last Install, 0 when none came.
    /// Kept through Uninstall, so that the program can still end with the signal's exit status
    /// (128 + the number) after its backend has shut down.
    static int ReceivedSignal();
    /// True while the handlers are installed.
    static bool IsInstalled();
};

}  // namespace qv
