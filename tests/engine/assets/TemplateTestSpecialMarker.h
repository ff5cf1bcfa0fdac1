#pragma once
#include "TemplateTestMarker.h"

namespace qv::test {

/// Derives from the marker, so that a reference of the marker type may point at it.
class TemplateTestSpecialMarker : public TemplateTestMarker {
    QV_COMPONENT(TemplateTestSpecialMarker)
  public:
    static void DescribeFields(FieldTableBuilder<TemplateTestSpecialMarker>& b) {
        b.Name("TemplateTestSpecialMarker").Field("value", &TemplateTestSpecialMarker::value);
    }
};

}  // namespace qv::test
