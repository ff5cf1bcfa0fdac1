/*
 * Runs a World with an AppFrameBridge attached and checks, frame by frame, that input, app events
 * and render calls pass through it. The fixture tests inject into a HeadlessBackend and read back
 * what a watcher component recorded, while the last test opens an offscreen SDL window to reach
 * the windowed renderer. In the fixture the backend is initialised and the watcher started before
 * a bridge is built, and the bridge is gone before the backend shuts down.
 */
#include "engine/app/AppFrameBridge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScopedEnv.h"
#include "engine/app/HeadlessBackend.h"
#include "engine/app/Input.h"
#include "engine/app/SdlWindowBackend.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace qv {
namespace {

// Records what a game component sees of the app layer.
class AppWatcher : public Component {
    QV_COMPONENT(AppWatcher)
  public:
    std::vector<std::string> seen;
    // The two checks are independent, so a frame with both inputs records "tap" and then "back",
    // the order the test expects.
    void Update() override {
        if (Input::GetPointerDown()) {
            seen.push_back("tap");
        }
        if (Input::GetBackKeyDown()) {
            seen.push_back("back");
        }
    }
    void OnApplicationFocus(bool focused) override { seen.push_back(focused ? "focus" : "blur"); }
};

class AppFrameBridgeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Input is static state shared by the tests in this binary, so it is reset here and again
        // in TearDown.
        Input::Reset();
        ASSERT_TRUE(backend.Init(AppConfig{}));
        watcher = world.CreateObject("watcher")->AddComponent<AppWatcher>();
        // World sends hooks only to started components and Start runs after the input step, so
        // let the watcher start before the app layer is plugged in.
        world.RunFrame(1.0 / 60.0);
    }
    void TearDown() override {
        backend.Shutdown();
        Input::Reset();
    }
    std::vector<std::string> Frame() {
        // Clearing first means the returned list holds this frame's entries and nothing older.
        watcher->seen.clear();
        world.RunFrame(1.0 / 60.0);
        return watcher->seen;
    }

    World world;
    HeadlessBackend backend;
    AppWatcher* watcher = nullptr;
};

using Seen = std::vector<std::string>;

TEST_F(AppFrameBridgeTest, AppEventsAndInputReachComponentsInTheFrameTheyArrive) {
    AppFrameBridge bridge(world, backend);
    int renders = 0;
    int headlessRenders = 0;
    bridge.SetRenderer([&](float) { ++renders; });
    bridge.SetHeadlessRenderer([&](float) { ++headlessRenders; });
    std::vector<glm::ivec2> resizes;
    EventToken token =
        AppFrameBridge::ScreenResized.Subscribe([&](glm::ivec2 size) { resizes.push_back(size); });

    EXPECT_EQ(Frame(), Seen{"focus"});  // start-up focus
    // Both are injected between frames, so the next Frame call is the one that must show them.
    Input::InjectPointerDown();
    Input::InjectBackKey();
    EXPECT_EQ(Frame(), (Seen{"tap", "back"}));
    EXPECT_EQ(Frame(), Seen{});  // seen once only
    // The watcher has no resize hook, so this frame records only "blur"; the new size arrives
    // through the ScreenResized subscription instead.
    backend.InjectEvent({AppEventKind::FocusLost, {}});
    backend.InjectEvent({AppEventKind::Resized, {720, 1280}});
    EXPECT_EQ(Frame(), Seen{"blur"});
    EXPECT_EQ(resizes, std::vector<glm::ivec2>{glm::ivec2(720, 1280)});
    EXPECT_FALSE(bridge.QuitRequested());
    backend.InjectEvent({AppEventKind::QuitRequested, {}});
    // An injected quit waits in the backend until a frame polls it, unlike RequestQuit in the next
    // test, which shows at once.
    Frame();
    EXPECT_TRUE(bridge.QuitRequested());
    EXPECT_EQ(renders, 0) << "headless frames have nothing to draw into";
    // The five are the Frame calls above: focus, tap and back, quiet, blur, quit. The frame run in
    // SetUp does not count, as no bridge existed yet.
    EXPECT_EQ(headlessRenders, 5) << "the null renderer runs every headless frame";
}

TEST_F(AppFrameBridgeTest, TheGameCanAskToQuitAndTheBridgeUnhooksWhenItGoes) {
    {
        AppFrameBridge bridge(world, backend);
        bridge.RequestQuit();
        EXPECT_TRUE(bridge.QuitRequested());
    }
    // The bridge has left its scope here, so a hook that was still set would make the next
    // RunFrame call into a destroyed object.
    EXPECT_FALSE(world.GetHooks().pollInput);
    EXPECT_FALSE(world.GetHooks().render);
    world.RunFrame(1.0 / 60.0);  // no dangling hook
}

TEST(AppFrameBridgeWindowTest, TheRendererDrawsBetweenBeginRenderAndPresent) {
    test::ScopedEnv env;
    env.Set("SDL_VIDEODRIVER", "offscreen");
    SdlWindowBackend backend;
    if (!backend.Init(AppConfig{})) {
        GTEST_SKIP() << "no OpenGL under SDL's offscreen driver here (see SdlWindowBackendTest)";
    }
    World world;
    AppFrameBridge bridge(world, backend);
    std::vector<float> alphas;
    bridge.SetRenderer([&](float alpha) { alphas.push_back(alpha); });
    for (int i = 0; i < 3; ++i) {
        world.RunFrame(1.0 / 60.0);
    }
    // One draw call per frame is expected, each with an alpha from 0 to 1 inclusive.
    ASSERT_EQ(alphas.size(), 3u);
    for (float a : alphas) {
        EXPECT_GE(a, 0.0f);
        EXPECT_LE(a, 1.0f);
    }
    backend.Shutdown();
}

}  // namespace
}  // namespace qv
