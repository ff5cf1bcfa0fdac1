#pragma once
#include "engine/assets/FieldTable.h"

namespace qv {

/// The usual ease curves: each maps progress 0..1 to an eased 0..1 (Back and Elastic overshoot
/// on the way; every curve starts at 0 and ends at 1).
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce
};
const EnumInfo& DescribeEnum(Ease*);

/// Evaluates ease curves.
class Easing {
  public:
    /// The eased value of progress `t` (clamped to 0..1). Non-finite `t` counts as 0.
    static float Evaluate(Ease ease, float t);
};

}  // namespace qv
