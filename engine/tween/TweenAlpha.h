#pragma once
#include "engine/tween/UITweener.h"

namespace qv {

/// Fades the object's UI rectangle (UIRect::alpha, which fades its children too) from `from`
/// to `to`.
class TweenAlpha : public UITweener {
    QV_COMPONENT(TweenAlpha)
  public:
    float from = 1.0f;
    float to = 0.0f;
    /// Designer fields: from, to, and the common ones (duration, delay, ease, style, ignoreTimeScale).
    static void DescribeFields(FieldTableBuilder<TweenAlpha>& b);

  protected:
    void Apply(float t) override;
};

}  // namespace qv
