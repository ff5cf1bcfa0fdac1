/*
 * Runs SdlWindowBackend on SDL's offscreen driver, which gives it a real window, GL context and
 * event queue without a display. Tests push SDL events or raise a signal, call PollEvents, and
 * read the outcome from the returned app events, Input and DeviceInfo. The fixture sets the driver
 * variable before Init and drains the start-up focus event. A poll begins a new input frame, so
 * pressed-this-frame flags last for one call. Where the driver offers no OpenGL, the fixture skips
 * its tests.
 */
#include "engine/app/SdlWindowBackend.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <string>
#include <vector>

#include "ScopedEnv.h"
#include "engine/app/DeviceInfo.h"
#include "engine/app/GraphicsMemoryProbe.h"
#include "engine/app/Input.h"

namespace qv {
namespace {

using Kind = AppEventKind;

// Keeps only the kinds, in order, so that a whole poll can be compared with one expected list.
std::vector<Kind> Kinds(const std::vector<AppEvent>& events) {
    std::vector<Kind> kinds;
    for (const AppEvent& e : events) {
        kinds.push_back(e.kind);
    }
    return kinds;
}

// Whether SDL's offscreen driver can give any GL context at all here; only then is a failing
// backend our fault rather than the machine's.
std::string RawOffscreenGlProblem() {
    // SDL counts initialisations of a subsystem, so the quit at the end balances this call. On
    // failure there is nothing to undo and the function returns early.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return std::string("SDL offscreen video: ") + SDL_GetError();
    }
    std::string problem;
    SDL_Window* w = SDL_CreateWindow("probe", 0, 0, 64, 64, SDL_WINDOW_OPENGL);
    if (w == nullptr) {
        // The message is copied into the string at once, because later SDL calls can overwrite
        // SDL's error text.
        problem = std::string("offscreen GL window: ") + SDL_GetError();
    } else if (SDL_GLContext c = SDL_GL_CreateContext(w); c == nullptr) {
        problem = std::string("offscreen GL context: ") + SDL_GetError();
    } else {
        // The context goes before the window it was created for.
        SDL_GL_DeleteContext(c);
    }
    // The window exists both when the context worked and when it failed, so it is destroyed on
    // either path.
    if (w != nullptr) {
        SDL_DestroyWindow(w);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // An empty string means a GL context could be created.
    return problem;
}

class SdlWindowBackendTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // SDL reads this variable when video starts, so it has to be set before Init.
        env.Set("SDL_VIDEODRIVER", "offscreen");
        Input::Reset();
        DeviceInfo::ClearOverrides();
        if (!backend.Init(AppConfig{})) {
            // The probe runs only after a failed Init. It separates a machine without offscreen
            // GL, which skips the test, from a backend that fails where plain SDL succeeds, which
            // fails it.
            const std::string problem = RawOffscreenGlProblem();
            if (!problem.empty()) {
                GTEST_SKIP() << "this machine has no OpenGL under SDL's offscreen driver (" << problem << ")";
            }
            FAIL() << "the backend did not open although SDL's offscreen driver gives GL contexts";
        }
        backend.PollEvents(events);
        ASSERT_EQ(Kinds(events), std::vector<Kind>{Kind::FocusGained});
    }
    void TearDown() override {
        backend.Shutdown();
        Input::Reset();
    }

