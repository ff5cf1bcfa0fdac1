#pragma once
#include <functional>

#include "engine/app/AppBackend.h"

struct SDL_Window;
union SDL_Event;

namespace qv {

/// The desktop backend: an SDL2 window (portrait, resizable, 540x960 by default) with an
/// OpenGL 3.3 core context, vsync off unless asked. Works on X11, Wayland and SDL's offscreen
/// driver (EGL pbuffer, no display needed). SIGINT/SIGTERM are handled by QuitSignal, not SDL.
///
/// Input mapping: left mouse button, touches and Space drive the pointer; Escape and the
/// AC-back key are the back key. Key repeats are ignored so a held key presses once. SDL's
/// mouse events synthesized from touches are skipped (the touch itself counts).
class SdlWindowBackend final : public AppBackend {
  public:
    /// Colour BeginRender clears to: a soft sky blue, so a frame without a scene is not black.
    static constexpr float kBackdropRed = 0.49f;
    static constexpr float kBackdropGreen = 0.77f;
    static constexpr float kBackdropBlue = 0.94f;

    /// Called with every raw SDL event before the game sees it (the developer overlay feeds its
    /// UI this way). Returning true keeps the event's input (mouse, touch, keys) away from the
    /// game; window and quit events are always handled.
    using RawEventListener = std::function<bool(const SDL_Event&)>;

    SdlWindowBackend() = default;
    ~SdlWindowBackend() override;
    SdlWindowBackend(const SdlWindowBackend&) = delete;
    SdlWindowBackend& operator=(const SdlWindowBackend&) = delete;

    /// Starts SDL video, opens the window and the GL context, reports screen, dpi and graphics
    /// memory to DeviceInfo. Logs one line with window, driver and GL versions; on failure logs
    /// an error with SDL's reason, undoes what it opened and returns false.
    bool Init(const AppConfig& config) override;
    /// Drains SDL's queue into Input and app events (see AppBackend).
    void PollEvents(std::vector<AppEvent>& out) override;
    /// Makes the context current, sets the viewport to the drawable and clears colour and
    /// depth to the backdrop. False only before Init or after Shutdown.
    bool BeginRender() override;
    /// Swaps the window's buffers.
    void Present() override;
    /// Drawable size in pixels.
    glm::ivec2 WindowSize() const override { return drawable; }
    /// Always false.
    bool IsHeadless() const override { return false; }
    /// Destroys context and window and stops SDL video; safe to call twice.
    void Shutdown() override;

    /// The SDL window (for the overlay's SDL glue); null before Init.
    SDL_Window* Window() const { return window; }
    /// The SDL GL context (an SDL_GLContext); null before Init.
    void* GlContext() const { return context; }
    /// Sets the raw event listener (empty function = none). Lives as long as the backend.
    void SetRawEventListener(RawEventListener listener) { rawListener = std::move(listener); }

  private:
    void HandleEvent(const SDL_Event& event, std::vector<AppEvent>& out, bool& quitSent);
    void HandleInput(const SDL_Event& event);
    void RefreshSize(std::vector<AppEvent>* out);
    glm::vec2 ToPixels(float x, float y) const;
    void SetFocus(bool gained, std::vector<AppEvent>& out);

    SDL_Window* window = nullptr;
    void* context = nullptr;
    bool videoStarted = false;
    bool firstPoll = true;
    bool focused = false;
    glm::ivec2 drawable{0, 0};
    glm::ivec2 windowPoints{0, 0};
    RawEventListener rawListener;
};

}  // namespace qv
