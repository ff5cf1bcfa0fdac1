/*
 * Blends each axis of the local scale on its own, so from 1 to 3 gives 2 at half progress.
 */
#include "engine/tween/TweenScale.h"

#include "engine/core/Transform.h"

namespace qv {

void TweenScale::DescribeFields(FieldTableBuilder<TweenScale>& b) {
    b.Name("TweenScale").Field("from", &TweenScale::from).Field("to", &TweenScale::to);
    DescribeCommon(b);
}

void TweenScale::Apply(float t) {
    const glm::vec3 v = from + (to - from) * t;
    GetTransform().SetLocalScale(v);
}

}  // namespace qv
