#pragma once
#include "engine/core/Ref.h"

namespace quorvex {

class PlayerController;

/// One racer's standing in the live ranking: its remaining path to the finish and its laps, both
/// as of its last measurement. Plain value; the racer is held by a checked handle, so an entry
/// whose racer was destroyed reads as null instead of dangling.
class RankData {
  public:
    /// Takes `player` and its current lap count (0 for a null racer); `distance` starts at 0.
    explicit RankData(PlayerController* player);

    /// The racer (null once it is destroyed).
    qv::Ref<PlayerController> playerMotor;
    /// Length of the racer's path to the finish at its last measurement (world units); 0 until
    /// measured.
    float distance = 0.0f;
    /// Laps the racer had completed at its last measurement.
    int lapCount = 0;
};

}  // namespace quorvex
