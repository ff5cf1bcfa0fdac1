/*
 * Keeps all clock values in one static State, which the World's frame loop writes through S() and
 * the getters read. Durations are narrowed to float, while the running totals stay double so that
 * small steps still count in a long run.
 */
#include "engine/core/Time.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace qv {

Time::State& Time::S() {
    static State state;
    return state;
}

float Time::DeltaTime() {
    return float(S().inFixedStep ? S().fixedDeltaTime : S().deltaTime);
}
float Time::UnscaledDeltaTime() {
    return float(S().unscaledDeltaTime);
}
float Time::FixedDeltaTime() {
    return float(S().fixedDeltaTime);
}
void Time::SetFixedDeltaTime(float seconds) {
    // The negated comparison also refuses NaN, which fails every comparison; a refused value
    // leaves the old step length in force.
    if (!(seconds > 0) || !std::isfinite(seconds)) {
        Log::Warning("Time: refused fixed delta time " + std::to_string(seconds));
        return;
    }
    S().fixedDeltaTime = seconds;
}
float Time::TimeScale() {
    return float(S().timeScale);
}
void Time::SetTimeScale(float scale) {
    if (!(scale >= 0) || !std::isfinite(scale)) {
        Log::Warning("Time: refused time scale " + std::to_string(scale));
        return;
    }
    S().timeScale = scale;
}
double Time::GameTime() {
    return S().gameTime;
}
double Time::FixedTime() {
    return S().fixedTime;
}
double Time::UnscaledTime() {
    return S().unscaledTime;
}
double Time::RealtimeSinceStartup() {
    return S().realTime;
}
std::int64_t Time::FrameCount() {
    return S().frameCount;
}
std::int64_t Time::FixedStepCount() {
    return S().fixedStepCount;
}
bool Time::InFixedStep() {
    return S().inFixedStep;
}
void Time::Reset() {
    // The State outlives any World, so without this a new one would inherit the old totals.
    S() = State{};
}

}  // namespace qv
