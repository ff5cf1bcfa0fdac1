#pragma once
#include <cstdint>

#include "engine/assets/FieldTable.h"

namespace quorvex {

/// What a tutorial stop teaches; decides how the tutorial reacts on entering the stop and on the
/// tap it waits for (TutorialsManager), and which hint the overlay shows (UITutorial).
enum class TutorialType : std::int32_t {
    start = 0,
    jump = 1,
    climbingup = 2,
    doublejump = 3,
    Finish = 4,
};

/// Member names for templates ("jump") and log lines.
const qv::EnumInfo& DescribeEnum(TutorialType*);

}  // namespace quorvex
