/*
 * Registers a panel's designer fields: the ones inherited from UIRect, listed again by name, then
 * its own clipping switch.
 */
#include "engine/ui/UIPanel.h"

namespace qv {

void UIPanel::DescribeFields(FieldTableBuilder<UIPanel>& b) {
    b.Name("UIPanel")
        .Field("anchors", &UIPanel::anchors)
        .Field("offsets", &UIPanel::offsets)
        .Field("pivot", &UIPanel::pivot)
        .Field("alpha", &UIPanel::alpha)
        .Field("blocksPointer", &UIPanel::blocksPointer)
        .Field("clipping", &UIPanel::clipping);
}

}  // namespace qv
