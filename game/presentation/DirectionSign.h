#pragma once
#include "engine/core/Component.h"

namespace quorvex {

/// Turns a direction marker's sign to point the way the marker sends racers: the sign's mesh
/// points toward −x, and the sign turns round when the DirectionCheck on the parent object moves
/// racers toward +x. Draws nothing itself.
class DirectionSign : public qv::Component {
    QV_COMPONENT(DirectionSign)
  public:
    /// Reads the parent's DirectionCheck (after overrides are set) and turns the sign.
    void Start() override;
};

}  // namespace quorvex
