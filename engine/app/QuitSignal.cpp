#include "engine/app/QuitSignal.h"

#include <csignal>

namespace qv {
namespace {

volatile std::sig_atomic_t gRequested = 0;
volatile std::sig_atomic_t gSignalsSeen = 0;
volatile std::sig_atomic_t gFirstSignal = 0;
bool gInstalled = false;
struct sigaction gPreviousInt {};
struct sigaction gPreviousTerm {};

// Async-signal-safe: only sig_atomic_t stores, signal() and raise().
extern "C" void OnQuitSignal(int sig) {
    if (gSignalsSeen > 0) {
        std::signal(sig, SIG_DFL);
        std::raise(sig);
        return;
    }
    gSignalsSeen = 1;
    gFirstSignal = sig;
    gRequested = 1;
}

}  // namespace

void QuitSignal::Install() {
    if (gInstalled) {
        return;
    }
    gRequested = 0;
    gSignalsSeen = 0;
    gFirstSignal = 0;
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART: a signal landing in a blocking read (SQLite, file loading) must not turn into
    // an EINTR failure there; the request is picked up at the next frame.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, &gPreviousInt);
    sigaction(SIGTERM, &action, &gPreviousTerm);
    gInstalled = true;
}

void QuitSignal::Uninstall() {
    if (!gInstalled) {
        return;
    }
    sigaction(SIGINT, &gPreviousInt, nullptr);
    sigaction(SIGTERM, &gPreviousTerm, nullptr);
    gRequested = 0;
    gSignalsSeen = 0;
    gInstalled = false;
}

bool QuitSignal::TakeRequest() {
    if (gRequested == 0) {
        return false;
    }
    gRequested = 0;
    return true;
}

int QuitSignal::ReceivedSignal() {
    return gFirstSignal;
}

bool QuitSignal::IsInstalled() {
    return gInstalled;
}

}  // namespace qv
