#pragma once
#include <glm/vec3.hpp>

#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"

namespace quorvex {

/// The finish line of a level: a marker on the line's trigger volume. A racer whose trigger volume
/// enters it while moving along `finishDirection` completes a lap (TriggerManager decides; moving
/// the other way counts nothing, so riding back over the line never gives a lap).
///
/// Template piece: assets/Prefabs/Pieces/FinishLine.json (docs/racer-triggers.md).
class LevelFinish : public qv::Component {
    QV_COMPONENT(LevelFinish)
  public:
    /// Forward direction of the line, set in the level template. Only its sense matters (the
    /// racer's normalized move direction is tested against it by sign), so it need not be unit.
    glm::vec3 finishDirection{1.0f, 0.0f, 0.0f};

    /// Designer fields ("finishDirection").
    static void DescribeFields(qv::FieldTableBuilder<LevelFinish>& b);

    /// `finishDirection`, the direction in which crossing the line counts.
    glm::vec3 GetFinishDirection() const { return finishDirection; }
};

}  // namespace quorvex
