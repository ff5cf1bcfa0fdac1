#pragma once
#include <glm/vec3.hpp>

#include "engine/tween/UITweener.h"

namespace qv {

/// Moves the object (local position; on a UI object reference units, y down) from `from` to `to`.
class TweenPosition : public UITweener {
    QV_COMPONENT(TweenPosition)
  public:
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
    /// Designer fields: from, to, and the common ones (duration, delay, ease, style, ignoreTimeScale).
    static void DescribeFields(FieldTableBuilder<TweenPosition>& b);

  protected:
    void Apply(float t) override;
};

}  // namespace qv
