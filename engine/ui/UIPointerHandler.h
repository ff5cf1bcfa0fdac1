#pragma once
#include <glm/vec2.hpp>

namespace qv {

/// What the pointer did, in root reference units (y down).
struct UIPointerEvent {
    glm::vec2 position{0.0f};       ///< where the pointer is now
    glm::vec2 pressPosition{0.0f};  ///< where it went down
    glm::vec2 delta{0.0f};          ///< movement since the last event of this press
};

/// A component that takes the pointer (buttons, sliders, scroll views, input fields). Put it on
/// an object with a UIRect: that rectangle is where it can be hit. The UI's pointer routing
/// (UIEventSystem) sends each press to the top-most handler under the pointer, then the
/// release, the click and the drag to the same one.
///
/// Drags: a handler that does not drag (a button inside a scroll view) hands a press that moves
/// further than a few units to the nearest handler above it that does (the scroll view): the
/// first one gets OnPointerCancel, never a click.
class UIPointerHandler {
  public:
    virtual ~UIPointerHandler() = default;
    /// Whether it takes presses now (a disabled handler lets them through to what lies below).
    virtual bool TakesPointer() const { return true; }
    /// Whether it takes drags (scroll views, sliders).
    virtual bool TakesDrag() const { return false; }
    virtual void OnPointerPress(const UIPointerEvent&) {}
    /// The pointer let go; `over` tells whether it was still over the handler.
    virtual void OnPointerRelease(const UIPointerEvent&, bool /*over*/) {}
    /// Pressed and released over the handler without a drag.
    virtual void OnPointerClick(const UIPointerEvent&) {}
    /// The press went to a drag of another handler: no release, no click follows.
    virtual void OnPointerCancel() {}
    virtual void OnDragStart(const UIPointerEvent&) {}
    virtual void OnDrag(const UIPointerEvent&) {}
    virtual void OnDragEnd(const UIPointerEvent&) {}
};

}  // namespace qv
