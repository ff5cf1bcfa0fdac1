#pragma once
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/TextMarkup.h"
#include "engine/ui/UIBounds.h"

namespace qv {

class Font;

/// Places the characters of a text in a box: line breaks at spaces (or inside a word too long
/// for a line), alignment, letter and line spacing, all at a pixel size of the window so that
/// glyphs land on whole pixels. Pure layout: nothing is drawn, nothing is logged.
class TextLayout {
  public:
    struct Settings {
        float fontSize = 32.0f;      ///< reference units (the height of a line's em)
        float pixelsPerUnit = 1.0f;  ///< window pixels per reference unit
        UIBounds box;                ///< where the text goes (reference units)
        int alignX = 1;              ///< 0 left, 1 centre, 2 right
        int alignY = 1;              ///< 0 top, 1 middle, 2 bottom
        bool wrap = true;            ///< break lines at the box's width
        float spacingX = 0.0f;       ///< extra space between letters (reference units)
        float spacingY = 0.0f;       ///< extra space between lines (reference units)
        int maxLines = 0;            ///< 0: no limit
        /// Measure only: the glyphs are not put into the font's atlas and the quads have no uv
        /// (trial sizes of a text shrinking to fit).
        bool measureOnly = false;
    };
    /// One glyph quad.
    struct Glyph {
        UIBounds rect;  ///< reference units, in the box's frame
        glm::vec4 uv{0.0f};
        glm::vec4 color{1.0f};
        bool marked = false;
        bool missing = false;
    };
    struct Result {
        std::vector<Glyph> glyphs;
        glm::vec2 size{0.0f};  ///< the text's extent (reference units)
        int lines = 0;
        bool fits = true;        ///< the text fits the box (width and height, and maxLines)
        bool truncated = false;  ///< lines past maxLines were dropped
        int pixelSize = 0;
    };

    /// Lays out `chars` with `font` (which rasterises the glyphs it needs).
    static Result Lay(Font& font, const std::vector<TextMarkup::Char>& chars, const Settings& settings);
};

}  // namespace qv
