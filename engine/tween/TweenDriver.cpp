/*
 * Passes each frame's two time steps to the tween library and empties it on destruction.
 */
#include "engine/tween/TweenDriver.h"

#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"

namespace qv {

void TweenDriver::Update() {
    Tweens::Update(Time::DeltaTime(), Time::UnscaledDeltaTime());
}

void TweenDriver::OnDestroy() {
    Tweens::KillAll();
}

}  // namespace qv
