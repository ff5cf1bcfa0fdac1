#pragma once
#include <optional>
#include <string>

#include "engine/assets/FieldTable.h"

namespace quorvex {

/// One content of the race gift box, given in row order of the table "BoxRewardData". Loaded
/// records are shared and read-only.
class BoxRewardData {
  public:
    std::optional<std::string> ID;        ///< key
    int RewardType = 0;                   ///< 0 = a character, 1 = coins
    std::optional<std::string> RewardID;  ///< type 0: the character ID; type 1: the coins as decimal text

    /// Registers the columns with the field table.
    static void DescribeFields(qv::FieldTableBuilder<BoxRewardData>& b);
};

}  // namespace quorvex
