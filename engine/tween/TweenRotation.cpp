/*
 * Blends the three angles separately as plain numbers, so from 350 to 10 turns back through 180,
 * not across 0.
 */
#include "engine/tween/TweenRotation.h"

#include "engine/core/Transform.h"

namespace qv {

void TweenRotation::DescribeFields(FieldTableBuilder<TweenRotation>& b) {
    b.Name("TweenRotation").Field("from", &TweenRotation::from).Field("to", &TweenRotation::to);
    DescribeCommon(b);
}

void TweenRotation::Apply(float t) {
    const glm::vec3 v = from + (to - from) * t;
    GetTransform().SetLocalEulerAngles(v);
}

}  // namespace qv
