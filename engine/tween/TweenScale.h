#pragma once
#include <glm/vec3.hpp>

#include "engine/tween/UITweener.h"

namespace qv {

/// Scales the object (local scale) from `from` to `to`.
class TweenScale : public UITweener {
    QV_COMPONENT(TweenScale)
  public:
    glm::vec3 from{1.0f};
    glm::vec3 to{1.0f};
    /// Designer fields: from, to, and the common ones (duration, delay, ease, style, ignoreTimeScale).
    static void DescribeFields(FieldTableBuilder<TweenScale>& b);

  protected:
    void Apply(float t) override;
};

}  // namespace qv
