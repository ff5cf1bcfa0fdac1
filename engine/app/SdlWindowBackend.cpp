/*
 * Runs the game in an SDL window with an OpenGL 3.3 core context. Init opens SDL video, the window
 * and the context in that order, and Shutdown undoes them in reverse, also serving as the clean-up
 * for a failed Init. Each frame, PollEvents drains SDL's queue: quit, focus and size changes go
 * out as AppEvents, while mouse, touch and key events are recorded in Input. BeginRender and
 * Present then bracket the drawing. RefreshSize keeps the window and drawable sizes that the
 * coordinate conversion and the viewport rely on.
 */
#include "engine/app/SdlWindowBackend.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>
#include <SDL2/SDL.h>

#include <string>

#include "engine/app/DeviceInfo.h"
#include "engine/app/GraphicsMemoryProbe.h"
#include "engine/app/Input.h"
#include "engine/app/QuitSignal.h"
#include "engine/core/Log.h"

namespace qv {
namespace {

// Smallest size a user can drag the window to, in SDL window units; it keeps the 9:16 shape of the
// default 540x960.
constexpr int kMinWidth = 180;
constexpr int kMinHeight = 320;

// SDL returns null while no video driver is running, and a std::string must not be built from
// null.
std::string DriverName() {
    const char* name = SDL_GetCurrentVideoDriver();
    return name != nullptr ? name : "none";
}

std::string GlString(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text != nullptr ? text : "?";
}

float WindowDpi(SDL_Window* window) {
    const int display = SDL_GetWindowDisplayIndex(window);
    float diagonal = 0.0f;
    if (display < 0 || SDL_GetDisplayDPI(display, &diagonal, nullptr, nullptr) != 0) {
        return 0.0f;  // unknown: DeviceInfo applies its default
    }
    return diagonal;
}

}  // namespace

SdlWindowBackend::~SdlWindowBackend() {
    Shutdown();
}

// Starts with a Shutdown, so calling it again reopens everything from scratch. When it returns
// false, whatever had been opened is released again.
bool SdlWindowBackend::Init(const AppConfig& config) {
    Shutdown();
    // Our own SIGINT/SIGTERM handling turns signals into one quit event for either backend.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        const char* wanted = SDL_GetHint(SDL_HINT_VIDEODRIVER);
        Log::Error(std::string("SDL video could not start (driver ") +
                   (wanted != nullptr ? wanted : "default") + "): " + SDL_GetError());
        return false;
    }
    // Set before the window is attempted, so that the Shutdown on the failure paths below also
    // closes the video subsystem.
    videoStarted = true;

    // These attributes have to be set before the window is created, because the window's pixel
    // format is chosen from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    const int width = config.width > 0 ? config.width : 540;
    const int height = config.height > 0 ? config.height : 960;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.resizable) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                              height, flags);
    if (window == nullptr) {
        Log::Error("The window could not be opened (video driver " + DriverName() + "): " + SDL_GetError());
        Shutdown();
        return false;
    }
    SDL_SetWindowMinimumSize(window, kMinWidth, kMinHeight);
    context = SDL_GL_CreateContext(window);
    if (context == nullptr) {
        Log::Error("No OpenGL 3.3 core context (video driver " + DriverName() + "): " + SDL_GetError());
        Shutdown();
        return false;
    }
    // The swap interval and the memory probe below both work on the context that is current on
    // this thread.
    SDL_GL_MakeCurrent(window, context);
    if (SDL_GL_SetSwapInterval(config.vsync ? 1 : 0) != 0) {
        // SDL's error text is unreliable here on some drivers; the fact is enough.
        Log::Plain(std::string("Vsync could not be turned ") + (config.vsync ? "on" : "off") +
                   "; the driver's default applies");
    }

    // With no event list the starting size reaches DeviceInfo but not the game as a Resized event.
    // A later size event with the same drawable size then sends nothing either.
    RefreshSize(nullptr);
    const GraphicsMemoryProbe::Reading memory = GraphicsMemoryProbe::ReadCurrentContext();
    DeviceInfo::ReportGraphicsMemory(memory.megabytes, memory.source);
    // Installed after the last step that can fail, so a failed Init leaves the process's signal
    // handling alone.
    QuitSignal::Install();
    // Makes the first PollEvents announce FocusGained; `focused` must be false for SetFocus to let
    // that through.
    firstPoll = true;
    focused = false;

    Log::Plain("Window " + std::to_string(drawable.x) + "x" + std::to_string(drawable.y) + " (video driver " +
               DriverName() + "), OpenGL " + GlString(GL_VERSION) + " on " + GlString(GL_RENDERER));
    return true;
}

