#pragma once
#include <functional>
#include <optional>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/shared/Delegates.h"

namespace quorvex {

/// The level's key: the component on the key object that floats over the track during the last
/// lap ("Prefabs/Items/Key", next to a trigger collider on layer 3) and on the key widget of the
/// HUD's fly effect. A racer's trigger handler looks for this type on the object it touches and
/// hands it to PlayerController::EatKey, which passes it on to the level (Level::EatKey) during the
/// racer's last lap.
///
/// The key's motions are its own routines (its "tweens"), in scaled game time: the bob of the track
/// key (StartBob) and the fly of the HUD widget (ShowFly). Deactivating the key's object stops them,
/// as does StopTweens. The level's key point piece is assets/Prefabs/Pieces/KeyPoint.json.
class Key : public qv::Component {
    QV_COMPONENT(Key)
  public:
    /// Height of the track key's bob above its key point.
    static constexpr float BobHeight = 0.5f;
    /// Seconds for one way of the bob (up, or back down).
    static constexpr float BobTime = 0.5f;
    /// The fly effect: first rise, then a second rise of RiseHeight in RiseTime, then the flight to
    /// the slot in FlyTime. Heights in the widget's local units.
    static constexpr float FirstRise = 60.0f;
    static constexpr float RiseHeight = 40.0f;
    static constexpr float RiseTime = 0.5f;
    static constexpr float FlyTime = 1.0f;
    static constexpr float StartScale = 0.01f;
    static constexpr float EndScale = 0.1f;

    Key() = default;

    /// Called when the fly effect ends (set by ShowFly).
    Void_None_Delegate callbackfun;

    /// The fly-to-HUD effect on the key widget (all in the widget's local space): stops its
    /// tweens, remembers `callback`; moves it FirstRise up at scale StartScale; in RiseTime with an
    /// out-cubic curve raises it RiseHeight more while scaling to 1; then in FlyTime moves it to the
    /// HUD's next key slot (IUIGame::GetTargetKey, taken now, in the widget parent's space with z = 0;
    /// without a slot it stays where it is) while scaling to EndScale; then calls `callback` (if
    /// any) and deactivates the widget. Needs the widget active (UIFXManager activates it).
    void ShowFly(Void_None_Delegate callback);
    /// Where a flight heads: a point in the widget parent's space, or nothing (the key then stays
    /// where it rose to).
    using FlyTarget = std::function<std::optional<glm::vec3>()>;
    /// The same flight for a widget on a screen: `target` is asked when the flight leg begins,
    /// after the rise (a HUD slot's place is known only once its panel, opened together with the
    /// flight, has been laid out); `up` is the way the rise goes in the parent's space — (0, −1, 0)
    /// on a y-down screen.
    void ShowFly(Void_None_Delegate callback, FlyTarget target, glm::vec3 up);

    /// The track key's hover: stops its tweens, puts it at local position (0, 0, 0), then moves it
    /// BobHeight up in BobTime (in-out-sine) and back, for ever. Needs the key active.
    void StartBob();
    /// Stops the running bob or fly where it is (the fly's callback is not called).
    void StopTweens();
    /// True while a bob or fly runs.
    bool IsTweening() const { return tween != 0; }

  private:
    qv::Routine Bob();
    qv::Routine Fly(FlyTarget target, glm::vec3 up);
    qv::RoutineId tween = 0;
};

}  // namespace quorvex
