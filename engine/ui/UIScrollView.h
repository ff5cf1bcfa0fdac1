#pragma once
#include <glm/vec2.hpp>

#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/UIPointerHandler.h"

namespace qv {

class UIRect;
class UISprite;

/// Which way a scroll view moves.
enum class ScrollMovement { Horizontal, Vertical, Both };
const EnumInfo& DescribeEnum(ScrollMovement*);

/// Drag to scroll: put it beside a clipping UIPanel (the window) and give it `content` (a child
/// whose Transform it moves). Dragging moves the content with the pointer (with half the pull
/// past the ends); letting go keeps the speed and lets it slow down (`momentum`), and content
/// past an end springs back. Presses on buttons inside still click; a press that moves becomes
/// the scroll view's drag.
///
/// The content's extent is the box around the content's rectangle and every rectangle under
/// it, from the last layout. An optional `scrollBar` sprite inside the window shows the visible
/// share and the position along the movement axis.
class UIScrollView : public Component, public UIPointerHandler {
    QV_COMPONENT(UIScrollView)
  public:
    Ref<UIRect> content;
    Ref<UISprite> scrollBar;
    ScrollMovement movement = ScrollMovement::Vertical;
    /// Share of the speed kept after one second of coasting (0..1).
    float momentum = 0.1f;
    /// How fast content past an end springs back (1/s).
    float springStrength = 12.0f;

    /// Designer fields: content, scrollBar, movement, momentum, springStrength.
    static void DescribeFields(FieldTableBuilder<UIScrollView>& b);

    /// Scroll position 0..1 along the movement axis (0 = start; vertical: top).
    float ScrollFraction() const;
    /// Moves the content so that the position along the axis is `fraction` (0..1).
    void SetScrollFraction(float fraction);
    /// Pointer speed kept for coasting (units per second).
    glm::vec2 Velocity() const { return velocity; }
    bool IsDragging() const { return dragging; }

    void LateUpdate() override;

    bool TakesDrag() const override { return true; }
    bool TakesPointer() const override;
    void OnPointerPress(const UIPointerEvent& e) override;
    void OnDragStart(const UIPointerEvent& e) override;
    void OnDrag(const UIPointerEvent& e) override;
    void OnDragEnd(const UIPointerEvent& e) override;

  private:
    glm::vec2 Axis() const;
    /// How far the content lies past its ends (positive: too far along +axis), from the last layout.
    glm::vec2 Overshoot() const;
    void MoveContent(glm::vec2 delta);
    void ShowScrollBar();

    glm::vec2 velocity{0.0f};
    double lastDragTime = 0.0;
    bool dragging = false;
};

}  // namespace qv
