#include "game/racer/RacerClock.h"

#include "engine/core/Time.h"

namespace quorvex {

double RacerClock::Now() {
    // During a fixed step the step counter has already moved on, but the bodies still stand where
    // the previous step left them (and the trigger callbacks of the step count with them).
    std::int64_t steps = qv::Time::FixedStepCount() - (qv::Time::InFixedStep() ? 1 : 0);
    if (steps < 0)
        steps = 0;
    return double(steps) * double(qv::Time::FixedDeltaTime());
}

}  // namespace quorvex
