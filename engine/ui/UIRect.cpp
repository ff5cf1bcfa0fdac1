/*
 * Turns anchors and offsets into rectangles and converts points between a widget's own frame and
 * root units. The setters write the placement fields; the query methods combine those fields with
 * the parent rectangle, matrices and frame number kept from the last layout, so their answers are
 * as old as that layout. For a widget that has not been laid out, RestRect redoes the placement
 * against the nearest enabled rectangle above.
 */
#include "engine/ui/UIRect.h"

#include <algorithm>

#include <cmath>
#include <glm/common.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/UIButton.h"

namespace qv {

void UIRect::DescribeFields(FieldTableBuilder<UIRect>& b) {
    b.Name("UIRect")
        .Field("anchors", &UIRect::anchors)
        .Field("offsets", &UIRect::offsets)
        .Field("pivot", &UIRect::pivot)
        .Field("alpha", &UIRect::alpha)
        .Field("blocksPointer", &UIRect::blocksPointer);
}

// The offsets depend on the pivot held now, so set `pivot` first. With pivot 0.5, position (10, 0)
// and size (100, 40) they become -40, -20, 60, 20.
void UIRect::SetPlacement(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    anchors = glm::vec4(anchor.x, anchor.y, anchor.x, anchor.y);
    const float left = position.x - pivot.x * size.x;
    const float top = position.y - pivot.y * size.y;
    offsets = glm::vec4(left, top, left + size.x, top + size.y);
}

void UIRect::SetStretch(float left, float top, float right, float bottom) {
    anchors = glm::vec4(0.0f, 0.0f, 1.0f, 1.0f);
    // Negated because offsets are added to the far anchor lines: an inset of 10 on the right is an
    // offset of -10.
    offsets = glm::vec4(left, top, -right, -bottom);
}

glm::vec2 UIRect::Size() const {
    return {parentRect.width * (anchors.z - anchors.x) + offsets.z - offsets.x,
            parentRect.height * (anchors.w - anchors.y) + offsets.w - offsets.y};
}

void UIRect::SetSize(glm::vec2 size) {
    const glm::vec2 delta = size - Size();
    // The growth is split about the pivot: with pivot.x 0.25 and 40 units more width, the left
    // edge moves by -10 and the right by +30.
    offsets.x -= pivot.x * delta.x;
    offsets.z += (1.0f - pivot.x) * delta.x;
    offsets.y -= pivot.y * delta.y;
    offsets.w += (1.0f - pivot.y) * delta.y;
    // Keep the computed rectangle in step until the next layout, so that code reading it back in
    // the same frame sees the new size.
    rect.x += -pivot.x * delta.x;
    rect.y += -pivot.y * delta.y;
    rect.width += delta.x;
    rect.height += delta.y;
}

UIBounds UIRect::Bounds() const {
    const glm::vec2 corners[4] = {
        {rect.x, rect.y}, {rect.Right(), rect.y}, {rect.x, rect.Bottom()}, {rect.Right(), rect.Bottom()}};
    // Inverted limits, so the first corner replaces both; a turn can make any corner the
    // outermost, hence all four.
    glm::vec2 mn(1e30f), mx(-1e30f);
    for (const glm::vec2& c : corners) {
        const glm::vec3 p = toRoot * glm::vec3(c, 1.0f);
        mn = glm::min(mn, glm::vec2(p));
        mx = glm::max(mx, glm::vec2(p));
    }
    return UIBounds::FromMinMax(mn, mx);
}

glm::vec2 UIRect::RootToLocal(glm::vec2 p) const {
    return glm::vec2(fromRoot * glm::vec3(p, 1.0f));
}

namespace {

// The rectangle `r` gets against `parentRect` before its Transform (what the layout computes).
UIBounds RestRect(const UIRect& r, const UIBounds& parentRect) {
    const float l = parentRect.x + parentRect.width * r.anchors.x + r.offsets.x;
    const float t = parentRect.y + parentRect.height * r.anchors.y + r.offsets.y;
    const float rr = parentRect.x + parentRect.width * r.anchors.z + r.offsets.z;
    const float b = parentRect.y + parentRect.height * r.anchors.w + r.offsets.w;
    return UIBounds{l, t, rr - l, b - t};
}

}  // namespace

const UIRect* UIRect::RectAbove() const {
    for (const GameObject* o = GetGameObject().Parent(); o; o = o->Parent())
        if (const auto* r = o->GetComponent<UIRect>(); r && r->Enabled())
            return r;
    return nullptr;
}

std::optional<glm::vec3> UIRect::LocalPositionFor(glm::vec2 p) const {
    const UIRect* above = RectAbove();
    if (!above || !above->IsLaidOut())
        return std::nullopt;
    // Placed from the fields, not from `rect`, which may never have been computed for this widget.
    const UIBounds rest = RestRect(*this, above->LocalBounds());
    const glm::vec2 restPivot{rest.x + rest.width * pivot.x, rest.y + rest.height * pivot.y};
    return glm::vec3(above->RootToLocal(p) - restPivot, 0.0f);
}

std::optional<glm::vec2> UIRect::RootCentre() const {
    if (GetGameObject().ActiveInHierarchy() && IsLaidOut())
        return Bounds().Center();
    const UIRect* above = RectAbove();
    if (!above || !above->IsLaidOut() || !above->GetGameObject().ActiveInHierarchy())
        return std::nullopt;
    const glm::vec2 at =
        RestRect(*this, above->LocalBounds()).Center() + glm::vec2(GetTransform().LocalPosition());
    return glm::vec2(above->ToRoot() * glm::vec3(at, 1.0f));
}

bool UIRect::ContainsRootPoint(glm::vec2 p) const {
    // Tested in the widget's own frame, so a turned rectangle is hit by its true shape, not by the
    // box Bounds returns.
    const glm::vec3 local = fromRoot * glm::vec3(p, 1.0f);
    return rect.Contains(glm::vec2(local));
}

void UIRect::Fill(UIDrawList&) {}

bool UIRect::IsGreyed() const {
    const UIButton* button = GetComponent<UIButton>();
    return button && button->IsGreyed();
}

}  // namespace qv