    // Fills the button part of the event, so it fits press and release events only. `which` is the
    // mouse id; SDL_TOUCH_MOUSEID there marks a click that SDL made from a touch.
    static SDL_Event Mouse(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.which = which;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    static SDL_Event Key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat;
        return e;
    }
    // SDL gives finger positions as fractions of the window, so 0.5 and 0.5 on a 540x960 window
    // must arrive as pixel 270, 480.
    static SDL_Event Finger(Uint32 type, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    // Carries the id of the backend's own window, so it needs an open backend and cannot be static
    // like the other builders.
    SDL_Event Window(Uint8 event) const {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        e.window.windowID = SDL_GetWindowID(backend.Window());
        return e;
    }
    static SDL_Event Quit() {
        SDL_Event e{};
        e.type = SDL_QUIT;
        return e;
    }

    // Declared before the backend and so destroyed after it: the driver variable stays set for the
    // backend's whole life.
    test::ScopedEnv env;
    SdlWindowBackend backend;
    std::vector<AppEvent> events;
};

TEST_F(SdlWindowBackendTest, OpensAPortraitCoreContextWindowAndPresents) {
    EXPECT_FALSE(backend.IsHeadless());
    EXPECT_EQ(backend.WindowSize(), glm::ivec2(540, 960));
    EXPECT_EQ(DeviceInfo::ScreenSize(), glm::ivec2(540, 960));
    EXPECT_GT(DeviceInfo::Dpi(), 0.0f);
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(backend.Window(), &w, &h);
    EXPECT_LT(w, h) << "the window must be portrait";
    EXPECT_STREQ(SDL_GetWindowTitle(backend.Window()), "QUORVEX");
    EXPECT_TRUE(SDL_GetWindowFlags(backend.Window()) & SDL_WINDOW_RESIZABLE);

    // The GL queries below need a current context, so the test stops here if no frame can be
    // started.
    ASSERT_TRUE(backend.BeginRender());
    GLint major = 0;
    GLint minor = 0;
    GLint profile = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
    // Joins the version into one number: 3.3 gives 33 and 4.6 gives 46, so any later version
    // passes too.
    EXPECT_GE(major * 10 + minor, 33);
    EXPECT_TRUE(profile & GL_CONTEXT_CORE_PROFILE_BIT);

    // The frame was cleared to the backdrop over the whole drawable.
    for (const glm::ivec2 at : {glm::ivec2(0, 0), glm::ivec2(270, 480), glm::ivec2(539, 959)}) {
        // GL counts pixels from the bottom left, so the three points are one corner, the middle
        // and the opposite corner of 540x960. A clear that covered only part of the frame would
        // miss at least one of them.
        unsigned char rgba[4] = {0, 0, 0, 0};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(at.x, at.y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        // The backdrop is stored as fractions while the pixels are bytes, so a difference of one
        // step is allowed for rounding.
        EXPECT_NEAR(rgba[0], SdlWindowBackend::kBackdropRed * 255.0f, 1.0f);
        EXPECT_NEAR(rgba[1], SdlWindowBackend::kBackdropGreen * 255.0f, 1.0f);
        EXPECT_NEAR(rgba[2], SdlWindowBackend::kBackdropBlue * 255.0f, 1.0f);
    }
    backend.Present();
    // GL keeps an error until it is read, so this also catches one raised by the calls before
    // Present.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(SdlWindowBackendTest, TranslatesSdlEventsIntoInputAndAppEvents) {
    struct Case {
        std::string name;
        std::vector<SDL_Event> sdl;
        bool down;
        bool held;
        bool back;
        // Left empty where a row makes no claim about the pointer, and the loop then skips the
        // position check.
        std::optional<glm::vec2> position;
        std::vector<Kind> app;
    };
    // The last two rows depend on their order: the first leaves the window unfocused, so the focus
    // gain in the second is a change worth reporting.
    const std::vector<Case> cases = {
        {"left click",
         {Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 200)},
         true,
         true,
         false,
         glm::vec2(100, 200),
         {}},
        {"right click is not a tap",
         {Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 5, 5)},
         false,
         false,
         false,
         {},
         {}},
        {"mouse synthesized from a touch is skipped",
         {Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 5, SDL_TOUCH_MOUSEID)},
         false,
         false,
         false,
         {},
         {}},
        {"touch at the centre",
         {Finger(SDL_FINGERDOWN, 0.5f, 0.5f)},
         true,
         true,
         false,
         glm::vec2(270, 480),
         {}},
        {"Space taps", {Key(SDL_KEYDOWN, SDLK_SPACE)}, true, true, false, {}, {}},
        {"a repeated Space does not", {Key(SDL_KEYDOWN, SDLK_SPACE, 1)}, false, false, false, {}, {}},
        {"Escape is the back key", {Key(SDL_KEYDOWN, SDLK_ESCAPE)}, false, false, true, {}, {}},
        {"so is the phone's back key", {Key(SDL_KEYDOWN, SDLK_AC_BACK)}, false, false, true, {}, {}},
        {"window close is one quit",
         {Window(SDL_WINDOWEVENT_CLOSE), Quit(), Quit()},
         false,
         false,
         false,
         {},
         {Kind::QuitRequested}},
        {"focus lost releases the held pointer",
         {Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1), Window(SDL_WINDOWEVENT_FOCUS_LOST),
          Window(SDL_WINDOWEVENT_FOCUS_LOST)},
         true,
         false,
         false,
         {},
         {Kind::FocusLost}},
        {"focus back", {Window(SDL_WINDOWEVENT_FOCUS_GAINED)}, false, false, false, {}, {Kind::FocusGained}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows such as "left click" never release, so the held pointer is dropped here. The
        // backend itself is not reopened, and its focus state carries over.
        Input::Reset();
        // Copied because SDL_PushEvent takes a non-const pointer and the table is const. SDL
        // copies the event into its queue, so the local may go.
        for (SDL_Event e : c.sdl) {
            // One means queued; zero means an event filter dropped it, and a negative result is an
            // error.
            ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        }
        backend.PollEvents(events);
        // In the focus-lost row, press and release share one poll, so down is true while held is
        // already false.
        EXPECT_EQ(Input::GetPointerDown(), c.down);
        EXPECT_EQ(Input::GetPointer(), c.held);
        EXPECT_EQ(Input::GetBackKeyDown(), c.back);
        if (c.position) {
            EXPECT_EQ(Input::GetPointerPosition(), *c.position);
        }
        EXPECT_EQ(Kinds(events), c.app);
        backend.PollEvents(events);  // pressed-this-frame: gone in the next frame
        EXPECT_FALSE(Input::GetPointerDown());
        EXPECT_FALSE(Input::GetBackKeyDown());
    }
}