// Reads both sizes anew and reports the screen even when the drawable is unchanged, which also
// refreshes the DPI. A Resized event is added only when the drawable size differs and the caller
// passed a list.
void SdlWindowBackend::RefreshSize(std::vector<AppEvent>* out) {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window, &w, &h);
    windowPoints = {w, h};
    SDL_GL_GetDrawableSize(window, &w, &h);
    const glm::ivec2 size{w, h};
    const bool changed = size != drawable;
    drawable = size;
    DeviceInfo::ReportScreen(drawable, WindowDpi(window));
    if (changed && out != nullptr) {
        out->push_back(AppEvent{AppEventKind::Resized, drawable});
    }
}

// With a 540-point-wide window and a 1080-pixel-wide drawable, sx is 2 and x = 100 becomes 200. A
// window size of zero falls back to a scale of 1 rather than dividing by zero.
glm::vec2 SdlWindowBackend::ToPixels(float x, float y) const {
    // Mouse events come in window points; the game works in drawable pixels (they differ on
    // HiDPI displays).
    const float sx =
        windowPoints.x > 0 ? static_cast<float>(drawable.x) / static_cast<float>(windowPoints.x) : 1.0f;
    const float sy =
        windowPoints.y > 0 ? static_cast<float>(drawable.y) / static_cast<float>(windowPoints.y) : 1.0f;
    return {x * sx, y * sy};
}

// Repeats of the current state are dropped, so the game sees gains and losses strictly in turn.
// That also absorbs SDL's own focus-gained event after the one PollEvents makes up on its first
// call.
void SdlWindowBackend::SetFocus(bool gained, std::vector<AppEvent>& out) {
    if (gained == focused) {
        return;
    }
    focused = gained;
    if (!gained) {
        Input::ReleaseAll();  // the releases will go to another window
    }
    out.push_back(AppEvent{gained ? AppEventKind::FocusGained : AppEventKind::FocusLost, {}});
}

void SdlWindowBackend::HandleInput(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL can also send touches as mouse events under this id. The finger events already
            // cover them, so counting both would hold the pointer through two sources for one
            // touch.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) {
                return;
            }
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                Input::RecordPointerPress(Input::Source::Mouse, ToPixels(static_cast<float>(event.button.x),
                                                                         static_cast<float>(event.button.y)));
            } else {
                Input::RecordPointerRelease(
                    Input::Source::Mouse,
                    ToPixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            }
            return;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID) {
                Input::RecordPointerMove(
                    ToPixels(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
            }
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        // A finger at x = 0.5 on a 1080-pixel-wide drawable lands at 540. This scales by the
        // drawable directly, so ToPixels must not be applied on top.
        case SDL_FINGERMOTION: {
            // Finger coordinates are normalised to the window.
            const glm::vec2 at{event.tfinger.x * static_cast<float>(drawable.x),
                               event.tfinger.y * static_cast<float>(drawable.y)};
            if (event.type == SDL_FINGERDOWN) {
                Input::RecordPointerPress(Input::Source::Touch, at);
            } else if (event.type == SDL_FINGERUP) {
                Input::RecordPointerRelease(Input::Source::Touch, at);
            } else {
                Input::RecordPointerMove(at);
            }
            return;
        }
        case SDL_KEYDOWN:
            // Auto-repeat of a held key would otherwise count as a new press each time, turning
            // one held Space into many taps. It also means a held Backspace yields a single
            // editing key.
            if (event.key.repeat != 0) {
                return;
            }
            if (Input::TextInputActive()) {
                // Typing: the characters come as SDL_TEXTINPUT; only the editing keys are ours.
                if (event.key.keysym.sym == SDLK_BACKSPACE) {
                    Input::RecordTextKey(Input::TextKey::Backspace);
                } else if (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER) {
                    Input::RecordTextKey(Input::TextKey::Enter);
                } else if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK) {
                    Input::RecordBackKey();
                }
                return;
            }
            if (event.key.keysym.sym == SDLK_SPACE) {
                // Space has no position of its own, so the current one is passed along. The press
                // ignores it, but the release stores whatever it is given, and anything else would
                // make the pointer jump.
                Input::RecordPointerPress(Input::Source::Key, Input::GetPointerPosition());
            } else if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK ||
                       event.key.keysym.sym == SDLK_BACKSPACE) {
                Input::RecordBackKey();
            }
            return;
        case SDL_TEXTINPUT:
            if (Input::TextInputActive()) {
                Input::RecordText(event.text.text);
            }
            return;
        case SDL_KEYUP:
            // Not tied to text input: if a field starts taking typing while Space is held, the
            // release must still get through or the pointer would stay down. For a Space that was
            // only typed, no key is held and the release changes nothing.
            if (event.key.keysym.sym == SDLK_SPACE) {
                Input::RecordPointerRelease(Input::Source::Key, Input::GetPointerPosition());
            }
            return;
        default:
            return;
    }
}

