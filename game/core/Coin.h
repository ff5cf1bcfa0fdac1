#pragma once
#include "engine/core/Component.h"

namespace quorvex {

/// A coin on the track of a bonus race (root component of "Prefabs/Items/Coin", next to a trigger
/// collider on layer 3). It only spins; the racers' trigger handler finds it by its type name and
/// hands it to the coin manager (ICoinCollector), which owns the pool it lives in.
///
/// What spins is the coin's child named "Model" when it has one, else the coin itself. Turning the
/// object that carries the trigger collider makes the physics re-place that collider every frame
/// (about 5 µs each: a bonus ride of 200 coins spent ~1 ms a frame on it), and a sphere turned about
/// its axis covers nothing new.
class Coin : public qv::Component {
    QV_COMPONENT(Coin)
  public:
    /// Degrees per second of game time about the coin's own up axis.
    static constexpr float SpinSpeed = 80.0f;

    /// Every time the coin is shown it starts from its upright pose: local rotation (0, 0, 0) of
    /// what spins.
    void OnEnable() override;
    /// Turns SpinSpeed × frame time about the local up axis (stands still while the game is stopped).
    void Update() override;
    /// The transform that spins: the "Model" child, else the coin's own.
    qv::Transform& SpinTransform();
};

}  // namespace quorvex
