/*
 * Checks three environment variables in order of precedence and stops at the first that decides. A
 * reason is filled in on every path, since the caller logs it when it goes headless.
 */
#include "engine/app/DisplayDetection.h"

#include <cstdlib>

namespace qv {
namespace {

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    // An unset variable reads as empty, which also avoids building a string from null.
    return value != nullptr ? value : "";
}

}  // namespace

DisplayDetection DisplayDetection::FromEnvironment() {
    DisplayDetection d;
    const std::string driver = Env("SDL_VIDEODRIVER");
    if (!driver.empty()) {
        d.driverFromEnvironment = true;
        if (driver == "dummy") {
            // Here driverFromEnvironment is true while useWindow stays false, so callers must test
            // useWindow first.
            d.reason = "SDL_VIDEODRIVER=dummy has no OpenGL";
            return d;
        }
        d.useWindow = true;
        d.videoDriver = driver;
        d.reason = "SDL_VIDEODRIVER=" + driver;
        return d;
    }
    if (!Env("DISPLAY").empty()) {
        d.useWindow = true;
        d.videoDriver = "x11";
        d.reason = "DISPLAY=" + Env("DISPLAY");
        return d;
    }
    if (!Env("WAYLAND_DISPLAY").empty()) {
        d.useWindow = true;
        d.videoDriver = "wayland";
        d.reason = "WAYLAND_DISPLAY=" + Env("WAYLAND_DISPLAY");
        return d;
    }
    d.reason = "no display (DISPLAY, WAYLAND_DISPLAY and SDL_VIDEODRIVER are unset)";
    return d;
}

}  // namespace qv
