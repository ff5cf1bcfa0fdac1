#pragma once
#include <glm/vec3.hpp>

#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/UIPointerHandler.h"

namespace qv {

class UIRect;

/// A clickable rectangle: put it beside a UIRect (usually a UISprite) whose rectangle is the
/// button. Pressing darkens and shrinks the whole button (its children too) while the pointer
/// is held over it; a click (press and release over it, no drag) raises OnClick.
///
/// Greyed (SetGreyed): drawn in grey and OnClick is not raised, but the button still takes the
/// press — it does not fall through to what lies below (a race tap) — and raises OnClickGreyed,
/// where a screen plays its refusal wiggle. A disabled component or inactive object takes
/// nothing.
class UIButton : public Component, public UIPointerHandler {
    QV_COMPONENT(UIButton)
  public:
    /// Colour multiplier while pressed.
    glm::vec3 pressedTint{0.82f, 0.82f, 0.82f};
    /// Scale while pressed (about the rectangle's pivot).
    float pressedScale = 0.94f;
    /// Colour multiplier while greyed (on top of the grey).
    glm::vec3 greyedTint{0.85f, 0.85f, 0.85f};
    /// Start greyed (SetGreyed changes it).
    bool greyed = false;

    /// Raised on a click of a button that is not greyed.
    Event<> OnClick;
    /// Raised on a click of a greyed button.
    Event<> OnClickGreyed;

    /// Designer fields: pressedTint, pressedScale, greyedTint, greyed.
    static void DescribeFields(FieldTableBuilder<UIButton>& b);

    void SetGreyed(bool value);
    bool IsGreyed() const { return greyed; }
    /// True while pressed and the pointer is over it.
    bool IsPressed() const { return pressed && over; }
    /// Raises the click as if the player had clicked (for scripted play prefer the real pointer).
    void Click();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    bool TakesPointer() const override;
    void OnPointerPress(const UIPointerEvent& e) override;
    void OnPointerRelease(const UIPointerEvent& e, bool over) override;
    void OnPointerClick(const UIPointerEvent& e) override;
    void OnPointerCancel() override;

  private:
    void ApplyLook();
    bool pressed = false;
    bool over = false;
};

}  // namespace qv
