#pragma once
#include <span>
#include <string_view>

namespace qv {

class GameObject;

/// One clip to pose, with its weight: the animator hands the visual side one sample for the
/// current state, plus one for the previous state while a cross-fade runs.
struct ClipSample {
    /// Clip name as the controller or clip set gives it (the key of the keyframed clip).
    std::string_view clip;
    /// Position in the clip, seconds, already wrapped by the clip's wrap mode (0..length).
    float time = 0.0f;
    /// Clip length, seconds (> 0).
    float length = 1.0f;
    /// Blend weight 0..1; the weights of one call add up to 1.
    float weight = 1.0f;
};

/// The hook for the visual half: turns clip samples into bone poses on the rig. The animation
/// logic (states, parameters, events) never needs one, so headless runs leave it unset.
/// Implemented by the renderer side and handed to Animator::SetClipSampler or
/// Animation::SetClipSampler.
class IClipSampler {
  public:
    virtual ~IClipSampler() = default;

    /// Called at the end of every advance of the animator that owns it (in its LateUpdate),
    /// after events and transitions, with 1 or 2 samples (none when nothing plays). `object` is
    /// the animator's object. The spans' texts are valid only during the call.
    virtual void Sample(GameObject& object, std::span<const ClipSample> samples) = 0;
};

}  // namespace qv
