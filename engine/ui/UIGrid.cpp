/*
 * Places child transforms in a regular grid, once at Start and again on each call of Reposition,
 * which asks CellOf for the cell of each placed child.
 */
#include "engine/ui/UIGrid.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"

namespace qv {

const EnumInfo& DescribeEnum(GridArrangement*) {
    static const EnumInfo info{"GridArrangement", {{"Horizontal", 0}, {"Vertical", 1}}};
    return info;
}

void UIGrid::DescribeFields(FieldTableBuilder<UIGrid>& b) {
    b.Name("UIGrid")
        .Field("arrangement", &UIGrid::arrangement)
        .Field("maxPerLine", &UIGrid::maxPerLine)
        .Field("cellWidth", &UIGrid::cellWidth)
        .Field("cellHeight", &UIGrid::cellHeight)
        .Field("hideInactive", &UIGrid::hideInactive)
        .Field("sortByName", &UIGrid::sortByName);
}

glm::ivec2 UIGrid::CellOf(int k) const {
    const int along = maxPerLine > 0 ? k % maxPerLine : k;
    const int line = maxPerLine > 0 ? k / maxPerLine : 0;
    return arrangement == GridArrangement::Horizontal ? glm::ivec2(along, line) : glm::ivec2(line, along);
}

void UIGrid::Reposition() {
    std::vector<Transform*> children = GetTransform().Children();
    // Sorts a copy, so the sibling order itself is unchanged and equal names keep it. The
    // comparison is by character: "Item10" comes before "Item2".
    if (sortByName)
        std::stable_sort(children.begin(), children.end(), [](const Transform* a, const Transform* b) {
            return a->GetGameObject().Name() < b->GetGameObject().Name();
        });
    int k = 0;
    for (Transform* child : children) {
        if (hideInactive && !child->GetGameObject().ActiveSelf())
            continue;
        // `k` advances only for placed children, so skipped ones leave no gap.
        const glm::ivec2 cell = CellOf(k++);
        const glm::vec3 p = child->LocalPosition();
        child->SetLocalPosition(
            {static_cast<float>(cell.x) * cellWidth, static_cast<float>(cell.y) * cellHeight, p.z});
    }
}

void UIGrid::Start() {
    Reposition();
}

}  // namespace qv
