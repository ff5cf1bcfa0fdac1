/*
 * Checks how Input turns presses into per-frame answers and how screen pixels map to the canvas.
 * Injected input waits for the next BeginFrame, while the Record calls made by a backend act on
 * the frame already running. Most press rules sit in one table of scripts, played by a loop that
 * injects, begins the frame, records and then compares four flags. Input and DeviceInfo are
 * static, so the fixture resets both and fixes the screen at 540x960.
 */
#include "engine/app/Input.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/app/DeviceInfo.h"

namespace qv {
namespace {

using Source = Input::Source;

class InputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Input::Reset();
        DeviceInfo::ClearOverrides();
        // A dpi of zero overrides the size alone.
        DeviceInfo::SetScreenOverride({540, 960}, 0.0f);
    }
    void TearDown() override {
        Input::Reset();
        DeviceInfo::ClearOverrides();
    }
};

// What one frame sees: injections happen before its BeginFrame, backend records after it.
struct Frame {
    std::function<void()> before;
    std::function<void()> during;
    // The expected flags are read after `during` has run. Down and up can both be true in one
    // frame, and `held` is the state left at its end.
    bool down;
    bool up;
    bool held;
    bool back;
};

struct Script {
    std::string name;
    std::vector<Frame> frames;
};

TEST_F(InputTest, PressesAreSeenByExactlyOneFrame) {
    const glm::vec2 p{10, 20};
    const auto none = [] {};
    // Fills the slots where nothing happens; an empty std::function would throw when the loop
    // calls it.
    const std::vector<Script> scripts = {
        {"injected tap: press, then release, then quiet",
         {{[] { Input::InjectPointerDown(); }, none, true, false, true, false},
          {none, none, false, true, false, false},
          {none, none, false, false, false, false}}},
        {"injected back key",
         {{[] { Input::InjectBackKey(); }, none, false, false, false, true},
          {none, none, false, false, false, false}}},
        {"two taps in consecutive frames: the second press lands with the first release",
         {{[] { Input::InjectPointerDown(); }, none, true, false, true, false},
          {[] { Input::InjectPointerDown(); }, none, true, true, true, false},
          {none, none, false, true, false, false}}},
        {"mouse press and release in one frame",
         {{none,
           [&] {
               // Press and release both fall inside one frame, so down and up are both set
               // although the pointer is not held at the end. The next frame must be quiet, which
               // shows that neither flag is delayed.
               Input::RecordPointerPress(Source::Mouse, p);
               Input::RecordPointerRelease(Source::Mouse, p);
           },
           true, true, false, false},
          {none, none, false, false, false, false}}},
        {"Space while the mouse is held is another press, its release is no pointer-up",
         {{none, [&] { Input::RecordPointerPress(Source::Mouse, p); }, true, false, true, false},
          {none,
           [&] {
               // The mouse is still down from the frame before. Space therefore counts as a new
               // press, but its release leaves the mouse holding the pointer, so up waits for the
               // mouse release in frame three.
               Input::RecordPointerPress(Source::Key, p);
               Input::RecordPointerRelease(Source::Key, p);
           },
           true, false, true, false},
          {none, [&] { Input::RecordPointerRelease(Source::Mouse, p); }, false, true, false, false}}},
        {"two fingers: up only when the last one lifts",
         {{none,
           [&] {
               // Touches are counted: two presses make two, the first release leaves one and the
               // pointer stays held, and the second release leaves none and gives the up.
               Input::RecordPointerPress(Source::Touch, p);
               Input::RecordPointerPress(Source::Touch, p);
           },
           true, false, true, false},
          {none, [&] { Input::RecordPointerRelease(Source::Touch, p); }, false, false, true, false},
          {none, [&] { Input::RecordPointerRelease(Source::Touch, p); }, false, true, false, false}}},
        {"a stray finger release (pressed before focus) is ignored",
         {{none, [&] { Input::RecordPointerRelease(Source::Touch, p); }, false, false, false, false},
          {none, [&] { Input::RecordPointerPress(Source::Touch, p); }, true, false, true, false}}},
        {"losing focus lets go of everything held",
         {{none, [&] { Input::RecordPointerPress(Source::Mouse, p); }, true, false, true, false},
          {none, [] { Input::ReleaseAll(); }, false, true, false, false},
          {none, [] { Input::ReleaseAll(); }, false, false, false, false}}},
        {"held injected press lasts until its release",
         {{[&] { Input::InjectPointerHold(p); }, none, true, false, true, false},
          {none, none, false, false, true, false},
          {[&] { Input::InjectPointerRelease(p); }, none, false, true, false, false}}},
    };
    for (const Script& script : scripts) {
        SCOPED_TRACE(script.name);
        // Some scripts end with the pointer down, such as the stray finger one, and that press
        // would otherwise carry into the next script.
        Input::Reset();
        for (size_t i = 0; i < script.frames.size(); ++i) {
            SCOPED_TRACE("frame " + std::to_string(i + 1));
            const Frame& f = script.frames[i];
            // The order of these three calls is what separates the two kinds of input: `before` is
            // picked up by BeginFrame, and `during` changes the frame it has just begun.
            f.before();
            Input::BeginFrame();
            f.during();
            EXPECT_EQ(Input::GetPointerDown(), f.down);
            EXPECT_EQ(Input::GetPointerUp(), f.up);
            EXPECT_EQ(Input::GetPointer(), f.held);
            EXPECT_EQ(Input::GetBackKeyDown(), f.back);
        }
    }
}

