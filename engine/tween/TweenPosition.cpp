/*
 * Writes the local position as a straight blend; eased progress outside 0 to 1 would carry it past
 * the ends.
 */
#include "engine/tween/TweenPosition.h"

#include "engine/core/Transform.h"

namespace qv {

void TweenPosition::DescribeFields(FieldTableBuilder<TweenPosition>& b) {
    b.Name("TweenPosition").Field("from", &TweenPosition::from).Field("to", &TweenPosition::to);
    DescribeCommon(b);
}

void TweenPosition::Apply(float t) {
    const glm::vec3 v = from + (to - from) * t;
    GetTransform().SetLocalPosition(v);
}

}  // namespace qv
