#pragma once
#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/UIPointerHandler.h"

namespace qv {

class UIRect;
class UISprite;

/// A value 0..1 shown by a foreground sprite (a Filled sprite's fillAmount, or otherwise its
/// width as a share of this object's rectangle) and an optional thumb placed along it. Put it
/// beside the bar's rectangle. With `interactive` the player sets it by pressing and dragging
/// along the bar; without, it is a progress bar and lets presses through.
/// OnValueChanged is raised whenever the value changes (by code or by the player).
class UISlider : public Component, public UIPointerHandler {
    QV_COMPONENT(UISlider)
  public:
    float value = 1.0f;
    /// 0: continuous; n > 1: snaps to n evenly spaced values.
    int numberOfSteps = 0;
    bool interactive = false;
    Ref<UISprite> foreground;
    Ref<UIRect> thumb;
    Event<float> OnValueChanged;

    /// Designer fields: value, numberOfSteps, interactive, foreground, thumb.
    static void DescribeFields(FieldTableBuilder<UISlider>& b);

    /// Sets the value (clamped to 0..1, snapped to the steps); raises OnValueChanged when it changed.
    void SetValue(float v);
    float Value() const { return value; }

    void Start() override;
    void LateUpdate() override;

    bool TakesPointer() const override;
    bool TakesDrag() const override { return interactive; }
    void OnPointerPress(const UIPointerEvent& e) override;
    void OnDragStart(const UIPointerEvent& e) override;
    void OnDrag(const UIPointerEvent& e) override;

  private:
    void SetFromPointer(glm::vec2 rootPoint);
    void Show();
    float shownFullWidth = -1.0f;
};

}  // namespace qv