TEST_F(InputTest, InjectionWaitsForTheNextFrame) {
    Input::BeginFrame();
    Input::InjectPointerDown();
    Input::InjectBackKey();
    // Injected mid-frame (e.g. by a scripted player's Update): this frame must not change.
    EXPECT_FALSE(Input::GetPointerDown());
    EXPECT_FALSE(Input::GetBackKeyDown());
    // The two injections from the frame before were held back, not lost, and take effect here.
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_TRUE(Input::GetBackKeyDown());
}

TEST_F(InputTest, TapPositionsMoveThePointer) {
    Input::InjectPointerMove({5, 6});
    Input::BeginFrame();
    EXPECT_EQ(Input::GetPointerPosition(), glm::vec2(5, 6));
    Input::InjectPointerDown();  // no position: stays where it was
    Input::BeginFrame();
    EXPECT_EQ(Input::GetPointerPosition(), glm::vec2(5, 6));
    Input::InjectPointerDown({270, 480});
    Input::BeginFrame();
    // By this second frame the tap has been released, and the pointer must still rest where it
    // landed.
    Input::BeginFrame();
    EXPECT_EQ(Input::GetPointerPosition(), glm::vec2(270, 480));
}

TEST_F(InputTest, CanvasKeepsHeight1280AndScalesUniformly) {
    struct Case {
        glm::ivec2 screen;
        glm::vec2 pixels;
        glm::vec2 canvas;
        float canvasWidth;
    };
    // The scale is 1280 divided by the screen height and applies to both axes. For 1080x2340 the
    // width is 1080 * 1280 / 2340 = 590.77 and x 540 lands at 295.38; for 1536x2048 the scale is
    // 0.625, so the width is 960.
    const std::vector<Case> cases = {
        {{540, 960}, {270, 480}, {360, 640}, 720},
        {{1080, 1920}, {1080, 1920}, {720, 1280}, 720},
        {{1080, 2340}, {540, 2340}, {295.3846f, 1280}, 590.7692f},  // tall phone: narrower canvas
        {{1536, 2048}, {0, 1024}, {0, 640}, 960},                   // tablet: wider canvas
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y));
        // The screen has to change before the pointer is read, so that a row's pixels are
        // converted with that row's own height.
        DeviceInfo::SetScreenOverride(c.screen, 0.0f);
        // A recorded move acts at once, so no BeginFrame is needed before reading it.
        Input::RecordPointerMove(c.pixels);
        const glm::vec2 got = Input::GetPointerCanvasPosition();
        // The margin covers the expected values, which are rounded to four decimals.
        EXPECT_NEAR(got.x, c.canvas.x, 1e-3);
        EXPECT_NEAR(got.y, c.canvas.y, 1e-3);
        EXPECT_NEAR(Input::CanvasSize().x, c.canvasWidth, 1e-3);
        EXPECT_FLOAT_EQ(Input::CanvasSize().y, 1280.0f);
    }
}

}  // namespace
}  // namespace qv
