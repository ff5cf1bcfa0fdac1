/*
 * Keeps a value between 0 and 1 and shows it by resizing a foreground sprite and placing a thumb.
 * Pointer events go through SetFromPointer into SetValue, which clamps, snaps, redraws and then
 * raises the event. LateUpdate repeats only the drawing.
 */
#include "engine/ui/UISlider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/UIRect.h"
#include "engine/ui/UISprite.h"

namespace qv {

void UISlider::DescribeFields(FieldTableBuilder<UISlider>& b) {
    b.Name("UISlider")
        .Field("value", &UISlider::value)
        .Field("numberOfSteps", &UISlider::numberOfSteps)
        .Field("interactive", &UISlider::interactive)
        .Field("foreground", &UISlider::foreground)
        .Field("thumb", &UISlider::thumb);
}

void UISlider::SetValue(float v) {
    v = std::clamp(std::isfinite(v) ? v : 0.0f, 0.0f, 1.0f);
    if (numberOfSteps > 1) {
        const float steps = static_cast<float>(numberOfSteps - 1);
        // With 5 steps there are 4 gaps: 0.6 becomes 2.4, rounds to 2 and gives 0.5.
        v = std::round(v * steps) / steps;
    }
    const bool changed = v != value;
    value = v;
    // Runs before the event, so listeners find the sprites already matching the new value.
    Show();
    if (changed)
        OnValueChanged.Invoke(value);
}

void UISlider::Start() {
    // Brings a value set in the designer into range and onto a step; the event is raised only if
    // that altered it.
    SetValue(value);
}

void UISlider::LateUpdate() {
    Show();  // the bar may have been resized since
}

void UISlider::Show() {
    const UIRect* bar = GetComponent<UIRect>();
    if (UISprite* fg = foreground.Get()) {
        if (fg->type == SpriteType::Filled) {
            fg->fillAmount = value;
        } else if (bar) {
            // A plain foreground grows from the bar's left edge.
            const glm::vec2 size = bar->Size();
            fg->anchors = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
            fg->offsets = glm::vec4(0.0f, 0.0f, size.x * value, 0.0f);
        }
    }
    if (UIRect* t = thumb.Get(); t && bar) {
        const glm::vec2 size = bar->Size();
        t->anchors = glm::vec4(0.0f, 0.5f, 0.0f, 0.5f);
        const glm::vec2 ts = t->Size();
        const float x = size.x * value;
        // Centres the thumb on the value: a 20 x 20 thumb on a bar 200 wide at 0.25 gets offsets
        // (40, -10, 60, 10). Anchors refer to the rectangle above, so the bar has to be that
        // rectangle.
        t->offsets = glm::vec4(x - ts.x * 0.5f, -ts.y * 0.5f, x + ts.x * 0.5f, ts.y * 0.5f);
    }
}

bool UISlider::TakesPointer() const {
    return interactive && IsActiveAndEnabled();
}

void UISlider::SetFromPointer(glm::vec2 rootPoint) {
    const UIRect* bar = GetComponent<UIRect>();
    if (!bar || bar->LocalBounds().width <= 0.0f)
        return;
    const glm::vec2 local = bar->RootToLocal(rootPoint);
    // The bar's left edge need not be at 0 in its local frame: with x 100 and width 200, a local x
    // of 150 gives 0.25. Points beyond either end are clamped by SetValue.
    SetValue((local.x - bar->LocalBounds().x) / bar->LocalBounds().width);
}

void UISlider::OnPointerPress(const UIPointerEvent& e) {
    SetFromPointer(e.position);
}

void UISlider::OnDragStart(const UIPointerEvent& e) {
    SetFromPointer(e.position);
}

void UISlider::OnDrag(const UIPointerEvent& e) {
    SetFromPointer(e.position);
}

}  // namespace qv
