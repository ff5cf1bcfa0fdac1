#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/FieldTable.h"

namespace quorvex {

/// A victory trick: one row of the table "TricksData". Loaded records are shared and read-only
/// except for the parse cache, which the getters fill on first use (main thread only).
class TricksData {
  public:
    std::optional<std::string> ID;           ///< key; "1" is owned from the first start
    std::optional<std::string> Anima_Name;   ///< base name of the trick's animation
    int DanceType = 0;                       ///< victory dance selector (mirrored by the sign)
    std::optional<std::string> m_Icon;       ///< sprite of the owned trick's icon
    std::optional<std::string> m_Icon_lock;  ///< sprite of the icon while locked
    std::optional<std::string> ShowXoffset;  ///< "left#right" camera side offsets, hundredths of a unit
    mutable std::vector<int> Xoffset;        ///< cache: parsed ShowXoffset
    int ShowTime = 0;                        ///< show duration in hundredths of a second
    int random_sort = 0;                     ///< shop unlock order, as for characters

    /// Camera side offset of the victory show in world units: the second element of ShowXoffset
    /// when `isright`, else the first, divided by 100. Parsed once. A missing or bad element
    /// counts as 0 and is reported once per record.
    float GetXoffset(bool isright) const;
    /// ShowTime / 100: the show's duration in seconds.
    float GetShowTime() const;

    /// Registers the columns with the field table (the cache is not a column).
    static void DescribeFields(qv::FieldTableBuilder<TricksData>& b);

  private:
    mutable bool xoffsetParsed = false;
};

}  // namespace quorvex
