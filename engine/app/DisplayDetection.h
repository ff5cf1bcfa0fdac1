#pragma once
#include <string>

namespace qv {

/// Decides from the environment whether a window can be opened and which SDL video driver to
/// use. Kept apart from the factory so that the rules can be checked without opening anything.
///
/// Rules, first match wins:
/// 1. SDL_VIDEODRIVER set and not empty: use it ("offscreen" renders with EGL and no display
///    at all), except "dummy", which has no OpenGL and therefore means headless.
/// 2. DISPLAY set: "x11" (preferred over Wayland when both are there; XWayland is everywhere).
/// 3. WAYLAND_DISPLAY set: "wayland".
/// 4. Otherwise there is no display: headless.
struct DisplayDetection {
    /// True when a window should be tried.
    bool useWindow = false;
    /// The SDL video driver to use; empty when headless.
    std::string videoDriver;
    /// True when SDL_VIDEODRIVER was already set (the driver came from the user).
    bool driverFromEnvironment = false;
    /// One line explaining the choice, for the log.
    std::string reason;

    /// Reads SDL_VIDEODRIVER, DISPLAY and WAYLAND_DISPLAY.
    static DisplayDetection FromEnvironment();
};

}  // namespace qv
