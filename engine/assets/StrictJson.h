#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace qv {

/// JSON parsing for files that authors write by hand and that feed physics: stricter than
/// nlohmann's defaults, and never throws. Refused: malformed JSON or ill-formed UTF-8, a key that
/// appears twice in one object (nlohmann would silently keep the last), nesting deeper than
/// kMaxDepth, numbers that overflow a double, and texts over the caller's size limit.
class StrictJson {
  public:
    /// Arrays and objects nested deeper than this are refused (keeps recursive readers safe).
    static constexpr int kMaxDepth = 200;

    /// Parses `text`. On failure returns nothing and, when `error` is given, stores one short
    /// sentence without a trailing period ("parse error at line 3, column 5: ...",
    /// "duplicate key \"name\" at children/name").
    static std::optional<nlohmann::json> Parse(std::string_view text, std::string* error = nullptr,
                                               std::size_t maxBytes = std::size_t(4) << 20);
};

}  // namespace qv
