#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/ui/UIRenderer.h"
#include "game/shared/InstalledService.h"

namespace qv {
class AppBackend;
class AppFrameBridge;
class DevOverlay;
class UIDebugView;
class EglContext;
class Renderer;
class World;
struct AppConfig;
}  // namespace qv

namespace quorvex {

/// What the player sees: plugs the engine renderer into the game loop's render step. In a window
/// it draws with GL (then the developer overlay, then the screenshot is read, then the frame is
/// presented); headless it runs the null renderer, so that both take the same rendering decisions.
/// A screenshot wanted in a headless run is drawn on a surfaceless EGL context instead.
///
/// One GameView per game loop, made after the frame bridge and destroyed before the world;
/// main thread only.
class GameView : public InstalledService<GameView> {
  public:
    /// How the view behaves.
    struct Options {
        /// Open the developer overlay at start (it toggles with F1 in any window).
        bool devOverlay = false;
        /// Write frame `screenshotFrame` as a PNG to this path.
        std::optional<std::string> screenshot;
        /// The frame (1 = the first) whose picture is saved.
        std::int64_t screenshotFrame = 1;
    };

    /// Hooks the renderer into `bridge` for `world`. `backend` must be initialised already (its GL
    /// context is current in a window). Never fails: without GL it falls back to the null renderer
    /// with a log line.
    GameView(qv::World& world, qv::AppBackend& backend, qv::AppFrameBridge& bridge, const Options& options);
    /// Unhooks the renderer and frees it (and the overlay) while the GL context still exists.
    ~GameView();
    GameView(const GameView&) = delete;
    GameView& operator=(const GameView&) = delete;

    /// When a screenshot is wanted and no display is there (and the user did not pick an SDL
    /// driver), sets SDL_VIDEODRIVER=offscreen so that the window renders through EGL without a
    /// display. Call before AppBackend::Create.
    static void PrepareDisplay(const qv::AppConfig& config, bool screenshotWanted);

    /// Engine settings that depend on the renderer rather than the device grade: on a software
    /// renderer (Mesa llvmpipe and the like) multisampling shades every sample, which about doubles
    /// a frame's cost and adds a multisampled copy of every scene picture, so it is switched off
    /// before the grade's preset is applied (the presets of the higher grades leave it as it is).
    /// Returns true when it changed something.
    static bool ApplyRendererDefaults(qv::Renderer& renderer);

    /// The renderer (never null while the view lives).
    qv::Renderer& GetRenderer() const { return *renderer; }
    /// The developer overlay, or null (headless).
    qv::DevOverlay* GetOverlay() const { return overlay.get(); }
    /// Writes the next drawn frame to `path` (the script driver's shots). False when this run draws
    /// no pictures (headless without a screenshot context).
    bool RequestScreenshot(const std::string& path);
    /// True once the screenshot file was written.
    bool ScreenshotWritten() const { return screenshotWritten; }
    /// Seconds from the process's start to the end of the first drawn frame; negative before it.
    double FirstFrameSeconds() const { return firstFrameSeconds; }

  private:
    void DrawWindowFrame(float alpha);
    void DrawHeadlessFrame(float alpha);
    void AfterFrame(bool drewPicture);

    qv::World& world;
    qv::AppBackend& backend;
    qv::AppFrameBridge& bridge;
    Options options;
    std::unique_ptr<qv::EglContext> egl;
    std::unique_ptr<qv::Renderer> renderer;
    std::unique_ptr<qv::DevOverlay> overlay;
    qv::UIRenderer ui;
    std::unique_ptr<qv::UIDebugView> uiDebug;
    bool screenshotWritten = false;
    bool screenshotTried = false;
    double firstFrameSeconds = -1.0;
};

}  // namespace quorvex
