#pragma once
#include "engine/anim/AnimationEvent.h"

namespace qv {

/// Implemented by a component that wants the animation events of the Animator or Animation on its
/// own object (the game's "call a method by name" from a clip). Inherit it next to qv::Component:
///   class PlayerBase : public qv::Component, public qv::IAnimationEventReceiver { ... };
/// Only components on the same object as the animator are asked, and only while they are active,
/// enabled and not being destroyed.
class IAnimationEventReceiver {
  public:
    virtual ~IAnimationEventReceiver() = default;

    /// Called when playback crosses an event of the current clip, inside the animator's
    /// LateUpdate (docs/animation.md). Return true when `event.function` is a name this receiver
    /// knows (even if it chose to do nothing); when no receiver on the object returns true, the
    /// animator logs one warning for that name and goes on. The handler may set parameters, call
    /// Play or destroy objects; it must not rely on further events of the same frame after it
    /// changes the state (the rest of that frame's events of the old state are dropped).
    virtual bool OnAnimationEvent(const AnimationEvent& event) = 0;
};

}  // namespace qv
