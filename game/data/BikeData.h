#pragma once
#include <optional>
#include <string>

#include "engine/assets/FieldTable.h"

namespace quorvex {

/// A bike: one row of the table "BikeData". Loaded records are shared and read-only.
class BikeData {
  public:
    std::optional<std::string> ID;           ///< key; "1" is owned from the first start, "9" is the gift bike
    std::optional<std::string> m_Name;       ///< the item's name (not shown by the game)
    std::optional<std::string> m_Model;      ///< model template name below "Prefabs/Bikes/"
    std::optional<std::string> m_Icon;       ///< sprite of the owned bike's icon
    std::optional<std::string> m_Icon_lock;  ///< sprite of the icon while locked
    int random_sort = 0;                     ///< shop unlock order, as for characters
    int m_Quality = 0;                       ///< opponent tier: 1 and 2 share a list, 3 and 4 one each

    /// Registers the columns with the field table.
    static void DescribeFields(qv::FieldTableBuilder<BikeData>& b);
};

}  // namespace quorvex
