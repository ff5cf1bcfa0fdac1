/*
 * Two table-driven tests check how three environment variables steer the choice of backend. Each
 * row writes them through a ScopedEnv that lives for one loop pass, so the old values are back
 * before the next row starts. The first test looks at the detection result alone, while the second
 * creates a real backend and inspects its kind, its log lines and its shutdown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScopedEnv.h"
#include "engine/app/AppBackend.h"
#include "engine/app/DisplayDetection.h"
#include "engine/core/LogCapture.h"

namespace qv {
namespace {

struct Env {
    const char* videoDriver;
    const char* display;
    const char* wayland;
};

// A null field unsets the variable and an empty string sets it to empty, so a row controls all
// three and nothing from the machine's own session shows through.
void Apply(test::ScopedEnv& scoped, const Env& env) {
    scoped.Set("SDL_VIDEODRIVER", env.videoDriver);
    scoped.Set("DISPLAY", env.display);
    scoped.Set("WAYLAND_DISPLAY", env.wayland);
}

TEST(DisplayDetectionTest, PicksTheDriverFromTheEnvironment) {
    struct Case {
        Env env;
        bool useWindow;
        std::string driver;
        bool fromEnvironment;
    };
    // A named driver beats both displays, and X11 beats Wayland when nothing is named: ":0" with
    // "wayland-0" gives "x11" and false, but adding "wayland" as the driver gives "wayland" and
    // true.
    const std::vector<Case> cases = {
        {{nullptr, nullptr, nullptr}, false, "", false},
        {{"", "", ""}, false, "", false},  // set but empty counts as unset
        {{"offscreen", nullptr, nullptr}, true, "offscreen", true},
        {{"dummy", ":0", nullptr}, false, "", true},  // dummy has no GL, whatever else is set
        {{nullptr, ":0", nullptr}, true, "x11", false},
        {{nullptr, nullptr, "wayland-0"}, true, "wayland", false},
        {{nullptr, ":0", "wayland-0"}, true, "x11", false},
        {{"wayland", ":0", "wayland-0"}, true, "wayland", true},
    };
    for (const Case& c : cases) {
        test::ScopedEnv scoped;
        Apply(scoped, c.env);
        SCOPED_TRACE(std::string(c.env.videoDriver ? c.env.videoDriver : "-") + " " +
                     (c.env.display ? c.env.display : "-") + " " + (c.env.wayland ? c.env.wayland : "-"));
        const DisplayDetection d = DisplayDetection::FromEnvironment();
        EXPECT_EQ(d.useWindow, c.useWindow);
        EXPECT_EQ(d.videoDriver, c.driver);
        EXPECT_EQ(d.driverFromEnvironment, c.fromEnvironment);
        // A reason is expected in each row, also when a window will be used.
        EXPECT_FALSE(d.reason.empty());
    }
}

TEST(AppBackendFactoryTest, FallsBackToHeadlessWithOneLineAndNeverFails) {
    struct Case {
        std::string name;
        Env env;
        bool headlessConfig;
        bool expectHeadless;
        std::string logFragment;
        bool expectError;
    };
    const std::vector<Case> cases = {
        {"asked for", {"offscreen", nullptr, nullptr}, true, true, "asked for", false},
        {"no display at all", {nullptr, nullptr, nullptr}, false, true, "no display", false},
        {"dummy driver", {"dummy", nullptr, nullptr}, false, true, "dummy", false},
        // A stale DISPLAY (no X server behind it): SDL fails, the game still runs.
        {"unreachable X server", {nullptr, ":97531", nullptr}, false, true, "could not be opened", true},
        {"offscreen window", {"offscreen", nullptr, nullptr}, false, false, "Window 540x960", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScopedEnv scoped;
        Apply(scoped, c.env);
        // Capture has to begin before Create, because the lines checked below are logged while the
        // backend is being chosen.
        LogCapture log;
        AppConfig config;
        config.headless = c.headlessConfig;
        std::unique_ptr<AppBackend> backend = AppBackend::Create(config);
        // An assert, because the lines below dereference the pointer.
        ASSERT_NE(backend, nullptr);
        EXPECT_EQ(backend->IsHeadless(), c.expectHeadless);
        EXPECT_TRUE(log.Contains(c.logFragment)) << "missing log text: " << c.logFragment;
        // Headless by request, for lack of a display or with the dummy driver is a normal outcome
        // and logs no error; the display that cannot be opened does.
        EXPECT_EQ(log.Count(LogLevel::Error) > 0, c.expectError);
        // Counted rather than searched for, so a fallback that announces itself twice fails as
        // well as one that stays silent.
        int headlessLines = 0;
        for (const LogEntry& e : log.Entries()) {
            headlessLines += e.text.find("Running headless") != std::string::npos ? 1 : 0;
        }
        EXPECT_EQ(headlessLines, c.expectHeadless ? 1 : 0);
        backend->Shutdown();
    }
}

}  // namespace
}  // namespace qv
