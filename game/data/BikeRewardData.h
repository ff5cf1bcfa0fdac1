#pragma once
#include <optional>
#include <string>

#include "engine/assets/FieldTable.h"

namespace quorvex {

/// One reward of the level-reward bar: row order of the table "BikeRewardData" is the order in
/// which the bar leads to the bikes. Loaded records are shared and read-only.
class BikeRewardData {
  public:
    std::optional<std::string> ID;        ///< key
    std::optional<std::string> RewardID;  ///< ID of the bike given

    /// Registers the columns with the field table.
    static void DescribeFields(qv::FieldTableBuilder<BikeRewardData>& b);
};

}  // namespace quorvex
