#pragma once
#include <cstdint>
#include <string>

#include "engine/assets/FieldTable.h"

namespace quorvex {

/// The device's quality grade, weakest first; compare grades with < and >.
enum class Quality : std::int32_t {
    Worst = 0,
    Low = 100,
    Medium = 200,
    High = 300,
};

/// The member name of `quality` ("Worst", "Low", "Medium", "High"); its number for any other value.
std::string QualityName(Quality quality);

/// Enum table for designer-set fields (found by the field table through ADL).
const qv::EnumInfo& DescribeEnum(Quality*);

}  // namespace quorvex
