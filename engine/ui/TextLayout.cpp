/*
 * Turns decoded characters into positioned glyph quads, working in window pixels and converting to
 * reference units only for the results. A first pass moves a pen along and breaks lines, a second
 * measures each finished line, and the last aligns the block and its lines and emits the quads.
 * Lines hold indices into the caller's characters, so colour and mark-up flags are looked up again
 * when a quad is made.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>

#include <cmath>
#include <glm/common.hpp>

#include "engine/ui/Font.h"

namespace qv {

TextLayout::Result TextLayout::Lay(Font& font, const std::vector<TextMarkup::Char>& chars,
                                   const Settings& st) {
    Result out;
    // A zero, negative or non-finite scale falls back to 1, so the division below cannot hit zero.
    const float ppu = st.pixelsPerUnit > 0.0f && std::isfinite(st.pixelsPerUnit) ? st.pixelsPerUnit : 1.0f;
    // The glyph size is a whole pixel count held to 4..256: a 32 unit font at 1.5 pixels per unit
    // gives 48.
    const int px = std::clamp(static_cast<int>(std::lround(st.fontSize * ppu)), 4, 256);
    out.pixelSize = px;
    const float unit = 1.0f / ppu;  // reference units per pixel
    const float spacing = st.spacingX * ppu;
    const float lineHeight = font.LineHeight(px) + st.spacingY * ppu;
    const float ascender = font.Ascender(px);
    const float maxWidth = st.box.width * ppu;
    auto glyph = [&font, &st](char32_t cp, int size) -> const Font::Glyph& {
        return st.measureOnly ? font.MeasureGlyph(cp, size) : font.GetGlyph(cp, size);
    };

    // Pen positions per character (pixels), by line.
    struct Placed {
        std::size_t index;
        float x;
    };
    // Starting with one line means that empty text still reports one line and its height.
    std::vector<std::vector<Placed>> lines(1);
    std::vector<float> widths(1, 0.0f);
    float penX = 0.0f;
    std::size_t lineStart = 0;  // index into chars where the current line starts
    auto newLine = [&]() {
        widths.back() = std::max(widths.back(), 0.0f);
        lines.emplace_back();
        widths.push_back(0.0f);
        penX = 0.0f;
    };
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const char32_t cp = chars[i].codePoint;
        if (cp == U'\n') {
            newLine();
            lineStart = i + 1;
            continue;
        }
        if (cp == U'\r')
            continue;
        const Font::Glyph& g = glyph(cp, px);
        float kern = 0.0f;
        // Kerning needs a left neighbour on the same line, so a line's first character gets none.
        if (!lines.back().empty())
            kern = font.Kerning(chars[lines.back().back().index].codePoint, cp, px);
        const float x = penX + kern;
        // The right edge is whichever reaches further, the advance or the ink, so an overhanging
        // glyph can trigger a break too.
        const float right = x + std::max(g.advance, g.offset.x + g.size.x);
        // A space may hang past the edge, and a line's first character is placed however wide it
        // is, which keeps a very narrow box from breaking forever.
        if (st.wrap && maxWidth > 0.0f && right > maxWidth + 0.5f && !lines.back().empty() && cp != U' ') {
            // Break at the last space of this line when there is one, else before this character.
            std::vector<Placed>& line = lines.back();
            std::size_t breakAt = line.size();
            for (std::size_t k = line.size(); k-- > 0;) {
                if (chars[line[k].index].codePoint == U' ') {
                    breakAt = k;
                    break;
                }
            }
            std::vector<Placed> carry;
            if (breakAt < line.size()) {
                for (std::size_t k = breakAt + 1; k < line.size(); ++k)
                    carry.push_back(line[k]);
                line.resize(breakAt);  // the space itself is dropped
            }
            // Width of what stays.
            float w = 0.0f;
            for (const Placed& p : line) {
                const Font::Glyph& pg = glyph(chars[p.index].codePoint, px);
                w = std::max(w, p.x + pg.advance);
            }
            widths.back() = w;
            newLine();
            // Carried characters slide left by the first one's position: 60 and 72 become 0 and
            // 12, with the kerning between them kept.
            const float shift = carry.empty() ? 0.0f : carry.front().x;
            for (Placed p : carry) {
                p.x -= shift;
                lines.back().push_back(p);
                penX = p.x + glyph(chars[p.index].codePoint, px).advance + spacing;
            }
            // The line was not empty, so `i` is at least 1 here. Carried characters hold no space,
            // so if this one overflows again nothing is carried and it lands on an empty line.
            --i;  // place this character again on the new line
            continue;
        }
        lines.back().push_back(Placed{i, x});
        penX = x + g.advance + spacing;
        widths.back() = std::max(widths.back(), x + g.advance);
    }
    (void)lineStart;
    // Trailing spaces do not count towards a line's width (alignment would look off).
    for (std::size_t l = 0; l < lines.size(); ++l) {
        float w = 0.0f;
        for (const Placed& p : lines[l]) {
            if (chars[p.index].codePoint == U' ')
                continue;
            const Font::Glyph& g = glyph(chars[p.index].codePoint, px);
            w = std::max(w, p.x + std::max(g.advance, g.offset.x + g.size.x));
        }
        widths[l] = w;
    }
    std::size_t lineCount = lines.size();
    if (st.maxLines > 0 && lineCount > static_cast<std::size_t>(st.maxLines)) {
        lineCount = static_cast<std::size_t>(st.maxLines);
        out.truncated = true;
    }
    float textWidth = 0.0f;
    for (std::size_t l = 0; l < lineCount; ++l)
        textWidth = std::max(textWidth, widths[l]);
    // Spacing lies between lines only, so the last one's is taken off: 3 lines of 40 with spacing
    // 5 make 3 * 45 - 5 = 130.
    const float textHeight = static_cast<float>(lineCount) * lineHeight - st.spacingY * ppu;
    out.size = glm::vec2(textWidth, textHeight) * unit;
    out.lines = static_cast<int>(lineCount);
    // Half a pixel of slack, the same as in the wrap test, so a line that was allowed to stay is
    // not reported as too wide.
    out.fits = !out.truncated && out.size.x <= st.box.width + 0.5f * unit &&
               out.size.y <= st.box.height + 0.5f * unit;

    // Place on whole pixels of the window so that glyph texels meet screen pixels one to one.
    const float boxX = st.box.x * ppu, boxY = st.box.y * ppu, boxW = st.box.width * ppu,
                boxH = st.box.height * ppu;
    float top = boxY;
    if (st.alignY == 1)
        top = boxY + (boxH - textHeight) * 0.5f;
    else if (st.alignY == 2)
        top = boxY + boxH - textHeight;
    top = std::round(top);
    for (std::size_t l = 0; l < lineCount; ++l) {
        float left = boxX;
        if (st.alignX == 1)
            left = boxX + (boxW - widths[l]) * 0.5f;
        else if (st.alignX == 2)
            left = boxX + boxW - widths[l];
        left = std::round(left);
        const float baseline = top + std::round(ascender) + static_cast<float>(l) * std::round(lineHeight);
        for (const Placed& p : lines[l]) {
            const TextMarkup::Char& c = chars[p.index];
            const Font::Glyph& g = glyph(c.codePoint, px);
            // Spaces and other glyphs without ink give no quad, so an index into `glyphs` does not
            // match one into `chars`.
            if (g.size.x <= 0.0f || g.size.y <= 0.0f)
                continue;
            Glyph q;
            const float gx = std::round(left + p.x + g.offset.x), gy = std::round(baseline + g.offset.y);
            q.rect = UIBounds{gx * unit, gy * unit, g.size.x * unit, g.size.y * unit};
            q.uv = g.uv;
            q.color = c.color;
            q.marked = c.marked;
            q.missing = g.missing;
            out.glyphs.push_back(q);
        }
    }
    return out;
}

}  // namespace qv
