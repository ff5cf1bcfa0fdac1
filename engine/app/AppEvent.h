#pragma once
#include <glm/vec2.hpp>

namespace qv {

/// What happened to the app between two frames.
enum class AppEventKind {
    FocusGained,    ///< The app came to the front (also sent once at start-up).
    FocusLost,      ///< The app went to the back; the game flushes its store on this.
    QuitRequested,  ///< Window closed, SIGINT or SIGTERM: run quit handling, then stop the loop.
    Resized,        ///< The drawable area changed size; `size` holds the new one.
};

/// One app event, as delivered by AppBackend::PollEvents.
struct AppEvent {
    AppEventKind kind = AppEventKind::FocusGained;
    /// New drawable size in pixels for Resized; zero for the other kinds.
    glm::ivec2 size{0, 0};
};

}  // namespace qv
