/*
 * Advances a clock by the owner's frame time, in either direction, reporting each step and then
 * the end. A start call arms it, and TimerUpdate disarms it once the length or zero is reached.
 */
#include "game/shared/Timer.h"

namespace quorvex {

void Timer::SetTimerStart(float length, bool increase) {
    timeLength = length;
    isTimeIncrease = increase;
    isTimerStart = true;
    curTime = increase ? 0.0f : length;
}

void Timer::SetTimerStartWithCountinueTime(float length, bool increase) {
    timeLength = length;
    isTimeIncrease = increase;
    isTimerStart = true;
}

void Timer::stopTimer() {
    isTimerStart = false;
}

void Timer::TimerUpdate(float deltaTime) {
    if (!isTimerStart)
        return;
    if (isTimeIncrease) {
        curTime += deltaTime;
        // Landing exactly on timeLength ends the run, so a length of 0 ends on the first step.
        if (curTime < timeLength) {
            if (OnTimeChange)
                OnTimeChange(curTime);
            return;
        }
        stopTimer();
        if (OnTimeChange)
            OnTimeChange(timeLength);
        if (OnTimeUp)
            OnTimeUp();
        return;
    }
    curTime -= deltaTime;
    if (curTime > 0.0f) {
        if (OnTimeChange)
            OnTimeChange(curTime);
        return;
    }
    if (OnTimeChange)
        OnTimeChange(0.0f);
    if (OnTimeUp)
        OnTimeUp();
    stopTimer();
}

}  // namespace quorvex
