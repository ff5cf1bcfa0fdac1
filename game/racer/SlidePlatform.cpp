/*
 * Ties the sliding platform's values to the field names that level data uses, adding them after
 * the fields of its base; describing these fields is all the code here does.
 */
#include "game/racer/SlidePlatform.h"

namespace quorvex {

void SlidePlatform::DescribeFields(qv::FieldTableBuilder<SlidePlatform>& b) {
    b.Name("SlidePlatform");
    DescribeBaseFields(b);
    b.Field("slidSpeedPower", &SlidePlatform::slidSpeedPower)
        .Field("useDistancePower", &SlidePlatform::useDistancePower)
        .Field("distancePower", &SlidePlatform::distancePower)
        .Field("enterRange", &SlidePlatform::enterRange)
        .Field("jumpPath", &SlidePlatform::jumpPath)
        .Field("distanceStartTransform", &SlidePlatform::distanceStartTransform)
        .Field("distanceFinishTransform", &SlidePlatform::distanceFinishTransform);
}

}  // namespace quorvex
