#pragma once
#include <glm/vec3.hpp>

#include "engine/assets/FieldTable.h"
#include "game/racer/LinePlatform.h"

namespace quorvex {

/// A ladder: a bar line the racer hangs below and rides along, from `startPosition` toward
/// `finishPosition`, without gravity. Sits on the ladder's trigger volume (layer 3) so that the
/// racer's trigger handler finds it and calls LadderControl::StartLadder on every physics step the
/// volumes overlap; the controller decides whether the racer is placed right to catch it.
/// A LadderExit volume at the far end lets the racer go. Piece: assets/Prefabs/Pieces/Ladder.json
/// (docs/racer-obstacles.md).
class LadderPlatform : public LinePlatform {
    QV_COMPONENT(LadderPlatform)
  public:
    /// Factor on the racer's speed while on the ladder (must be > 0; a ladder with another value
    /// never attaches anyone, with one warning).
    float ladderMultiplier = 1.0f;

    /// "startPosition", "finishPosition", "ladderMultiplier" and the base fields.
    static void DescribeFields(qv::FieldTableBuilder<LadderPlatform>& b);

    /// The point of the ladder line nearest to `target` (measured in the x–y plane, see
    /// ObstacleLine::ClosestPoint). Returns `target` itself, so that nothing attaches, when an end is
    /// missing or both ends coincide (logged once per ladder).
    glm::vec3 GetClosestPoint(const glm::vec3& target) const;
    /// Unit direction from start to finish: the racer's move direction on the ladder. (1, 0, 0)
    /// when the line is broken.
    glm::vec3 GetLadderDirection() const;
    /// True when both ends exist and are apart; otherwise logs once and false.
    bool HasLine() const;
    /// True when the ladder can carry a racer: HasLine and a `ladderMultiplier` above 0 (leaving
    /// divides the factor out again). Logs each fault once per ladder.
    bool IsUsable() const;
};

}  // namespace quorvex
