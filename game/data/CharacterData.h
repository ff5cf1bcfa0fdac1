#pragma once
#include <optional>
#include <string>

#include "engine/assets/FieldTable.h"

namespace quorvex {

/// A rider character: one row of the table "CharacterData". Loaded records are shared and
/// read-only; a text field without a cell is unset (no text), not the empty text.
class CharacterData {
  public:
    std::optional<std::string> ID;           ///< key; "1" is owned from the first start
    std::optional<std::string> m_Name;       ///< the item's name (not shown by the game)
    std::optional<std::string> m_Model;      ///< model template name below "Prefabs/Players/"
    int m_Aiuse = 0;                         ///< 0 = sold in the shop; other values = opponents only
    std::optional<std::string> m_Icon;       ///< sprite of the owned character's icon
    std::optional<std::string> m_Icon_lock;  ///< sprite of the icon while locked
    int random_sort = 0;                     ///< shop unlock order: smallest first, list order on ties
    int m_Quality = 0;                       ///< opponent tier 1..4; other values never go to opponents

    /// Registers the columns with the field table (the names are the table's column names).
    static void DescribeFields(qv::FieldTableBuilder<CharacterData>& b);
};

}  // namespace quorvex
