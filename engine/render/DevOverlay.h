#pragma once
#include <glm/vec2.hpp>

#include "engine/core/Event.h"

struct SDL_Window;
union SDL_Event;

namespace qv {

/// The developer overlay: Dear ImGui over the game's picture, drawn after the renderer and before
/// the frame is presented. Hidden until toggled (F1, or SetVisible from a command-line switch);
/// while hidden it costs nothing and takes no input. Whatever wants a panel subscribes to
/// DrawPanels and issues ImGui calls there (a component subscribes in OnEnable and keeps the token).
///
/// One overlay at a time (ImGui has one global context); main thread only; needs the window's GL
/// context current for Init, Render and Shutdown. Headless runs make none.
class DevOverlay {
  public:
    /// Raised inside the overlay's ImGui frame, only while it is visible: draw panels here.
    static inline Event<> DrawPanels;

    DevOverlay() = default;
    /// Shuts ImGui down if it was started.
    ~DevOverlay();
    DevOverlay(const DevOverlay&) = delete;
    DevOverlay& operator=(const DevOverlay&) = delete;

    /// Starts ImGui on `window` and its GL context (current on this thread). False, with an error
    /// line, when either is null, another overlay is running or ImGui's GL backend fails.
    bool Init(SDL_Window* window, void* glContext);
    /// Stops ImGui; safe to call twice.
    void Shutdown();
    /// True between a successful Init and Shutdown.
    bool IsRunning() const { return running; }
    /// The running overlay, or null.
    static DevOverlay* Current() { return current; }

    /// Feeds one raw SDL event. F1 toggles visibility. Returns true when the event's input should
    /// not reach the game: the overlay is visible and ImGui wants the mouse or keyboard for it.
    bool ProcessEvent(const SDL_Event& event);
    /// Shows or hides the overlay.
    void SetVisible(bool visible) { shown = visible; }
    bool IsVisible() const { return shown; }

    /// Draws the overlay (when running and visible) over the current framebuffer, which is
    /// `drawable` pixels large. The GL state it leaves is restored by ImGui's backend; the
    /// renderer re-reads its cached state at the start of its next frame anyway.
    void Render(glm::ivec2 drawable);

  private:
    static inline DevOverlay* current = nullptr;
    SDL_Window* window = nullptr;
    bool running = false;
    bool shown = false;
};

}  // namespace qv
