/*
 * Drives a HeadlessBackend with injected events, injected input and process signals, then checks
 * what PollEvents delivers and what it changes in Input and DeviceInfo. SetUp drains the focus
 * gain that follows Init, so a test starts focused and with nothing pending. PollEvents also
 * begins the input frame, so the number of polls matters as much as their order. The signal tests
 * rely on Init installing the quit handlers and on Shutdown restoring the earlier ones.
 */
#include "engine/app/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "engine/app/DeviceInfo.h"
#include "engine/app/Input.h"
#include "engine/app/QuitSignal.h"
#include "engine/core/LogCapture.h"

namespace qv {
namespace {

using Kind = AppEventKind;

// Reduces events to their kinds so that whole lists can be compared in order; the size of a resize
// is lost here and is checked separately.
std::vector<Kind> Kinds(const std::vector<AppEvent>& events) {
    std::vector<Kind> kinds;
    for (const AppEvent& e : events) {
        kinds.push_back(e.kind);
    }
    return kinds;
}

class HeadlessBackendTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Input::Reset();
        // A screen override left by another test would hide the size this backend reports.
        DeviceInfo::ClearOverrides();
        ASSERT_TRUE(backend.Init(AppConfig{}));
        backend.PollEvents(events);  // the start-up focus gain
        ASSERT_EQ(Kinds(events), std::vector<Kind>{Kind::FocusGained});
    }
    void TearDown() override {
        backend.Shutdown();
        Input::Reset();
    }

    HeadlessBackend backend;
    std::vector<AppEvent> events;
};

TEST_F(HeadlessBackendTest, DeliversInjectedEventsOnceInOrderAndOnlyChanges) {
    struct Case {
        std::string name;
        std::vector<AppEvent> injected;
        std::vector<Kind> delivered;
    };
    // The rows share one backend, so focus carries over from row to row. "Two losses" leaves it
    // unfocused, which is why the gain in the row after it is delivered; moving rows changes what
    // is expected.
    const std::vector<Case> cases = {
        {"nothing injected", {}, {}},
        {"focus already gained is no news", {{Kind::FocusGained, {}}}, {}},
        {"lose and regain",
         {{Kind::FocusLost, {}}, {Kind::FocusGained, {}}},
         {Kind::FocusLost, Kind::FocusGained}},
        {"two losses read as one", {{Kind::FocusLost, {}}, {Kind::FocusLost, {}}}, {Kind::FocusLost}},
        {"regain after the loss above", {{Kind::FocusGained, {}}}, {Kind::FocusGained}},
        {"several quits read as one",
         {{Kind::QuitRequested, {}}, {Kind::QuitRequested, {}}},
         {Kind::QuitRequested}},
        {"resize then quit keep their order",
         {{Kind::Resized, {720, 1280}}, {Kind::QuitRequested, {}}},
         {Kind::Resized, Kind::QuitRequested}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const AppEvent& e : c.injected) {
            backend.InjectEvent(e);
        }
        // The same vector is reused, so a poll has to replace its contents: the second poll must
        // leave it empty.
        backend.PollEvents(events);
        EXPECT_EQ(Kinds(events), c.delivered);
        backend.PollEvents(events);
        EXPECT_TRUE(events.empty()) << "an event was delivered twice";
    }
}

TEST_F(HeadlessBackendTest, ResizeChangesTheScreenAndBadSizesAreDropped) {
    EXPECT_EQ(backend.WindowSize(), glm::ivec2(540, 960));
    backend.InjectEvent({Kind::Resized, {720, 1280}});
    backend.PollEvents(events);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].size, glm::ivec2(720, 1280));
    EXPECT_EQ(backend.WindowSize(), glm::ivec2(720, 1280));
    EXPECT_EQ(DeviceInfo::ScreenSize(), glm::ivec2(720, 1280));

    // Capture starts after the valid resize, so the warning found below belongs to the bad one.
    LogCapture log;
    // One zero dimension is enough to drop the event: nothing is delivered and the size stays
    // 720x1280.
    backend.InjectEvent({Kind::Resized, {0, 1280}});
    backend.PollEvents(events);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(backend.WindowSize(), glm::ivec2(720, 1280));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "resize"));
}

TEST_F(HeadlessBackendTest, PollStartsTheFrameInputAndHasNothingToRender) {
    EXPECT_TRUE(backend.IsHeadless());
    EXPECT_FALSE(backend.BeginRender());
    // One injected press covers two polls: down in the first and up in the second, with no release
    // injected.
    Input::InjectPointerDown();
    backend.PollEvents(events);
    EXPECT_TRUE(Input::GetPointerDown());
    backend.PollEvents(events);
    EXPECT_FALSE(Input::GetPointerDown());
    EXPECT_TRUE(Input::GetPointerUp());
}

TEST_F(HeadlessBackendTest, LosingFocusReleasesAHeldPointer) {
    // A hold does not end by itself as an injected tap does, so the release seen below must come
    // from losing focus.
    Input::InjectPointerHold({1, 2});
    backend.PollEvents(events);
    ASSERT_TRUE(Input::GetPointer());
    backend.InjectEvent({Kind::FocusLost, {}});
    backend.PollEvents(events);
    EXPECT_FALSE(Input::GetPointer());
    EXPECT_TRUE(Input::GetPointerUp());
}

TEST_F(HeadlessBackendTest, SignalsBecomeOneQuitEvent) {
    struct Case {
        int signal;
        bool alsoQuitFromElsewhere;
    };
    for (const Case c : std::vector<Case>{{SIGINT, false}, {SIGTERM, false}, {SIGTERM, true}}) {
        SCOPED_TRACE(std::to_string(c.signal) + (c.alsoQuitFromElsewhere ? " with another quit" : ""));
        // A fresh Init for each: a second signal after the first would end the process by design.
        backend.Shutdown();
        // Init queues a new focus gain, so the expected list below starts with FocusGained.
        ASSERT_TRUE(backend.Init(AppConfig{}));
        // This must be an assert: without the handler, the default action of either signal would
        // end the whole test process at the raise below.
        ASSERT_TRUE(QuitSignal::IsInstalled());
        std::raise(c.signal);
        if (c.alsoQuitFromElsewhere) {
            backend.InjectEvent({Kind::QuitRequested, {}});
        }
        backend.PollEvents(events);
        // A signal and an injected quit in the same poll merge into a single QuitRequested.
        EXPECT_EQ(Kinds(events), (std::vector<Kind>{Kind::FocusGained, Kind::QuitRequested}));
        backend.PollEvents(events);
        EXPECT_TRUE(events.empty());
    }
}

TEST_F(HeadlessBackendTest, ShutdownPutsTheOldSignalHandlersBack) {
    backend.Shutdown();
    struct sigaction current {};
    // A null new action only reads the current handler. The default is expected because it was in
    // place before Init.
    sigaction(SIGTERM, nullptr, &current);
    EXPECT_EQ(current.sa_handler, SIG_DFL);
    EXPECT_FALSE(QuitSignal::IsInstalled());
    backend.PollEvents(events);  // a shut-down backend delivers nothing
    EXPECT_TRUE(events.empty());
}

}  // namespace
}  // namespace qv
