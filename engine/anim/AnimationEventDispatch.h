#pragma once
#include "engine/anim/AnimationEvent.h"

namespace qv {

class GameObject;

/// Sends one animation event to the receivers on an object. Internal to the animation module
/// (Animator and Animation share it).
class AnimationEventDispatch {
  public:
    /// Calls OnAnimationEvent on every IAnimationEventReceiver component of `object` that is
    /// active, enabled and not being destroyed, in component order (components added by a
    /// handler wait for the next event). True when at least one of them knew the name.
    static bool Send(GameObject& object, const AnimationEvent& event);
};

}  // namespace qv
