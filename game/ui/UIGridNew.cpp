#include "game/ui/UIGridNew.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UIRect.h"

namespace quorvex {

const qv::EnumInfo& DescribeEnum(GridSorting*) {
    static const qv::EnumInfo info{
        "GridSorting", {{"None", 0}, {"Alphabetic", 1}, {"Horizontal", 2}, {"Vertical", 3}, {"Custom", 4}}};
    return info;
}

void UIGridNew::DescribeFields(qv::FieldTableBuilder<UIGridNew>& b) {
    b.Name("UIGridNew")
        .Field("arrangement", &UIGridNew::arrangement)
        .Field("sorting", &UIGridNew::sorting)
        .Field("pivot", &UIGridNew::pivot)
        .Field("maxPerLine", &UIGridNew::maxPerLine)
        .Field("cellWidth", &UIGridNew::cellWidth)
        .Field("cellHeight", &UIGridNew::cellHeight)
        .Field("animateSmoothly", &UIGridNew::animateSmoothly)
        .Field("hideInactive", &UIGridNew::hideInactive)
        .Field("keepWithinPanel", &UIGridNew::keepWithinPanel)
        .Field("Duration", &UIGridNew::Duration)
        .Field("PosAnimationCurve", &UIGridNew::PosAnimationCurve)
        .Field("AlphaAnimationCurve", &UIGridNew::AlphaAnimationCurve);
}

void UIGridNew::Start() {
    // An open or close asked for before the first frame has placed the cells already.
    if (!placed)
        Reposition();
}

void UIGridNew::Update() {
    if (mReposition)
        Reposition();
}

glm::ivec2 UIGridNew::CellOf(int k) const {
    const int along = maxPerLine > 0 ? k % maxPerLine : k;
    const int line = maxPerLine > 0 ? k / maxPerLine : 0;
    return arrangement == qv::GridArrangement::Horizontal ? glm::ivec2(along, line) : glm::ivec2(line, along);
}

std::vector<qv::Transform*> UIGridNew::GetChildList() const {
    std::vector<qv::Transform*> list;
    for (qv::Transform* child : GetTransform().Children())
        if (!hideInactive || child->GetGameObject().ActiveSelf())
            list.push_back(child);
    auto byName = [](const qv::Transform* a, const qv::Transform* b) {
        return a->GetGameObject().Name() < b->GetGameObject().Name();
    };
    switch (sorting) {
        case GridSorting::Alphabetic:
            std::stable_sort(list.begin(), list.end(), byName);
            break;
        case GridSorting::Horizontal:
            std::stable_sort(list.begin(), list.end(), [](const qv::Transform* a, const qv::Transform* b) {
                const glm::vec3 p = a->LocalPosition(), q = b->LocalPosition();
                return p.x != q.x ? p.x < q.x : p.y < q.y;
            });
            break;
        case GridSorting::Vertical:
            std::stable_sort(list.begin(), list.end(), [](const qv::Transform* a, const qv::Transform* b) {
                const glm::vec3 p = a->LocalPosition(), q = b->LocalPosition();
                return p.y != q.y ? p.y < q.y : p.x < q.x;
            });
            break;
        case GridSorting::Custom:
            if (onCustomSort)
                std::stable_sort(list.begin(), list.end(), onCustomSort);
            break;
        case GridSorting::None:
            break;
    }
    return list;
}

glm::vec2 UIGridNew::PivotShift(int count) const {
    glm::ivec2 span{0, 0};
    for (int k = 0; k < count; ++k)
        span = glm::max(span, CellOf(k));
    return -glm::vec2(float(span.x) * cellWidth * pivot.x, float(span.y) * cellHeight * pivot.y);
}

void UIGridNew::Reposition() {
    mReposition = false;
    placed = true;
    const std::vector<qv::Transform*> list = GetChildList();
    const glm::vec2 shift = PivotShift(int(list.size()));
    for (std::size_t k = 0; k < list.size(); ++k) {
        const glm::ivec2 cell = CellOf(int(k));
        const glm::vec3 at{float(cell.x) * cellWidth + shift.x, float(cell.y) * cellHeight + shift.y,
                           list[k]->LocalPosition().z};
        if (animateSmoothly)
            qv::Tweens::Move(list[k]->GetGameObject(), at, Duration)->SetEase(PosAnimationCurve);
        else
            list[k]->SetLocalPosition(at);
    }
    if (onReposition)
        onReposition();
}

void UIGridNew::OpenGrid() {
    ResetPositionAnima(GetChildList(), true);
}

void UIGridNew::CloseGrid() {
    ResetPositionAnima(GetChildList(), false);
}

void UIGridNew::ResetPositionAnima(const std::vector<qv::Transform*>& list, bool isOpen) {
    mReposition = false;
    placed = true;
    // Sibling order is drawing order: the cells draw in the order they are laid out.
    for (qv::Transform* child : list)
        child->SetParent(nullptr, false);
    for (qv::Transform* child : list)
        child->SetParent(&GetTransform(), false);
    const glm::vec2 shift = isOpen ? PivotShift(int(list.size())) : glm::vec2(0.0f);
    for (std::size_t k = 0; k < list.size(); ++k) {
        qv::GameObject& o = list[k]->GetGameObject();
        qv::Tweens::Kill(&o);
        const glm::ivec2 cell = CellOf(int(k));
        const float z = list[k]->LocalPosition().z;
        glm::vec3 target{0.0f, 0.0f, z};
        if (isOpen) {
            target = {float(cell.x) * cellWidth + shift.x, float(cell.y) * cellHeight + shift.y, z};
            list[k]->SetLocalPosition({0.0f, 0.0f, z});
        }
        qv::Tweens::Move(o, target, Duration)->SetEase(PosAnimationCurve);
        if (auto* rect = o.GetComponent<qv::UIRect>()) {
            qv::Ref<qv::UIRect> ref(rect);
            qv::Tweens::Value(rect->alpha, isOpen ? 1.0f : 0.0f, Duration,
                              [ref](float a) {
                                  if (qv::UIRect* r = ref.Get())
                                      r->alpha = a;
                              })
                ->SetEase(AlphaAnimationCurve)
                ->SetTarget(&o);
        }
    }
}

}  // namespace quorvex
