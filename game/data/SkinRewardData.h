#pragma once
#include <optional>
#include <string>

#include "engine/assets/FieldTable.h"

namespace quorvex {

/// One character offered in the chest room, in row order of the table "SkinRewardData". Loaded
/// records are shared and read-only.
class SkinRewardData {
  public:
    std::optional<std::string> ID;        ///< key
    std::optional<std::string> RewardID;  ///< ID of the character offered
    int ShowIndex = 0;                    ///< which opened chest (from 1, at most 9 reachable) holds it

    /// Registers the columns with the field table.
    static void DescribeFields(qv::FieldTableBuilder<SkinRewardData>& b);
};

}  // namespace quorvex
