#pragma once
#include <string>

#include <glm/vec4.hpp>

#include "engine/ui/UIRect.h"

namespace qv {

/// How a sprite covers its rectangle.
enum class SpriteType {
    Simple,  ///< stretched over the rectangle
    Sliced,  ///< nine slices: the sprite's border stays its size, the middle stretches
    Filled   ///< only `fillAmount` of it drawn, cut along `fillDirection` (progress bars, timers)
};
const EnumInfo& DescribeEnum(SpriteType*);

/// Which way a filled sprite grows as fillAmount goes from 0 to 1.
enum class FillDirection {
    Horizontal,  ///< from the left edge (the right with fillInvert)
    Vertical,    ///< from the bottom edge (the top with fillInvert)
    Radial360    ///< clockwise from twelve o'clock (anticlockwise with fillInvert)
};
const EnumInfo& DescribeEnum(FillDirection*);

/// A sprite of the UI atlas by name (SpriteAtlas), drawn over its rectangle in `color`. A name
/// that is not in the atlas draws a magenta box (the atlas warns once per name); an empty name
/// draws a plain box of `color` (backgrounds, dimmers).
class UISprite : public UIRect {
    QV_COMPONENT(UISprite)
  public:
    std::string spriteName;
    glm::vec4 color{1.0f};
    SpriteType type = SpriteType::Simple;
    FillDirection fillDirection = FillDirection::Horizontal;
    /// 0..1: the drawn part of a filled sprite.
    float fillAmount = 1.0f;
    bool fillInvert = false;
    /// Sliced sprites: leave the middle out (frames).
    bool fillCenter = true;

    /// Designer fields: UIRect's and every field above.
    static void DescribeFields(FieldTableBuilder<UISprite>& b);

    /// Sets the rectangle to the sprite's natural size (keeping the pivot point). No change for
    /// an unknown name.
    void MakePixelPerfect();

    void Fill(UIDrawList& list) override;
};

}  // namespace qv
