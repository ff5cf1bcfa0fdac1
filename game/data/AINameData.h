#pragma once
#include <optional>
#include <string>

#include "engine/assets/FieldTable.h"

namespace quorvex {

/// One opponent display name: a row of the table "AINameData". Loaded records are shared and
/// read-only.
class AINameData {
  public:
    std::optional<std::string> ID;    ///< key
    std::optional<std::string> Name;  ///< the name shown for an opponent

    /// Registers the columns with the field table.
    static void DescribeFields(qv::FieldTableBuilder<AINameData>& b);
};

}  // namespace quorvex
