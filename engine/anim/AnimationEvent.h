#pragma once
#include <string>

namespace qv {

/// One event placed on a clip: when playback reaches `time`, the animator (or the legacy
/// Animation) calls the handler named `function` on the components of its object that implement
/// IAnimationEventReceiver. Plain data, copied out of the controller or clip set.
struct AnimationEvent {
    /// Handler name, matched exactly by the receivers ("ResetJumped", "OnFinishPlay").
    std::string function;
    /// Where on the clip, normalized 0..1 (0 = start, 1 = end).
    float time = 0.0f;
    /// Optional arguments for the handler; whichever the handler expects (unset ones are 0 / empty).
    std::string stringParameter;
    float floatParameter = 0.0f;
    int intParameter = 0;
};

}  // namespace qv
