/*
 * Lays out a label's text and draws its glyphs as textured quads. Fill is the entry point: it
 * compares the current inputs with the `laid` copies from the last layout and calls Relayout only
 * if one differs. Relayout parses the mark-up, applies the overflow mode, which may resize the
 * widget, shrink the font or drop glyphs, and then records the inputs it used. Glyph positions are
 * kept relative to the rectangle's corner, and colours and effects are applied while drawing, so
 * moving or recolouring a label needs no new layout.
 */
#include "engine/ui/UILabel.h"

#include <algorithm>

#include <cmath>
#include <glm/common.hpp>

#include "engine/core/Log.h"
#include "engine/ui/Font.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UIRoot.h"

namespace qv {

// The order of these numbers matters: Relayout takes the column and row of the alignment from them
// by division by 3.
const EnumInfo& DescribeEnum(TextAlignment*) {
    static const EnumInfo info{"TextAlignment",
                               {{"TopLeft", 0},
                                {"Top", 1},
                                {"TopRight", 2},
                                {"Left", 3},
                                {"Center", 4},
                                {"Right", 5},
                                {"BottomLeft", 6},
                                {"Bottom", 7},
                                {"BottomRight", 8}}};
    return info;
}

const EnumInfo& DescribeEnum(LabelEffect*) {
    static const EnumInfo info{"LabelEffect", {{"None", 0}, {"Shadow", 1}, {"Outline", 2}, {"Outline8", 3}}};
    return info;
}

const EnumInfo& DescribeEnum(LabelOverflow*) {
    static const EnumInfo info{
        "LabelOverflow",
        {{"ShrinkContent", 0}, {"ClampContent", 1}, {"ResizeFreely", 2}, {"ResizeHeight", 3}}};
    return info;
}

void UILabel::DescribeFields(FieldTableBuilder<UILabel>& b) {
    b.Name("UILabel")
        .Field("anchors", &UILabel::anchors)
        .Field("offsets", &UILabel::offsets)
        .Field("pivot", &UILabel::pivot)
        .Field("alpha", &UILabel::alpha)
        .Field("blocksPointer", &UILabel::blocksPointer)
        .Field("text", &UILabel::text)
        .Field("fontSize", &UILabel::fontSize)
        .Field("alignment", &UILabel::alignment)
        .Field("color", &UILabel::color)
        .Field("effect", &UILabel::effect)
        .Field("effectColor", &UILabel::effectColor)
        .Field("effectDistance", &UILabel::effectDistance)
        .Field("overflow", &UILabel::overflow)
        .Field("multiLine", &UILabel::multiLine)
        .Field("maxLines", &UILabel::maxLines)
        .Field("spacingX", &UILabel::spacingX)
        .Field("spacingY", &UILabel::spacingY)
        .Field("markup", &UILabel::markup);
}

void UILabel::SetFont(std::shared_ptr<Font> value) {
    font = std::move(value);
    // Marks the layout as stale. Generations are compared only as numbers, so a new font that
    // happened to have the old one's number would otherwise be drawn with the old font's glyph
    // coordinates.
    laidGeneration = -1;
}

Font& UILabel::GetFont() const {
    return font ? *font : *Font::Default();
}

std::string UILabel::ShownText() const {
    return markup ? TextMarkup::Strip(text) : text;
}

// `ppu` is the number of screen pixels per root unit. It takes part in the layout, so a change of
// screen scale also calls for a new one.
void UILabel::Relayout(float ppu) {
    Font& f = GetFont();
    const std::vector<TextMarkup::Char> chars = TextMarkup::Parse(text, markup);
    TextLayout::Settings st;
    st.pixelsPerUnit = ppu;
    st.box = UIBounds{0, 0, LocalBounds().width, LocalBounds().height};
    const int a = static_cast<int>(alignment);
    // The remainder is the column and the quotient the row: Right is 5, so alignX is 2 (right) and
    // alignY is 1 (middle).
    st.alignX = a % 3;
    st.alignY = a / 3;
    // ResizeFreely never wraps, because there the width follows the text and gives no limit to
    // wrap at.
    st.wrap = multiLine && overflow != LabelOverflow::ResizeFreely;
    st.spacingX = spacingX;
    st.spacingY = spacingY;
    st.maxLines = maxLines;
    // A size that is not finite becomes 32; others are held within limits, so 0 becomes 1 and 900
    // becomes 512.
    const float size = std::clamp(std::isfinite(fontSize) ? fontSize : 32.0f, 1.0f, 512.0f);
    drawnScale = 1.0f;
    st.fontSize = size;
    if (overflow == LabelOverflow::ResizeFreely || overflow == LabelOverflow::ResizeHeight) {
        // The first pass runs in a practically endless box to find the size the text wants.
        // ResizeHeight keeps the real width, so lines still wrap there.
        if (overflow == LabelOverflow::ResizeFreely)
            st.box.width = 1e6f;
        st.box.height = 1e6f;
        layout = TextLayout::Lay(f, chars, st);
        const glm::vec2 wanted(
            overflow == LabelOverflow::ResizeFreely ? std::ceil(layout.size.x) : LocalBounds().width,
            std::ceil(layout.size.y));
        // Setting the size only when it differs avoids touching the rectangle on every layout.
        if (wanted != Size())
            SetSize(wanted);
        // The second pass uses the real rectangle, since alignment inside the endless box would
        // put centred or right-aligned text far away.
        st.box = UIBounds{0, 0, LocalBounds().width, LocalBounds().height};
        layout = TextLayout::Lay(f, chars, st);
    } else {
        layout = TextLayout::Lay(f, chars, st);
        if (overflow == LabelOverflow::ShrinkContent) {
            // Smaller steps near the full size: most texts need only a little. The trials only
            // measure; the size chosen is laid out for real once.
            if (!layout.fits && drawnScale > 0.3f) {
                st.measureOnly = true;
                // Shrunk sizes snap down to whole steps of pixels (4 from 32 up, else 2), so that
                // the texts that shrink share their glyphs: each pixel size is a glyph set of its
                // own in the atlas, and a tablet's large sizes filled it.
                const float fullPx = size * ppu;
                while (!layout.fits && drawnScale > 0.3f) {
                    const float want = fullPx * drawnScale * 0.93f;
                    const float step = want >= 32.0f ? 4.0f : 2.0f;
                    const float snapped = std::max(std::floor(want / step) * step, 4.0f);
                    // With fullPx 40 the first trial wants 37.2, snaps to 36 and gives scale 0.9;
                    // the next wants 33.48, snaps to 32 and gives 0.8. Taking at least one pixel
                    // off each time guarantees progress where snapping would not: at fullPx 4 the
                    // snapped value stays 4, and the subtraction makes it 3. The scale stops at
                    // 0.3, which ends the loop even if the text still does not fit.
                    drawnScale = std::max(0.3f, std::min(snapped, fullPx * drawnScale - 1.0f) / fullPx);
                    st.fontSize = size * drawnScale;
                    layout = TextLayout::Lay(f, chars, st);
                }
                st.measureOnly = false;
                layout = TextLayout::Lay(f, chars, st);
            }
        }
        if (overflow == LabelOverflow::ClampContent && !layout.fits) {
            // Keep the lines that fit inside the rectangle.
            std::vector<TextLayout::Glyph> kept;
            // Only the top and bottom edges are tested, with half a unit of tolerance so that
            // rounding does not remove a line that just fits.
            for (const TextLayout::Glyph& g : layout.glyphs)
                if (g.rect.y >= -0.5f && g.rect.Bottom() <= st.box.height + 0.5f)
                    kept.push_back(g);
            layout.glyphs = std::move(kept);
        }
    }
    // Remembering the text limits this to one warning until the text changes, however often the
    // label is laid out again.
    if (!layout.fits && overflow != LabelOverflow::ResizeFreely && warnedText != text) {
        warnedText = text;
        Log::Warning("Label '" + GetGameObject().Path() + "': the text '" + Log::Printable(ShownText()) +
                     "' does not fit its " + std::to_string(static_cast<int>(LocalBounds().width)) + " x " +
                     std::to_string(static_cast<int>(LocalBounds().height)) + " box" +
                     (overflow == LabelOverflow::ShrinkContent ? " even at 30 % size" : "") + "; cut");
    }
    laidText = text;
    // Read after any SetSize above, so the label's own resizing does not count as a change in the
    // next Fill.
    laidSize = glm::vec2(LocalBounds().width, LocalBounds().height);
    laidFontSize = fontSize;
    laidPpu = ppu;
    laidSpacingX = spacingX;
    laidSpacingY = spacingY;
    laidGeneration = f.Generation();
    laidMaxLines = maxLines;
    laidAlignment = alignment;
    laidOverflow = overflow;
    laidMultiLine = multiLine;
    laidMarkup = markup;
}

void UILabel::Fill(UIDrawList& list) {
    if (text.empty() || list.Alpha() <= 0.0f)
        return;
    // A label without a root is laid out at one pixel per unit.
    const float ppu = Root() ? Root()->PixelsPerUnit() : 1.0f;
    Font& f = GetFont();
    const glm::vec2 size(LocalBounds().width, LocalBounds().height);
    // Every input that Relayout reads needs its pair here and its copy at the end of Relayout; a
    // setting missing from either would not show until something else changed.
    if (laidText != text || laidSize != size || laidFontSize != fontSize || laidPpu != ppu ||
        laidGeneration != f.Generation() || laidAlignment != alignment || laidOverflow != overflow ||
        laidSpacingX != spacingX || laidSpacingY != spacingY || laidMaxLines != maxLines ||
        laidMultiLine != multiLine || laidMarkup != markup)
        Relayout(ppu);
    // A glyph made during this layout may have grown the atlas: lay out once more so that every
    // texture coordinate belongs to the atlas as it is now.
    if (laidGeneration != f.Generation())
        Relayout(ppu);
    // The texture object stays the same as glyphs are added; the UI pass flushes it before drawing.
    Texture* tex = f.GetTexture();
    const glm::vec2 origin(LocalBounds().x, LocalBounds().y);
    auto draw = [&](glm::vec2 offset, const glm::vec4* overrideColor) {
        for (const TextLayout::Glyph& g : layout.glyphs) {
            UIBounds r = g.rect;
            r.x += origin.x + offset.x;
            r.y += origin.y + offset.y;
            // Marked glyphs keep their own colour but take on the label's alpha, so fading the
            // label fades them too.
            glm::vec4 c = g.marked ? glm::vec4(glm::vec3(g.color), g.color.a * color.a) : color;
            if (overrideColor)
                c = glm::vec4(glm::vec3(*overrideColor), overrideColor->a * c.a);
            // The widget's alpha and tint are not applied here; AddQuad multiplies them in from
            // the list's context.
            list.AddQuad(r, g.uv, c, tex);
        }
    };
    const glm::vec2 d(effectDistance.x, effectDistance.y);
    // Effect copies are added before the text because later quads are drawn on top. Their alpha is
    // multiplied by the glyph's, so a shadow fades with its text. Outline costs five quads per
    // glyph and Outline8 nine.
    switch (effect) {
        case LabelEffect::None:
            break;
        case LabelEffect::Shadow:
            draw(d, &effectColor);
            break;
        case LabelEffect::Outline:
            for (const glm::vec2 o :
                 {glm::vec2(d.x, 0), glm::vec2(-d.x, 0), glm::vec2(0, d.y), glm::vec2(0, -d.y)})
                draw(o, &effectColor);
            break;
        case LabelEffect::Outline8: {
            // About one over the square root of two, which puts the diagonal copies as far out as
            // the straight ones when both distances are equal: for (2, 2) they sit at (1.41,
            // 1.41), 2 units away.
            const float k = 0.7071f;
            for (const glm::vec2 o :
                 {glm::vec2(d.x, 0), glm::vec2(-d.x, 0), glm::vec2(0, d.y), glm::vec2(0, -d.y),
                  glm::vec2(d.x * k, d.y * k), glm::vec2(-d.x * k, d.y * k), glm::vec2(d.x * k, -d.y * k),
                  glm::vec2(-d.x * k, -d.y * k)})
                draw(o, &effectColor);
            break;
        }
    }
    draw(glm::vec2(0.0f), nullptr);
}

}  // namespace qv
