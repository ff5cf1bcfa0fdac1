#pragma once
#include <glm/vec2.hpp>
#include <memory>
#include <vector>

#include "engine/app/AppConfig.h"
#include "engine/app/AppEvent.h"

namespace qv {

/// The platform under the frame loop: a window with a GL context, or nothing at all (headless).
/// One backend lives at a time; main thread only.
///
/// Frame contract (the loop's order):
/// - Step 1, input: `PollEvents(events)` once per frame. It starts the frame's input
///   (Input::BeginFrame), records what the platform delivered into Input, and hands back the
///   app events in the order they happened. QuitRequested means: run quit handling, then leave
///   the loop.
/// - Step 4, render: `if (BeginRender()) { draw; }` then `Present()`. BeginRender returns false
///   when there is nothing to draw into (headless): the renderer uses its null path then.
class AppBackend {
  public:
    virtual ~AppBackend() = default;

    /// Opens the platform. Returns false (after logging why) when it cannot; the backend is
    /// then shut down and may be discarded. Installs the SIGINT/SIGTERM quit handling.
    virtual bool Init(const AppConfig& config) = 0;
    /// Step 1 of the frame: replaces the contents of `out` with this frame's app events and
    /// fills Input (after clearing its per-frame flags). The first call after Init reports
    /// FocusGained, so both backends start the game the same way. Focus events are only sent
    /// on a change; at most one QuitRequested is sent per call.
    virtual void PollEvents(std::vector<AppEvent>& out) = 0;
    /// Step 4 of the frame: makes the GL context current, sets the viewport to the drawable and
    /// clears it to the backdrop colour. Returns false when there is no GL context (headless).
    virtual bool BeginRender() = 0;
    /// Ends the frame's rendering: shows the back buffer. Does nothing headless.
    virtual void Present() = 0;
    /// Drawable size in pixels (headless: the configured or last injected size).
    virtual glm::ivec2 WindowSize() const = 0;
    /// True when there is no window and no GL context.
    virtual bool IsHeadless() const = 0;
    /// Closes everything Init opened; safe to call twice. Destructors call it too.
    virtual void Shutdown() = 0;

    /// Picks and initialises a backend; never returns null and never fails: a window when a
    /// display is present (see DisplayDetection) and `config.headless` is false, else — or when
    /// the window cannot be opened — the headless backend, with one plain log line saying so.
    /// Sets SDL's video driver from the detection when SDL_VIDEODRIVER is unset (otherwise SDL
    /// tries Wayland first and prints an error on an X11 session).
    static std::unique_ptr<AppBackend> Create(const AppConfig& config);
};

}  // namespace qv
