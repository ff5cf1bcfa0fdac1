#pragma once
#include <glm/vec3.hpp>

#include "engine/tween/UITweener.h"

namespace qv {

/// Turns the object (local Euler angles in degrees, blended as numbers: 0 to 360 is one whole turn; on a UI
/// object only z matters) from `from` to `to`.
class TweenRotation : public UITweener {
    QV_COMPONENT(TweenRotation)
  public:
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
    /// Designer fields: from, to, and the common ones (duration, delay, ease, style, ignoreTimeScale).
    static void DescribeFields(FieldTableBuilder<TweenRotation>& b);

  protected:
    void Apply(float t) override;
};

}  // namespace qv
