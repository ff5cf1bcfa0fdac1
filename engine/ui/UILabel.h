#pragma once
#include <memory>
#include <string>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/TextLayout.h"
#include "engine/ui/UIRect.h"

namespace qv {

class Font;

/// Where a label's text sits in its rectangle.
enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };
const EnumInfo& DescribeEnum(TextAlignment*);

/// The extra glyph passes drawn under a label's text, in `effectColor`.
enum class LabelEffect {
    None,
    Shadow,   ///< one copy moved by effectDistance
    Outline,  ///< four copies around the text
    Outline8  ///< eight copies: a rounder, heavier outline
};
const EnumInfo& DescribeEnum(LabelEffect*);

/// What a label does with a text too big for its rectangle.
enum class LabelOverflow {
    ShrinkContent,  ///< draw smaller (down to 30 %) until it fits
    ClampContent,   ///< cut the lines that do not fit
    ResizeFreely,   ///< one line per paragraph; the rectangle takes the text's size
    ResizeHeight    ///< wrap at the width; the rectangle takes the text's height
};
const EnumInfo& DescribeEnum(LabelOverflow*);

/// A text in a rectangle: `fontSize` in reference units, alignment, colour with mark-up
/// (`[FF0000]red[-]`, see TextMarkup), outline or shadow, overflow handling. The glyphs are
/// rasterised at the window's scale, so text is sharp at every window size.
///
/// A text that cannot fit (ClampContent cuts it, ShrinkContent reaches its smallest size) logs
/// one warning naming the label's path and the text, then draws what fits. A character the font
/// lacks draws as a hollow box (the font logs it once). Layout is cached and redone only when
/// the text, the size, the rectangle or the window scale changes.
class UILabel : public UIRect {
    QV_COMPONENT(UILabel)
  public:
    std::string text;
    float fontSize = 32.0f;
    TextAlignment alignment = TextAlignment::Center;
    glm::vec4 color{1.0f};
    LabelEffect effect = LabelEffect::None;
    glm::vec4 effectColor{0.0f, 0.0f, 0.0f, 1.0f};
    /// Offset of the effect's copies (x, y; reference units, y down).
    glm::vec3 effectDistance{2.0f, 2.0f, 0.0f};
    LabelOverflow overflow = LabelOverflow::ShrinkContent;
    /// Break lines at the rectangle's width (ResizeFreely never does).
    bool multiLine = true;
    /// 0: as many lines as fit.
    int maxLines = 0;
    float spacingX = 0.0f;
    float spacingY = 0.0f;
    /// Apply colour mark-up (off: brackets are shown as typed).
    bool markup = true;

    /// Designer fields: UIRect's and every field above.
    static void DescribeFields(FieldTableBuilder<UILabel>& b);

    /// Sets the text (same as assigning `text`).
    void SetText(std::string value) { text = std::move(value); }
    /// The font (Font::Default unless set).
    void SetFont(std::shared_ptr<Font> font);
    Font& GetFont() const;

    /// The last layout's result: the text's size in reference units, its lines, whether it fit.
    const TextLayout::Result& LastLayout() const { return layout; }
    /// The scale the text was drawn at (1 unless ShrinkContent made it smaller).
    float DrawnScale() const { return drawnScale; }

    void Fill(UIDrawList& list) override;
    std::string ShownText() const override;

  private:
    void Relayout(float pixelsPerUnit);

    std::shared_ptr<Font> font;
    TextLayout::Result layout;
    float drawnScale = 1.0f;
    // What the cached layout was made from.
    std::string laidText;
    glm::vec2 laidSize{-1.0f};
    float laidFontSize = -1.0f, laidPpu = -1.0f, laidSpacingX = 0, laidSpacingY = 0;
    int laidGeneration = -1, laidMaxLines = 0;
    TextAlignment laidAlignment = TextAlignment::Center;
    LabelOverflow laidOverflow = LabelOverflow::ShrinkContent;
    bool laidMultiLine = true, laidMarkup = true;
    std::string warnedText;
};

}  // namespace qv
