#pragma once
#include <cstdint>

#include "engine/assets/FieldTable.h"

namespace quorvex {

/// Outcome of a finished race for the season's progress.
enum class GameFinishState : std::int32_t {
    Failed = 0,
    LevelCompleted = 1,
    SeasonCompleted = 2,
};

/// Enum table for designer-set fields (found by the field table through ADL).
const qv::EnumInfo& DescribeEnum(GameFinishState*);

}  // namespace quorvex
