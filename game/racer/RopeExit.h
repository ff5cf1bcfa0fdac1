#pragma once
#include "engine/core/Component.h"

namespace quorvex {

/// Marker on the trigger volume (layer 3) where a rope climb ends: a racer that enters it, or is
/// inside it, while OnRope lets go (the trigger handler calls RopeControl::ExitRope). No fields.
class RopeExit : public qv::Component {
    QV_COMPONENT(RopeExit)
};

}  // namespace quorvex
