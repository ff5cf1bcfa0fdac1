/*
 * Keeps two flags, `pressed` and `over`, from pointer events and derives the button's look from
 * them. The handlers change the flags and then call ApplyLook, which writes grey, tint and scale
 * into the UIRect beside the button.
 */
#include "engine/ui/UIButton.h"

#include "engine/app/Input.h"
#include "engine/ui/UIRect.h"

namespace qv {

void UIButton::DescribeFields(FieldTableBuilder<UIButton>& b) {
    b.Name("UIButton")
        .Field("pressedTint", &UIButton::pressedTint)
        .Field("pressedScale", &UIButton::pressedScale)
        .Field("greyedTint", &UIButton::greyedTint)
        .Field("greyed", &UIButton::greyed);
}

void UIButton::SetGreyed(bool value) {
    greyed = value;
    ApplyLook();
}

void UIButton::ApplyLook() {
    UIRect* rect = GetComponent<UIRect>();
    if (!rect)
        return;
    const bool down = pressed && over && IsActiveAndEnabled();
    rect->lookGrey = greyed;
    // The tints multiply: with the defaults, a greyed button held down gets 0.85 * 0.82 = 0.697
    // per channel.
    rect->lookTint = (greyed ? greyedTint : glm::vec3(1.0f)) * (down ? pressedTint : glm::vec3(1.0f));
    rect->lookScale = down ? pressedScale : 1.0f;
}

void UIButton::Click() {
    if (greyed)
        OnClickGreyed.Invoke();
    else
        OnClick.Invoke();
}

void UIButton::OnEnable() {
    ApplyLook();
}

void UIButton::OnDisable() {
    // Dropping the press here keeps a button disabled while held from coming back looking pressed.
    pressed = over = false;
    ApplyLook();
}

void UIButton::Update() {
    // Follow the pointer while held: sliding off the button lifts the pressed look.
    if (pressed) {
        const UIRect* rect = GetComponent<UIRect>();
        over = rect && rect->ContainsRootPoint(Input::GetPointerCanvasPosition());
    }
    // Runs each update even when not held, so a direct write to `greyed` or a tint also shows.
    ApplyLook();
}

bool UIButton::TakesPointer() const {
    return IsActiveAndEnabled();
}

void UIButton::OnPointerPress(const UIPointerEvent&) {
    pressed = over = true;
    ApplyLook();
}

void UIButton::OnPointerRelease(const UIPointerEvent&, bool) {
    pressed = over = false;
    ApplyLook();
}

void UIButton::OnPointerClick(const UIPointerEvent&) {
    Click();
}

void UIButton::OnPointerCancel() {
    pressed = over = false;
    ApplyLook();
}

}  // namespace qv
