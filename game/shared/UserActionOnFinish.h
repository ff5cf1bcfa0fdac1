#pragma once
#include <cstdint>

#include "engine/assets/FieldTable.h"

namespace quorvex {

/// What the player chose on the result screen.
enum class UserActionOnFinish : std::int32_t {
    Nothing = 0,
    TryAgain = 1,
    Exit = 2,
    NextLevel = 3,
    CompleteSeason = 4,
};

/// Enum table for designer-set fields (found by the field table through ADL).
const qv::EnumInfo& DescribeEnum(UserActionOnFinish*);

}  // namespace quorvex