// The raw listener, when set, sees each event first. Its answer only keeps the event from
// HandleInput; quit and window events are acted on regardless. `quitSent` spans one PollEvents
// call, so several SDL_QUIT events in a frame give one request.
void SdlWindowBackend::HandleEvent(const SDL_Event& event, std::vector<AppEvent>& out, bool& quitSent) {
    const bool consumed = rawListener && rawListener(event);
    switch (event.type) {
        case SDL_QUIT:
            // Closing the only window sends both a window-close and SDL_QUIT; only the latter
            // counts, so a close is one quit request.
            if (!quitSent) {
                out.push_back(AppEvent{AppEventKind::QuitRequested, {}});
                quitSent = true;
            }
            return;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    SetFocus(true, out);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    SetFocus(false, out);
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    // Goes through RefreshSize instead of using the event's own numbers, which are
                    // in window units and not drawable pixels.
                    RefreshSize(&out);
                    break;
                default:
                    break;
            }
            return;
        default:
            if (!consumed) {
                HandleInput(event);
            }
            return;
    }
}

// `out` is emptied first, so it holds only this call's events. BeginFrame runs even without a
// window, so one-frame flags still expire and injected input still arrives.
void SdlWindowBackend::PollEvents(std::vector<AppEvent>& out) {
    out.clear();
    Input::BeginFrame();
    if (window == nullptr) {
        return;
    }
    if (firstPoll) {
        firstPoll = false;
        SetFocus(true, out);
    }
    // A text field asked for typing (or stopped): tell SDL before the events are read, so that
    // this frame's keys already arrive as text.
    if (Input::TextInputActive() != (SDL_IsTextInputActive() == SDL_TRUE)) {
        if (Input::TextInputActive()) {
            SDL_StartTextInput();
        } else {
            SDL_StopTextInput();
        }
    }
    bool quitSent = false;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        HandleEvent(event, out, quitSent);
    }
    // TakeRequest stands first in the condition so that a signal is used up even when SDL_QUIT
    // already came this frame; with the order swapped, it would produce a second quit request on
    // the next frame.
    if (QuitSignal::TakeRequest() && !quitSent) {
        out.push_back(AppEvent{AppEventKind::QuitRequested, {}});
    }
}

// Returns false when there is no window or context to draw into. Otherwise it makes the context
// current and clears colour, depth and stencil, so a frame starts from the backdrop colour with
// nothing left of the previous one.
bool SdlWindowBackend::BeginRender() {
    if (window == nullptr || context == nullptr) {
        return false;
    }
    SDL_GL_MakeCurrent(window, context);
    // Set every frame from the drawable size, so a resize handled in PollEvents takes effect in
    // the next frame drawn.
    glViewport(0, 0, drawable.x, drawable.y);
    glClearColor(kBackdropRed, kBackdropGreen, kBackdropBlue, 1.0f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    return true;
}

void SdlWindowBackend::Present() {
    if (window != nullptr && context != nullptr) {
        SDL_GL_SwapWindow(window);
    }
}

// Can be called repeatedly and from any half-open state, since each resource is checked and then
// cleared.
void SdlWindowBackend::Shutdown() {
    // Taken before the members are cleared. On a backend that is already closed it is false, so a
    // second call or the destructor leaves the signal handlers, DeviceInfo and Input, which are
    // shared by the whole program, untouched.
    const bool wasOpen = window != nullptr || videoStarted;
    if (context != nullptr) {
        // The context is released from the thread before it is deleted, and it goes before the
        // window it draws to.
        SDL_GL_MakeCurrent(window, nullptr);
        SDL_GL_DeleteContext(context);
        context = nullptr;
    }
    if (window != nullptr) {
        SDL_DestroyWindow(window);
        window = nullptr;
    }
    if (videoStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        videoStarted = false;
    }
    if (wasOpen) {
        QuitSignal::Uninstall();
        DeviceInfo::ResetReports();
        // The closed window can deliver no more releases, so anything still held would stay down.
        Input::ReleaseAll();
    }
    drawable = {0, 0};
    windowPoints = {0, 0};
}

}  // namespace qv