TEST_F(SdlWindowBackendTest, ASignalAndAWindowCloseInOneFrameAreOneQuit) {
    // The handler has run by the time raise returns, so the request is already waiting when the
    // poll starts.
    std::raise(SIGINT);
    SDL_Event quit = Quit();
    SDL_PushEvent(&quit);
    backend.PollEvents(events);
    EXPECT_EQ(Kinds(events), std::vector<Kind>{Kind::QuitRequested});
    backend.PollEvents(events);
    EXPECT_TRUE(events.empty());
}

TEST_F(SdlWindowBackendTest, ResizingReportsTheNewDrawableSize) {
    SDL_SetWindowSize(backend.Window(), 600, 1000);
    backend.PollEvents(events);
    // An assert on exactly one event: it rules out a doubled resize and keeps events[0] below in
    // range.
    ASSERT_EQ(Kinds(events), std::vector<Kind>{Kind::Resized});
    EXPECT_EQ(events[0].size, glm::ivec2(600, 1000));
    EXPECT_EQ(backend.WindowSize(), glm::ivec2(600, 1000));
    EXPECT_EQ(DeviceInfo::ScreenSize(), glm::ivec2(600, 1000));
}

TEST_F(SdlWindowBackendTest, ARawListenerCanKeepInputFromTheGameButNotQuit) {
    int seen = 0;
    // A result of true claims the event and keeps it from Input. This listener claims the mouse
    // press and lets the quit through.
    backend.SetRawEventListener([&](const SDL_Event& e) {
        ++seen;
        return e.type == SDL_MOUSEBUTTONDOWN;
    });
    SDL_Event click = Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 3, 4);
    SDL_Event quit = Quit();
    SDL_PushEvent(&click);
    SDL_PushEvent(&quit);
    backend.PollEvents(events);
    // SetUp has drained the queue, so the count covers just the two pushed events; the listener is
    // shown both, whether it claims them or not.
    EXPECT_EQ(seen, 2);
    EXPECT_FALSE(Input::GetPointerDown());
    EXPECT_EQ(Kinds(events), std::vector<Kind>{Kind::QuitRequested});
}

TEST_F(SdlWindowBackendTest, SoftwareGlGivesTheSharedMemoryReading) {
    // Without a current context glGetString returns null, and a std::string must not be built from
    // that.
    ASSERT_TRUE(backend.BeginRender());
    const std::string renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!GraphicsMemoryProbe::IsSoftwareRenderer(renderer)) {
        GTEST_SKIP() << "a hardware renderer (" << renderer << ") answers with its own memory";
    }
    const GraphicsMemoryProbe::Reading reading = GraphicsMemoryProbe::ReadCurrentContext();
    // Zero megabytes stands for no answer, which is what makes DeviceInfo use its estimate below.
    EXPECT_EQ(reading.megabytes, 0);
    // Asking a driver about memory it cannot report must not leave a GL error behind for later
    // checks to trip over.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(DeviceInfo::GraphicsMemorySource(), "shared memory");
    // Half the system memory up to the cap: 3000 MB gives 1500, and 16000 MB gives 2048.
    EXPECT_EQ(DeviceInfo::GraphicsMemoryMB(), std::min(DeviceInfo::SystemMemoryMB() / 2, 2048));
}

}  // namespace
}  // namespace qv
