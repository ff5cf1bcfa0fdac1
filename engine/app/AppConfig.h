#pragma once
#include <string>

namespace qv {

/// How the app layer opens its window. Defaults give the desktop game window: a portrait
/// 540x960 resizable window titled "QUORVEX" with vsync off.
struct AppConfig {
    /// Window title.
    std::string title = "QUORVEX";
    /// Window (or headless screen) size in pixels. Portrait 9:16 keeps the 720x1280 layout exact.
    int width = 540;
    int height = 960;
    /// True runs without window or GL even when a display is present (--headless).
    bool headless = false;
    /// Wait for the display's refresh on Present. Off by default: headless and software GL runs
    /// should not be throttled, and a frame-time graph is more honest without it.
    bool vsync = false;
    /// Whether the player may resize the window.
    bool resizable = true;
};

}  // namespace qv
