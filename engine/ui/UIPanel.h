#pragma once
#include "engine/ui/UIRect.h"

namespace qv {

/// A group rectangle: its `alpha` (from UIRect) fades everything below it, and with `clipping`
/// nothing below it draws, or takes the pointer, outside its rectangle. Clipping is a scissor
/// rectangle: a turned panel clips to the upright box around it. Nested clipping panels clip to
/// the overlap of their rectangles.
class UIPanel : public UIRect {
    QV_COMPONENT(UIPanel)
  public:
    /// Cut what lies below outside this rectangle.
    bool clipping = false;

    /// Designer fields: UIRect's, clipping.
    static void DescribeFields(FieldTableBuilder<UIPanel>& b);
};

}  // namespace qv
