/*
 * Settles the platform in three steps: an explicit headless request, then what the environment
 * says about a display, then an actual attempt to open the window. Whenever a step rules the
 * window out, control passes to one helper that logs the reason and returns an initialised
 * headless backend.
 */
#include "engine/app/AppBackend.h"

#include <SDL2/SDL.h>

#include "engine/app/DisplayDetection.h"
#include "engine/app/HeadlessBackend.h"
#include "engine/app/SdlWindowBackend.h"
#include "engine/core/Log.h"

namespace qv {
namespace {

std::unique_ptr<AppBackend> Headless(const AppConfig& config, const std::string& why) {
    Log::Plain("Running headless (no window, no rendering): " + why);
    auto backend = std::make_unique<HeadlessBackend>();
    backend->Init(config);
    return backend;
}

}  // namespace

std::unique_ptr<AppBackend> AppBackend::Create(const AppConfig& config) {
    if (config.headless) {
        return Headless(config, "asked for");
    }
    const DisplayDetection display = DisplayDetection::FromEnvironment();
    if (!display.useWindow) {
        return Headless(config, display.reason);
    }
    if (!display.driverFromEnvironment) {
        // A hint rather than setenv: it steers SDL without leaking into child processes.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, display.videoDriver.c_str());
    }
    auto window = std::make_unique<SdlWindowBackend>();
    // A failed window is destroyed only after the headless backend has initialised, so this relies
    // on Init having shut it down before returning false.
    if (window->Init(config)) {
        return window;
    }
    return Headless(config, "the window could not be opened (" + display.reason + ")");
}

}  // namespace qv
