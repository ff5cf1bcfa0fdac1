#pragma once
#include <glm/vec3.hpp>

#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"

namespace quorvex {

/// A brake volume: a racer whose trigger volume enters it gets GetBreakForce() added to its velocity
/// at once (a velocity change, mass ignored). The racer's forward drive then pulls it back toward
/// its speed as usual.
///
/// Template piece: assets/Prefabs/Pieces/BrakeVolume.json (docs/racer-triggers.md).
class BreakForce : public qv::Component {
    QV_COMPONENT(BreakForce)
  public:
    /// Strength, units per second.
    float breakPower = 0.0f;
    /// Direction (its length scales the change too); against the riding direction to brake.
    glm::vec3 breakDirection{-1.0f, 0.0f, 0.0f};

    /// Designer fields ("breakPower", "breakDirection").
    static void DescribeFields(qv::FieldTableBuilder<BreakForce>& b);

    /// The velocity change: `breakDirection` × `breakPower`.
    glm::vec3 GetBreakForce() const { return breakDirection * breakPower; }
};

}  // namespace quorvex
