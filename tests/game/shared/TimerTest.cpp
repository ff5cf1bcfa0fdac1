// The count-up / count-down clock: the values it reports, when the run ends, and the order of
// stopping and the end callbacks.
#include <gtest/gtest.h>

#include <vector>

#include "game/shared/Timer.h"

namespace {

// Feeds a timer chosen time steps and records what its callbacks report. Attach connects a record
// to a timer; a test then starts the timer, steps it, and compares the reported values, the number
// of ends and the running flag as seen from inside the end callback. The steps and lengths are
// exact binary fractions, so the float lists can be compared with ==. That flag exposes the one
// difference between the directions: counting up stops before the end callback, counting down
// stops after it.
struct Recorded {
    std::vector<float> changes;
    int timeUps = 0;
    bool runningInTimeUp = false;
};

// The stored callbacks refer to both arguments, so the record has to live as long as the timer is
// stepped.
void Attach(quorvex::Timer& timer, Recorded& run) {
    timer.OnTimeChange = [&run](float v) { run.changes.push_back(v); };
    timer.OnTimeUp = [&run, &timer] {
        ++run.timeUps;
        run.runningInTimeUp = timer.isTimerStart;
    };
}

TEST(TimerTest, StepsReportValuesAndEndExactlyOnTheBoundary) {
    struct Case {
        const char* name;
        bool up;
        float length;
        std::vector<float> steps;
        std::vector<float> expectedChanges;
        int expectedTimeUps;
        float expectedCurTime;  // keeps the overshoot
        bool runningInTimeUp;
    };
    // In the overshoot row, 0.75 + 0.75 is 1.5: the report is cut to 1.0, CurTime() keeps 1.5, and
    // the third step is ignored because the timer has stopped.
    const Case cases[] = {
        {"up, ends on exact length", true, 1.0f, {0.5f, 0.5f}, {0.5f, 1.0f}, 1, 1.0f, false},
        {"up, overshoot reports length", true, 1.0f, {0.75f, 0.75f, 0.75f}, {0.75f, 1.0f}, 1, 1.5f, false},
        {"down, below zero reports 0", false, 1.0f, {0.75f, 0.75f, 0.75f}, {0.25f, 0.0f}, 1, -0.5f, true},
        {"down, exactly zero ends", false, 1.0f, {0.5f, 0.5f}, {0.5f, 0.0f}, 1, 0.0f, true},
        {"down, still running", false, 2.0f, {0.5f}, {1.5f}, 0, 1.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        quorvex::Timer timer;
        Recorded run;
        Attach(timer, run);
        timer.SetTimerStart(c.length, c.up);
        for (float dt : c.steps)
            timer.TimerUpdate(dt);
        EXPECT_EQ(run.changes, c.expectedChanges);
        EXPECT_EQ(run.timeUps, c.expectedTimeUps);
        EXPECT_FLOAT_EQ(timer.CurTime(), c.expectedCurTime);
        EXPECT_EQ(timer.isTimerStart, c.expectedTimeUps == 0);
        // Without an end the callback never recorded the flag, so there is nothing to compare.
        if (c.expectedTimeUps > 0) {
            EXPECT_EQ(run.runningInTimeUp, c.runningInTimeUp);
        }
    }
}

TEST(TimerTest, RestartFromTimeUpSticksOnlyWhenCountingUp) {
    for (bool up : {true, false}) {
        SCOPED_TRACE(up ? "count-up" : "count-down");
        quorvex::Timer timer;
        // Counting up, the timer has already stopped, so this restart stays in force. Counting
        // down, the stop follows the callback and clears the running flag again, while the new
        // length of 1.0 remains in both cases.
        timer.OnTimeUp = [&timer, up] { timer.SetTimerStart(1.0f, up); };
        timer.SetTimerStart(0.5f, up);
        timer.TimerUpdate(1.0f);
        EXPECT_EQ(timer.isTimerStart, up);
        EXPECT_EQ(timer.timeLength, 1.0f);
    }
}

TEST(TimerTest, StoppedTimerIgnoresStepsAndContinueKeepsTheValue) {
    quorvex::Timer timer;
    Recorded run;
    Attach(timer, run);
    timer.SetTimerStart(2.0f, true);
    timer.TimerUpdate(0.5f);
    // Counting up, the rest is length minus elapsed: 2.0 - 0.5.
    EXPECT_FLOAT_EQ(timer.RemainTime(), 1.5f);
    timer.stopTimer();
    timer.TimerUpdate(0.5f);
    EXPECT_FLOAT_EQ(timer.CurTime(), 0.5f);

    timer.SetTimerStartWithCountinueTime(2.0f, false);  // now count the elapsed half second down
    // Counting down, the rest is the current value itself, here the 0.5 that was carried over,
    // whatever the length.
    EXPECT_FLOAT_EQ(timer.RemainTime(), 0.5f);
    timer.TimerUpdate(0.25f);
    // Neither the stop nor the new start reports a value; only the two effective steps do.
    EXPECT_EQ(run.changes, (std::vector<float>{0.5f, 0.25f}));

    // A plain start discards the old value: counting down begins at the length, counting up at
    // zero.
    timer.SetTimerStart(2.0f, false);
    EXPECT_FLOAT_EQ(timer.CurTime(), 2.0f);
    timer.SetTimerStart(2.0f, true);
    EXPECT_FLOAT_EQ(timer.CurTime(), 0.0f);
}

}  // namespace
