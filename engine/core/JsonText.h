#pragma once
#include <string>
#include <string_view>

namespace qv {

/// Pieces of JSON text for tools that print one JSON object a line and build it by hand (they are
/// hot: a ride or an autoplay run writes thousands of lines, and a JSON library would allocate a
/// tree for each).
class JsonText {
  public:
    JsonText() = delete;
    /// Appends `s` to `out` as a JSON string: quoted, with `"` and `\` escaped and control bytes
    /// as \u00XX. Other bytes pass unchanged (UTF-8 stays UTF-8; the caller answers for validity).
    static void AppendString(std::string& out, std::string_view s);
};

}  // namespace qv
