/*
 * Lets level templates set the direction in which a crossing counts.
 */
#include "game/racer/LevelFinish.h"

namespace quorvex {

void LevelFinish::DescribeFields(qv::FieldTableBuilder<LevelFinish>& b) {
    b.Name("LevelFinish").Field("finishDirection", &LevelFinish::finishDirection);
}

}  // namespace quorvex
