#pragma once
#include <glm/vec3.hpp>

#include "engine/assets/FieldTable.h"
#include "game/racer/LinePlatform.h"

namespace quorvex {

/// A zipline: a line from `startPosition` to `finishPosition` that a racer falling onto it rides
/// to the end (ZiplineControl). Sits on the zipline's trigger volume (layer 3); the trigger
/// handler calls ZiplineControl::StartZipline on every physics step the racer's volume is inside.
/// Piece: assets/Prefabs/Pieces/Zipline.json (docs/racer-obstacles.md).
class Zipline : public LinePlatform {
    QV_COMPONENT(Zipline)
  public:
    /// Factor on the racer's speed on the line (must be > 0; a zipline with another value never
    /// takes anyone, with one warning).
    float speedMultiplier = 1.5f;

    /// "startPosition", "finishPosition", "speedMultiplier" and the base fields.
    static void DescribeFields(qv::FieldTableBuilder<Zipline>& b);

    /// The point of the line nearest to `target` (x–y plane, see ObstacleLine::ClosestPoint);
    /// `target` itself when the line is broken.
    glm::vec3 GetClosestPoint(const glm::vec3& target) const;
    /// Unit direction from start to finish with its z component then set to 0; (1, 0, 0) when the
    /// line is broken.
    glm::vec3 GetZiplineDirection() const;
    /// World position of `finishPosition` (this object's position when it is missing).
    glm::vec3 GetFinishPosition() const;
    /// True when both ends exist and are apart and `speedMultiplier` is above 0; otherwise logs
    /// each fault once per zipline and false.
    bool IsUsable() const;
};

}  // namespace quorvex
