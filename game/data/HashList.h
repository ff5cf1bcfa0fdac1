#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvex {

/// Parses the "#"-separated list cells of the data tables ("1#2#3", "bg1#bg2"). A list that is
/// out of format never stops the game: the bad elements take a fallback and one warning names
/// the record and the field, so a designer can find the cell.
class HashList {
  public:
    /// Splits `text` at "#" and converts every element as a decimal integer (surrounding white
    /// space allowed). An unset text gives an empty list without a log line. An element that is
    /// empty or not an integer becomes `fallback` and writes one warning for the whole list,
    /// naming `what` (e.g. "TricksData ID 3 field ShowXoffset").
    static std::vector<int> ParseInts(const std::optional<std::string>& text, int fallback,
                                      std::string_view what);

    /// Splits `text` at "#" into texts, unchanged. An unset text gives an empty list. Empty
    /// elements are kept but reported with one warning naming `what`.
    static std::vector<std::string> ParseTexts(const std::optional<std::string>& text, std::string_view what);

    /// "<type> ID <id> field <field>": the `what` of the functions above.
    static std::string Describe(std::string_view typeName, const std::optional<std::string>& id,
                                std::string_view field);
};

}  // namespace quorvex
