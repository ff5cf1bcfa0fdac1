/*
 * Blends the alpha linearly over the eased progress the base class hands over; an object without a
 * UIRect is left alone.
 */
#include "engine/tween/TweenAlpha.h"

#include "engine/ui/UIRect.h"

namespace qv {

void TweenAlpha::DescribeFields(FieldTableBuilder<TweenAlpha>& b) {
    b.Name("TweenAlpha").Field("from", &TweenAlpha::from).Field("to", &TweenAlpha::to);
    DescribeCommon(b);
}

void TweenAlpha::Apply(float t) {
    if (UIRect* r = GetComponent<UIRect>())
        r->alpha = from + (to - from) * t;
}

}  // namespace qv
