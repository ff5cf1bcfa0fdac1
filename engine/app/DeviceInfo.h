#pragma once
#include <glm/vec2.hpp>
#include <string>

#include "engine/app/SafeAreaInsets.h"

namespace qv {

/// What the game may ask about the device: memory sizes (for the quality grade), screen size,
/// dpi and safe area (for UI fitting). Every value is readable at any time, with or without a
/// window; the app backend refines the screen and graphics readings once it has opened.
/// Main thread only.
///
/// Readings:
/// - System memory: physical RAM from sysinfo(2), else /proc/meminfo's MemTotal, else
///   SDL_GetSystemRAM; 1024 MB with a warning if all three fail. Cached after the first read.
/// - Graphics memory: desktop Mesa without a GPU has no dedicated memory, so this is defined as
///   (1) the driver's dedicated video memory when the GL context reports one
///   (GL_NVX_gpu_memory_info, GL_ATI_meminfo's free texture memory, GLX_MESA_query_renderer's
///   video memory on a non-unified renderer; see GraphicsMemoryProbe), else
///   (2) the shared-memory reading: half the system memory, capped at 2048 MB. Software
///   renderers (llvmpipe) and headless runs always use (2), so a seed grades the same with and
///   without a window.
/// - Screen size: the drawable area of the game's window in pixels (not the monitor); the
///   headless screen is AppConfig's size. 540x960 until a backend reports.
/// - Dpi: SDL_GetDisplayDPI's diagonal dpi for the window's display; 160 (the phone baseline)
///   when unknown, which is the case under Xvfb and the offscreen driver, and headless.
/// - Safe area: no insets on desktop (the whole window is usable).
class DeviceInfo {
  public:
    /// Dpi reported when the display does not say.
    static constexpr float kDefaultDpi = 160.0f;
    /// Cap of the shared-memory graphics reading, in MB.
    static constexpr int kSharedGraphicsCapMB = 2048;

    /// Physical system memory in MB (> 0).
    static int SystemMemoryMB();
    /// Graphics memory in MB (> 0), see the class comment for how it is read.
    static int GraphicsMemoryMB();
    /// Where GraphicsMemoryMB came from, for the log: an extension name, "shared memory", or
    /// "override".
    static std::string GraphicsMemorySource();
    /// Size of the game's drawable area in pixels.
    static glm::ivec2 ScreenSize();
    /// Dots per inch of the screen (> 0).
    static float Dpi();
    /// Safe-area insets in pixels.
    static SafeAreaInsets SafeArea();

    /// Test override of the memory readings; a value <= 0 keeps that reading un-overridden.
    static void SetOverride(int systemMB, int graphicsMB);
    /// Test override of the screen size (pixels) and dpi; a dpi <= 0 keeps the reported dpi.
    static void SetScreenOverride(glm::ivec2 size, float dpi);
    /// Test override of the safe-area insets.
    static void SetSafeAreaOverride(SafeAreaInsets insets);
    /// Drops every override.
    static void ClearOverrides();

    /// Backend side: the drawable size and the display's dpi (<= 0 or non-finite = unknown).
    static void ReportScreen(glm::ivec2 size, float dpi);
    /// Backend side: what the GL context said about dedicated graphics memory; megabytes <= 0
    /// means it said nothing (the shared-memory reading applies). `source` names the reading.
    static void ReportGraphicsMemory(int megabytes, const std::string& source);
    /// Backend side: back to the readings of a device with no window (on Shutdown).
    static void ResetReports();
};

}  // namespace qv
