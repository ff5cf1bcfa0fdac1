/*
 * Registers the stop's type as its single designer-set field.
 */
#include "game/core/TutorialPoint.h"

namespace quorvex {

void TutorialPoint::DescribeFields(qv::FieldTableBuilder<TutorialPoint>& b) {
    b.Name("TutorialPoint").Field("CurTutorialType", &TutorialPoint::CurTutorialType);
}

}  // namespace quorvex
