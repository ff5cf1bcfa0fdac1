// The clip clock: which events an advance reaches, in which order, and where the pose sits.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/anim/ClipPlayback.h"

namespace {

using qv::AnimationEvent;
using qv::ClipPlayback;
using qv::WrapMode;

// Names follow list position ("e0", "e1"), and the order is kept as given, so the indexes reported
// by an advance can be compared with the position in the case's list.
std::vector<AnimationEvent> EventsAt(std::vector<float> times) {
    std::vector<AnimationEvent> out;
    for (float t : times) {
        AnimationEvent e;
        e.function = "e" + std::to_string(out.size());
        e.time = t;
        out.push_back(e);
    }
    return out;
}

// One playback run. The entries of steps and expected pair up by position, and each inner list
// gives the indexes in firing order, so {1, 0} and {0, 1} are different results.
struct CrossCase {
    const char* name;
    WrapMode wrap;
    float start;  // normalized; clip length is 1 s
    std::vector<float> events;
    std::vector<double> steps;               // seconds per advance (sign = direction)
    std::vector<std::vector<int>> expected;  // event indexes fired by each advance
};

// An advance covers its path without the starting point but with the landing point, so a time
// landed on is not fired again by the next step; an event at 0 when starting from 0 is the
// exception. Across the wrap, 0.5 + 0.75 = 1.25 passes 0.75 and then lands on 0.25, giving {1, 0}.
// The next step ends at 1.75 and passes only 0.75, giving {1}.
TEST(ClipPlaybackTest, EventsFireOncePerCrossingInPlaybackOrder) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The finite times and steps are multiples of 1/8, which binary floating point holds exactly,
    // so landing on an event is not blurred by rounding.
    const std::vector<CrossCase> cases = {
        {"one-shot crossed inside a long frame",
         WrapMode::ClampForever,
         0,
         {0.75},
         {0.5, 0.5, 0.5},
         {{}, {0}, {}}},
        {"landing exactly on the time fires once", WrapMode::ClampForever, 0, {0.5}, {0.5, 0.25}, {{0}, {}}},
        {"the starting point does not fire",
         WrapMode::ClampForever,
         0.5f,
         {0.5, 0.75},
         {0.125, 0.25},
         {{}, {1}}},
        {"an event at 0 fires when starting from 0",
         WrapMode::ClampForever,
         0,
         {0.0, 0.5},
         {0.25, 0.5},
         {{0}, {1}}},
        {"loop at frame steps: once per cycle",
         WrapMode::Loop,
         0,
         {0.5},
         {0.25, 0.25, 0.25, 0.25, 0.25, 0.25, 0.25, 0.25},
         {{}, {0}, {}, {}, {}, {0}, {}, {}}},
        {"loop: one frame spanning three cycles fires once",
         WrapMode::Loop,
         0,
         {0.5},
         {3.0, 0.25},
         {{0}, {}}},
        {"loop: across the wrap, in the order reached",
         WrapMode::Loop,
         0.5f,
         {0.25, 0.75},
         {0.75, 0.5},
         {{1, 0}, {1}}},
        {"backward from the end: the end point does not fire",
         WrapMode::ClampForever,
         1.0f,
         {0.25, 0.5, 1.0},
         {-0.25, -0.375, -0.5},
         {{}, {1}, {0}}},
        {"once: the end event fires as the clip stops",
         WrapMode::Once,
         0,
         {1.0},
         {0.75, 0.5, 0.5},
         {{}, {0}, {}}},
        {"ping-pong passes inner points both ways",
         WrapMode::PingPong,
         0,
         {0.25},
         {0.5, 1.0, 0.5},
         {{0}, {}, {0}}},
        {"zero and non-finite steps do nothing", WrapMode::Loop, 0.25f, {0.25, 0.5}, {0.0, nan}, {{}, {}}},
    };
    for (const CrossCase& c : cases) {
        SCOPED_TRACE(c.name);
        ClipPlayback p;
        p.Start(1.0f, c.wrap, c.start);
        const auto events = EventsAt(c.events);
        // The loop indexes expected by step, so a mismatch has to end the test before it reads
        // past the end.
        ASSERT_EQ(c.steps.size(), c.expected.size());
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            // A fresh list per advance keeps earlier crossings out of the comparison.
            std::vector<int> crossed;
            p.Advance(c.steps[i], events, crossed);
            EXPECT_EQ(crossed, c.expected[i]) << "advance " << i;
        }
    }
}

TEST(ClipPlaybackTest, OnceStopsAndRewindsClampKeepsCounting) {
    ClipPlayback once;
    once.Start(2.0f, WrapMode::Once, 0.0f);
    std::vector<int> crossed;
    // 3 s runs past the 2 s clip. In this mode the clock stops and returns to 0, while the clamped
    // one below goes on to 3 / 2 = 1.5.
    once.Advance(3.0, {}, crossed);
    EXPECT_TRUE(once.Finished());
    EXPECT_FLOAT_EQ(once.NormalizedTime(), 0.0f);

    ClipPlayback hold;
    hold.Start(2.0f, WrapMode::ClampForever, 0.0f);
    hold.Advance(3.0, {}, crossed);
    EXPECT_FALSE(hold.Finished());
    EXPECT_FLOAT_EQ(hold.NormalizedTime(), 1.5f);  // exit times above 1 need the raw time
    EXPECT_FLOAT_EQ(hold.SampleTime(), 2.0f);      // the pose holds the last frame
}

TEST(ClipPlaybackTest, SampleTimeFollowsTheWrapMode) {
    struct Case {
        WrapMode wrap;
        float length, startNormalized;
        double advance;
        float expectedSample;
    };
    // The backward loop starts at 0.5 * 2 = 1 s and goes to -2 s, a whole cycle before the start,
    // so it samples 0. The ping-pong at 1.25 s has turned at 1 and come back to 2 - 1.25 = 0.75.
    const Case cases[] = {
        {WrapMode::Loop, 2.0f, 0.0f, 5.0, 1.0f},           // third cycle, half way
        {WrapMode::Loop, 2.0f, 0.5f, -3.0, 0.0f},          // backward across the start wraps to the end side
        {WrapMode::PingPong, 1.0f, 0.0f, 1.25, 0.75f},     // on the way back
        {WrapMode::ClampForever, 1.0f, 0.0f, -0.5, 0.0f},  // clamped at the start
    };
    for (const Case& c : cases) {
        ClipPlayback p;
        p.Start(c.length, c.wrap, c.startNormalized);
        std::vector<int> crossed;
        p.Advance(c.advance, {}, crossed);
        // The mode is cast to int so that the failure message can print it.
        EXPECT_NEAR(p.SampleTime(), c.expectedSample, 1e-5) << int(c.wrap) << " " << c.advance;
    }
}

TEST(ClipPlaybackTest, BadLengthBecomesOneSecond) {
    // Normalized time is time divided by length, which has no useful value for a zero, negative or
    // infinite length, so Start replaces these with 1.
    for (float bad : {0.0f, -2.0f, std::numeric_limits<float>::infinity()}) {
        ClipPlayback p;
        p.Start(bad, WrapMode::Loop, 0.0f);
        EXPECT_FLOAT_EQ(p.Length(), 1.0f) << bad;
    }
}

}  // namespace
