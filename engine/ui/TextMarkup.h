#pragma once
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

namespace qv {

/// The colour mark-up of label texts and UTF-8 helpers.
///
/// Mark-up: `[RRGGBB]` (or `[RRGGBBAA]`, hex) draws what follows in that colour, `[-]` goes back
/// to the colour before it, `[[]` is a literal "[". Anything else in brackets is shown as it
/// stands. Text typed by a player must go through Escape before it is shown with mark-up on, or
/// a name like "[FF0000]x" would recolour the line.
class TextMarkup {
  public:
    /// One character to draw.
    struct Char {
        char32_t codePoint = 0;
        glm::vec4 color{1.0f};  ///< the mark-up colour (valid when `marked`)
        bool marked = false;    ///< coloured by mark-up rather than by the label's colour
    };
    /// Decodes `text` (UTF-8; a malformed byte becomes U+FFFD) and, with `markup`, applies the
    /// colour tags.
    static std::vector<Char> Parse(std::string_view text, bool markup);
    /// `text` with every "[" written as "[[]", so that mark-up shows it literally.
    static std::string Escape(std::string_view text);
    /// `text` without its mark-up (what a reader sees), for listings and logs.
    static std::string Strip(std::string_view text);
    /// UTF-8 → code points (malformed bytes become U+FFFD).
    static std::u32string Decode(std::string_view utf8);
    /// Code points → UTF-8.
    static std::string Encode(std::u32string_view text);
    /// Number of code points in UTF-8 text.
    static int CodePointCount(std::string_view utf8);
};

}  // namespace qv
