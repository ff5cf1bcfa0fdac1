#pragma once
#include <functional>
#include <glm/vec2.hpp>
#include <vector>

#include "engine/app/AppBackend.h"
#include "engine/app/AppEvent.h"
#include "engine/core/Event.h"

namespace qv {

class World;

/// Plugs an AppBackend into a World's frame: step 1 polls the backend and dispatches its app
/// events, step 4 wraps the renderer in BeginRender/Present. The main loop then reads:
///
///     auto backend = AppBackend::Create(config);
///     World world;
///     AppFrameBridge bridge(world, *backend);
///     bridge.SetRenderer([&](float alpha) { renderer.Draw(alpha); });
///     while (!bridge.QuitRequested()) world.RunFrame(frameTime);
///     world.BroadcastQuit();   // once, whichever way the quit came
///     backend->Shutdown();
///
/// Dispatch: FocusGained/FocusLost → World::BroadcastFocus(true/false); Resized →
/// ScreenResized; QuitRequested → QuitRequested() reads true from then on (the rest of the
/// frame still runs).
class AppFrameBridge {
  public:
    /// Raised at step 1 when the drawable size changed, with the new size in pixels. The UI's
    /// screen fitting subscribes here.
    static inline Event<glm::ivec2> ScreenResized;

    /// Sets the world's pollInput and render hooks. `world` and `backend` must outlive the
    /// bridge.
    AppFrameBridge(World& world, AppBackend& backend);
    /// Clears the two hooks it set.
    ~AppFrameBridge();
    AppFrameBridge(const AppFrameBridge&) = delete;
    AppFrameBridge& operator=(const AppFrameBridge&) = delete;

    /// Sets what draws the frame; it runs only when the backend has a GL context (never
    /// headless). `alpha` is the physics interpolation factor 0..1 from the World.
    void SetRenderer(std::function<void(float alpha)> draw) { renderer = std::move(draw); }
    /// Sets what runs at step 4 instead when the backend has nothing to draw into (headless): the
    /// null renderer, so that a headless run takes the same rendering decisions. Empty = nothing.
    void SetHeadlessRenderer(std::function<void(float alpha)> draw) { headlessRenderer = std::move(draw); }
    /// True once a quit was requested (window close, signal, or RequestQuit).
    bool QuitRequested() const { return quitRequested; }
    /// The game's own way out (the exit dialog's OK): the loop stops after this frame.
    void RequestQuit() { quitRequested = true; }
    /// The app events of the current frame, in delivery order (for the overlay and tests).
    const std::vector<AppEvent>& FrameEvents() const { return events; }

  private:
    void Poll();
    void Render(float alpha);

    World& world;
    AppBackend& backend;
    std::function<void(float)> renderer;
    std::function<void(float)> headlessRenderer;
    std::vector<AppEvent> events;
    bool quitRequested = false;
};

}  // namespace qv
