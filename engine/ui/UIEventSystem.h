#pragma once
#include <glm/vec2.hpp>

#include "engine/core/Event.h"

namespace qv {

class Component;
class GameObject;
class UIPointerHandler;
class UIRect;
class World;

/// Routes the pointer to the UI, once per frame: lays out every active UIRoot, sends a press to
/// the top-most widget under the pointer that takes it (UIPointerHandler, or a rectangle that
/// blocks the pointer), then the release, the click and drags to the same one.
///
/// The race tap: a press that no widget takes, or any press of the Space key (it has no
/// position of its own), is a free press — FreePressThisFrame, and the FreePress event. The game
/// reads it instead of Input::GetPointerDown, so a tap on a pause button never jumps.
///
/// Order: the first caller in a frame does the work (UIRoot::Update calls it; so does every
/// query below), so the answer does not depend on which component's Update runs first. Main
/// thread only; the state belongs to the world that was processed last.
class UIEventSystem {
  public:
    /// What lies under a point.
    struct Hit {
        UIRect* rect = nullptr;               ///< the rectangle that took it (null: nothing)
        UIPointerHandler* handler = nullptr;  ///< its handler (null for a blocking rectangle)
        Component* component = nullptr;       ///< the handler as a component
    };

    /// Raised once per free press, during the frame's routing.
    static inline Event<> FreePress;

    /// Lays out and routes this frame's pointer for `world`; later calls in the same frame do
    /// nothing.
    static void Process(World& world);
    /// True when this frame's press was a free press (see the class comment).
    static bool FreePressThisFrame(World& world);
    /// True when a widget took this frame's press.
    static bool PressTakenThisFrame(World& world);
    /// The top-most widget that takes the pointer at `rootPoint` (reference units), from the
    /// last layout; clip rectangles apply.
    static Hit HitTest(World& world, glm::vec2 rootPoint);
    /// The top-most drawn rectangle of any kind at `rootPoint` (the debug view).
    static UIRect* TopmostRectAt(World& world, glm::vec2 rootPoint);
    /// True when a press at the centre of `object`'s rectangle would reach a pointer handler on
    /// `object` (nothing covers it); `rootPoint` receives that centre. Scripted taps use it.
    static bool ReceivesPressAtCentre(World& world, GameObject& object, glm::vec2* rootPoint = nullptr);
    /// Root reference units → window pixels for the current screen, and back.
    static glm::vec2 RootToPixels(glm::vec2 rootPoint);
    static glm::vec2 PixelsToRoot(glm::vec2 pixels);
    /// Press movement (reference units) after which a press becomes a drag.
    static constexpr float kDragThreshold = 12.0f;
    /// Forgets presses and drags in progress (tests, world teardown).
    static void Reset();
};

}  // namespace qv
