#pragma once
#include "game/shared/Delegates.h"

namespace quorvex {

/// A count-up or count-down clock that its owner advances once per frame (the coin counters use
/// it). Plain object: it does nothing unless TimerUpdate is called. Main thread only.
class Timer {
  public:
    /// Length of the run, seconds.
    float timeLength = 0.0f;
    /// Current value: counts up from 0 or down from timeLength. Keeps the overshoot of the last
    /// step (above timeLength or below 0) once the run has ended.
    float curTime = 0.0f;
    /// Counting direction: true = up.
    bool isTimeIncrease = false;
    /// True while running.
    bool isTimerStart = false;
    /// Called on every step with the new value; the last call gets exactly timeLength (up) or 0
    /// (down), never the overshoot.
    Void_Float_Delegate OnTimeChange;
    /// Called once when the run ends, after the last OnTimeChange.
    Void_None_Delegate OnTimeUp;

    /// The counting direction.
    bool IsTimeIncrease() const { return isTimeIncrease; }
    /// The current value (= curTime).
    float CurTime() const { return curTime; }
    /// Seconds left: timeLength - curTime when counting up, curTime when counting down.
    float RemainTime() const { return isTimeIncrease ? timeLength - curTime : curTime; }

    /// Starts a run of `timeLength` seconds in the given direction from its beginning (0 up,
    /// timeLength down).
    void SetTimerStart(float timeLength, bool isTimeIncrease);
    /// Starts a run like SetTimerStart but keeps the current value (resumes a paused run).
    void SetTimerStartWithCountinueTime(float timeLength, bool isTimeIncrease);
    /// Stops the timer; the value is kept.
    void stopTimer();
    /// Advances a running timer by `deltaTime` seconds and reports it; nothing when stopped.
    /// Counting up, the timer is already stopped when the final callbacks run (so OnTimeUp may
    /// start a new run). Counting down, it is stopped only after OnTimeUp returns, so a restart
    /// from inside a count-down's OnTimeUp does not stick.
    void TimerUpdate(float deltaTime);
};

}  // namespace quorvex
