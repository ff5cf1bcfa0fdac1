#pragma once
#include "engine/core/Component.h"

namespace quorvex {

/// Marker on the trigger volume (layer 3) where a ladder ends: a racer that enters it while
/// OnLadder lets go (the trigger handler calls LadderControl::ExitLadder). No fields.
class LadderExit : public qv::Component {
    QV_COMPONENT(LadderExit)
};

}  // namespace quorvex
