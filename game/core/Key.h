#pragma once
#include "engine/core/Component.h"

namespace quorvex {

/// The level's key: the component on the key object that floats over the track during the last
/// lap (and on the key widget of the HUD's fly effect).
///
/// What exists here is the part the racers need: the type that a racer's trigger handler looks for
/// on the object it touches, to hand the key to PlayerController::EatKey. The key's own behaviour —
/// the `callbackfun` completion callback and ShowFly, the fly-to-HUD effect — is completed together
/// with the level's key handling (Level::ShowKey / EatKey) by the race flow. Until then the key object
/// carries no fields, and a key the racers touch goes no further than the race manager.
///
/// The key object needs a trigger collider on the track-object trigger layer (3) for a racer to touch
/// it; the level's key point piece is assets/Prefabs/Pieces/KeyPoint.json.
class Key : public qv::Component {
    QV_COMPONENT(Key)
  public:
    Key() = default;
};

}  // namespace quorvex
