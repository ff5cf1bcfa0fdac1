#pragma once
#include <functional>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace qv {

class GameObject;
class World;

/// The code tween library: makes tweens and runs them once per frame (a TweenDriver object is
/// put in the active world the first time one is made; it runs in the Update step). Everything
/// starts playing at once; use the returned tween to set its ease, delay, loops, time and
/// callbacks within the same frame.
///
/// Transform tweens read their start value when they begin (after their delay), are tied to
/// the object (destroyed with it, Kill(object) finds them) and write local values unless `world`
/// says so. Units are the Transform's: on a UI object, reference units with y down.
/// Main thread only.
class Tweens {
  public:
    /// A float from `from` to `to`, passed to `setter` every frame.
    static TweenPtr Value(float from, float to, float duration, std::function<void(float)> setter);
    /// A vector from `from` to `to`.
    static TweenPtr Value(glm::vec3 from, glm::vec3 to, float duration,
                          std::function<void(glm::vec3)> setter);
    /// Moves `object` to `to` (local position; world position with `world`).
    static TweenPtr Move(GameObject& object, glm::vec3 to, float duration, bool world = false);
    /// Turns `object` to the Euler angles `to` (degrees, local; the angles are blended, so a
    /// target of 360 turns it once round).
    static TweenPtr Rotate(GameObject& object, glm::vec3 to, float duration);
    /// Scales `object` to `to` (local scale).
    static TweenPtr Scale(GameObject& object, glm::vec3 to, float duration);
    /// Moves `object` to `to` in `jumps` hops of `power` height along +y of its parent's space
    /// (on a UI object +y is down the screen: give a negative power to hop upwards).
    static TweenPtr Jump(GameObject& object, glm::vec3 to, float power, int jumps, float duration,
                         bool world = false);
    /// Shakes `object`'s local position around where it is by up to `strength` per axis,
    /// `vibrato` changes of direction per second, fading out; it ends where it began.
    static TweenPtr Shake(GameObject& object, glm::vec3 strength, float duration, float vibrato = 20.0f);
    /// An empty sequence to fill (see Sequence).
    static std::shared_ptr<qv::Sequence> Sequence();
    /// Calls `fn` after `seconds` (a tween with nothing to drive).
    static TweenPtr DelayedCall(float seconds, std::function<void()> fn);

    /// Kills every running tween tied to `object` (with `complete`, they first jump to their end).
    /// Returns how many.
    static int Kill(GameObject* object, bool complete = false);
    /// Kills every running tween.
    static void KillAll();
    /// True while a tween tied to `object` runs.
    static bool IsTweening(const GameObject* object);
    /// Number of tweens in the frame's list.
    static int ActiveCount();

    /// Runs every tween on: scaled ones by `scaledDelta`, real-time ones by `realDelta` seconds.
    /// The driver calls it once a frame; tests may call it themselves.
    static void Update(float scaledDelta, float realDelta);
    /// Adds a tween to the frame's list (the factories do it; a tween made by hand needs it).
    static TweenPtr Start(TweenPtr tween);
    /// Takes a tween out of the frame's list without killing it (sequences adopt their parts).
    static void Detach(const TweenPtr& tween);

  private:
    static void EnsureDriver();
};

}  // namespace qv
