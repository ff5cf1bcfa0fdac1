// Frame timing of the delayed and per-frame callbacks: which frame a callback first runs in,
// what it is given, and when the completion runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/shared/BasicCoroutineHandler.h"

namespace {

// Steps a world by hand in frames of fixed length and records, through captured locals, when each
// kind of wait calls back. The fixture puts one handler component into a fresh world; a test
// starts its waits, may check that nothing ran yet, and then runs frames and compares counts,
// values or a phase trace. Timing is therefore a matter of frame numbers, not of the wall clock.
// The callbacks capture test locals by reference, so those locals have to outlive the frames that
// may still call them.
constexpr double kFrame = 1.0 / 60;

// Writes the frame phases into a shared trace so that callbacks can be placed among them.
class PhaseProbe : public qv::Component {
    QV_COMPONENT(PhaseProbe)
  public:
    // Borrowed from the test and used unchecked by the phase methods, so it has to be set before
    // the first frame runs.
    std::vector<std::string>* trace = nullptr;
    void FixedUpdate() override { trace->push_back("FixedUpdate"); }
    void Update() override { trace->push_back("Update"); }
    void LateUpdate() override { trace->push_back("LateUpdate"); }
};

class BasicCoroutineHandlerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        qv::GameObject* o = world.CreateObject("BasicCoroutineHandler");
        handler = o->AddComponent<quorvex::BasicCoroutineHandler>();
    }
    qv::World world;
    // Points into the world's objects; once its object has been destroyed and flushed, as in the
    // last test, it must not be used.
    quorvex::BasicCoroutineHandler* handler = nullptr;
};

TEST_F(BasicCoroutineHandlerTest, UpdateForSecondsReportsClampedElapsedTimeEndingExactlyOnSec) {
    struct Case {
        float sec;
        std::vector<float> expected;  // one value per frame, from the frame after the start
    };
    const float d = float(kFrame);
    // With d near 0.0167, a length of 0.04 gives 0.0167, 0.0333 and then 0.04, because the third
    // frame's 0.05 is cut to the length. Zero still produces one call, and 2 * d lands on a frame
    // boundary without an extra one.
    const Case cases[] = {
        {0.0f, {0.0f}},
        {0.04f, {d, d + d, 0.04f}},
        {2 * d, {d, 2 * d}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sec);
        std::vector<float> got;
        int completed = 0;
        // Holds the number of steps seen when the completion ran; a step after that would make the
        // final count larger.
        std::size_t callsAtCompletion = 0;
        handler->UpdateForSeconds(
            c.sec, [&](float v) { got.push_back(v); },
            [&] {
                ++completed;
                callsAtCompletion = got.size();
            });
        EXPECT_TRUE(got.empty()) << "never called in the starting frame";
        // Ten frames are more than the longest row needs, so calls made after the end would show
        // up in the count.
        for (int i = 0; i < 10; ++i)
            world.RunFrame(kFrame);
        // Stops the test on a mismatch, since the indexing and got.back() below rely on equal,
        // non-zero sizes.
        ASSERT_EQ(got.size(), c.expected.size());
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_FLOAT_EQ(got[i], c.expected[i]) << "call " << i;
        // Compared without tolerance: the last value has to be the requested length itself, not a
        // sum of frame times.
        EXPECT_EQ(got.back(), c.sec);
        EXPECT_EQ(completed, 1);
        EXPECT_EQ(callsAtCompletion, got.size()) << "completion follows the last step in the same frame";
    }
}

TEST_F(BasicCoroutineHandlerTest, UpdateWhileStopsOnFalseAndSeesScaledTime) {
    std::vector<float> elapsed;
    bool done = false;
    handler->UpdateWhile(
        [&](float e) {
            elapsed.push_back(e);
            // True for the first two calls and false for the third, so the value that ends the
            // loop is recorded as well.
            return elapsed.size() < 3;
        },
        [&] { done = true; });
    world.RunFrame(kFrame);
    qv::Time::SetTimeScale(0);
    world.RunFrame(kFrame);  // still stepped, but no game time passes
    EXPECT_FALSE(done);
    // The scale is static state, so it is restored before the ASSERT below could leave the test
    // early.
    qv::Time::SetTimeScale(1);
    world.RunFrame(kFrame);
    // A fourth frame after the condition turned false; the size check below shows that it adds no
    // call.
    world.RunFrame(kFrame);
    ASSERT_EQ(elapsed.size(), 3u);
    EXPECT_FLOAT_EQ(elapsed[0], float(kFrame));
    EXPECT_FLOAT_EQ(elapsed[1], float(kFrame));
    EXPECT_FLOAT_EQ(elapsed[2], 2 * float(kFrame));
    EXPECT_TRUE(done);
}

TEST_F(BasicCoroutineHandlerTest, WaitUntilCompletesOnTheFirstFrameTheConditionIsFalse) {
    struct Case {
        int framesTrue;  // the condition returns true this many times, then false
        int completionFrame;
    };
    for (const Case c : {Case{0, 1}, Case{1, 2}, Case{3, 4}}) {
        SCOPED_TRACE(c.framesTrue);
        int checks = 0;
        int completedIn = 0;
        int frame = 0;
        // With framesTrue 1, frame 1 tests 0 < 1 and goes on, frame 2 tests 1 < 1 and completes,
        // which gives completionFrame 2 and two checks.
        handler->WaitUntil([&] { return checks++ < c.framesTrue; }, [&] { completedIn = frame; });
        EXPECT_EQ(checks, 0) << "the condition is not checked in the starting frame";
        // Reuses the outer variable instead of declaring its own, because the completion lambda
        // reads that one to learn the current frame.
        for (frame = 1; frame <= 6; ++frame)
            world.RunFrame(kFrame);
        EXPECT_EQ(completedIn, c.completionFrame);
        EXPECT_EQ(checks, c.framesTrue + 1) << "checked once a frame, and not after completion";
    }
}

TEST_F(BasicCoroutineHandlerTest, WaitsRunInTheirFramePhases) {
    std::vector<std::string> trace;
    qv::GameObject* probeObject = world.CreateObject("Probe");
    probeObject->AddComponent<PhaseProbe>()->trace = &trace;

    // The waits start in a different order from the one expected in the trace, so the phase
    // decides the position, not the order of registration.
    handler->WaitForEndOfFrame([&] { trace.push_back("EndOfFrame"); });
    handler->WaitForFixedUpdate([&] { trace.push_back("FixedStep"); });
    handler->WaitForSeconds(0.06f, [&] { trace.push_back("Seconds"); });
    // 1/60 s frames against 0.02 s physics steps: frame 1 has no step, frames 2 to 4 have one
    // each; game time passes 0.06 s in frame 4.
    world.RunFrame(kFrame);
    EXPECT_EQ(trace, (std::vector<std::string>{"Update", "LateUpdate", "EndOfFrame"}));
    trace.clear();
    world.RunFrame(kFrame);
    EXPECT_EQ(trace, (std::vector<std::string>{"FixedUpdate", "FixedStep", "Update", "LateUpdate"}));
    trace.clear();
    world.RunFrame(kFrame);
    world.RunFrame(kFrame);
    // Covers frames 3 and 4 together. The end-of-frame and fixed-step waits do not appear again,
    // as each fires once.
    EXPECT_EQ(trace, (std::vector<std::string>{"FixedUpdate", "Update", "LateUpdate", "FixedUpdate", "Update",
                                               "Seconds", "LateUpdate"}));
}

TEST_F(BasicCoroutineHandlerTest, DestroyingTheHandlerDropsPendingCallbacks) {
    int calls = 0;
    // Shorter than one frame, so it would fire in the first frame below if the handler still ran
    // it.
    handler->WaitForSeconds(0.01f, [&] { ++calls; });
    handler->UpdateForSeconds(
        1.0f, [&](float) { ++calls; }, [&] { ++calls; });
    handler->WaitUntil([] { return false; }, [&] { ++calls; });
    qv::GameObject::Destroy(&handler->GetGameObject());
    world.FlushDestroyed();  // what the end of the frame does
    world.RunFrame(kFrame);
    world.RunFrame(kFrame);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(quorvex::BasicCoroutineHandler::Instance(), nullptr);
}

}  // namespace
