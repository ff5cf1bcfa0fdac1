/*
 * Routes one pointer through press, drag and release, and keeps the state of that gesture in a
 * single static State. Process does the work once per frame and world: it lays out the roots,
 * drops handlers that are no longer active, then handles press, movement and release in that
 * order. HitTest picks the receiver from the draw order, so it depends on a layout having been
 * done. A press ends up in one of three ways: held by a handler, swallowed by a blocking
 * rectangle, or free.
 */
#include "engine/ui/UIEventSystem.h"

#include <glm/geometric.hpp>

#include "engine/app/DeviceInfo.h"
#include "engine/app/Input.h"
#include "engine/core/Component.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/UIPointerHandler.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIRoot.h"

namespace qv {
namespace {

// At most one of `pressed` and `dragging` is set: starting a drag clears `pressed`. `pressHeld`
// stays true until release even if both are empty, as after a press on nothing.
struct State {
    World* world = nullptr;
    long long frame = -1;
    bool freePress = false;
    bool pressTaken = false;
    Ref<Component> pressed;   // the handler that took the press
    Ref<Component> dragging;  // the handler that took the drag
    bool pressHeld = false;
    glm::vec2 pressPosition{0.0f};
    glm::vec2 lastPosition{0.0f};
};

State& S() {
    static State s;
    return s;
}

// UIPointerHandler is not a Component but a second base beside it, so the cast goes across the
// object and gives null for components without it.
UIPointerHandler* HandlerOf(Component* c) {
    return c ? dynamic_cast<UIPointerHandler*>(c) : nullptr;
}

// The first component of `object` that takes the pointer now.
Component* TakingHandler(GameObject& object) {
    for (const auto& c : object.Components()) {
        if (c->IsDestroying())
            continue;
        if (UIPointerHandler* h = HandlerOf(c.get()); h && h->TakesPointer())
            return c.get();
    }
    return nullptr;
}

// The nearest handler at or above `from` that takes drags.
Component* DragHandlerFrom(GameObject* from) {
    // The search starts at the pressed object itself, so its own drag handler wins over one on a
    // parent. That is how a press on a button can turn into a drag of the container around it.
    for (GameObject* o = from; o; o = o->Parent()) {
        for (const auto& c : o->Components()) {
            UIPointerHandler* h = HandlerOf(c.get());
            if (h && h->TakesPointer() && h->TakesDrag() && c->IsActiveAndEnabled())
                return c.get();
        }
    }
    return nullptr;
}

}  // namespace

glm::vec2 UIEventSystem::PixelsToRoot(glm::vec2 pixels) {
    // With 2 pixels per unit, pixel 300 is root unit 150.
    return pixels / UIRoot::PixelsPerUnit(DeviceInfo::ScreenSize());
}

glm::vec2 UIEventSystem::RootToPixels(glm::vec2 rootPoint) {
    return rootPoint * UIRoot::PixelsPerUnit(DeviceInfo::ScreenSize());
}

UIEventSystem::Hit UIEventSystem::HitTest(World& world, glm::vec2 p) {
    const std::vector<UIRoot*> roots = UIRoot::ActiveRoots(world);
    // Both loops run backwards because what is drawn last lies on top.
    for (auto root = roots.rbegin(); root != roots.rend(); ++root) {
        const std::vector<UIRect*>& order = (*root)->DrawOrder();
        for (auto it = order.rbegin(); it != order.rend(); ++it) {
            UIRect* r = *it;
            if (r->IsClipped() && !r->ClipBounds().Contains(p))
                continue;
            if (!r->ContainsRootPoint(p))
                continue;
            // A handler is asked before `blocksPointer`, so an object that has both receives the
            // press. A rectangle with neither lets the search go on to what lies beneath it.
            if (Component* c = TakingHandler(r->GetGameObject()))
                return Hit{r, HandlerOf(c), c};
            if (r->blocksPointer)
                return Hit{r, nullptr, nullptr};
        }
    }
    return {};
}

UIRect* UIEventSystem::TopmostRectAt(World& world, glm::vec2 p) {
    const std::vector<UIRoot*> roots = UIRoot::ActiveRoots(world);
    for (auto root = roots.rbegin(); root != roots.rend(); ++root) {
        const std::vector<UIRect*>& order = (*root)->DrawOrder();
        for (auto it = order.rbegin(); it != order.rend(); ++it) {
            UIRect* r = *it;
            // The root's own rectangle is left out, so a point over no other widget gives null.
            if (r == *root || (r->IsClipped() && !r->ClipBounds().Contains(p)))
                continue;
            if (r->ContainsRootPoint(p))
                return r;
        }
    }
    return nullptr;
}

// Runs Process first so that the hit test sees this frame's layout. `rootPoint` is left untouched
// if the object has no visible, laid-out rectangle, but is written even when something else covers
// the centre.
bool UIEventSystem::ReceivesPressAtCentre(World& world, GameObject& object, glm::vec2* rootPoint) {
    Process(world);
    const UIRect* rect = object.GetComponent<UIRect>();
    if (!rect || !object.ActiveInHierarchy() || !rect->IsLaidOut() || rect->WorldAlpha() <= 0.01f)
        return false;
    // The centre is taken in local space and then transformed, so it stays right for a rotated or
    // scaled widget.
    const glm::vec2 centre = glm::vec2(rect->ToRoot() * glm::vec3(rect->LocalBounds().Center(), 1.0f));
    if (rootPoint)
        *rootPoint = centre;
    const Hit hit = HitTest(world, centre);
    return hit.component && &hit.component->GetGameObject() == &object;
}

void UIEventSystem::Reset() {
    S() = State{};
}

bool UIEventSystem::FreePressThisFrame(World& world) {
    Process(world);
    return S().freePress;
}

bool UIEventSystem::PressTakenThisFrame(World& world) {
    Process(world);
    return S().pressTaken;
}

void UIEventSystem::Process(World& world) {
    State& s = S();
    const long long frame = Time::FrameCount();
    if (s.world == &world && s.frame == frame)
        return;
    // A new world (perhaps at the old one's address: its frame count starts again) starts afresh.
    if (s.world != &world || frame < s.frame) {
        s = State{};
        s.world = &world;
    }
    // The frame is recorded before any callback runs. A handler or FreePress listener that calls
    // one of the queries then returns at the check above instead of routing the same press again.
    s.frame = frame;
    s.freePress = false;
    s.pressTaken = false;
    const glm::ivec2 screen = DeviceInfo::ScreenSize();
    for (UIRoot* root : UIRoot::ActiveRoots(world))
        root->Layout(screen);

    const glm::vec2 pos = Input::GetPointerCanvasPosition();
    UIPointerEvent e;
    e.position = pos;
    // This is the start of the gesture already under way; a new press overwrites it below.
    e.pressPosition = s.pressPosition;

    // A handler that went away (destroyed, deactivated) mid-press simply loses it.
    if (s.pressed && !s.pressed->IsActiveAndEnabled())
        s.pressed.Reset();
    if (s.dragging && !s.dragging->IsActiveAndEnabled())
        s.dragging.Reset();

    // Press, movement and release are tested one after the other, not as alternatives, so a tap
    // that goes down and up within one frame still gives a click.
    if (Input::GetPointerDown()) {
        if (Input::PointerDownIsKeyOnly()) {
            s.freePress = true;  // Space: always the race tap, whatever lies under the mouse
        } else {
            s.pressed.Reset();
            s.dragging.Reset();
            s.pressHeld = true;
            s.pressPosition = s.lastPosition = pos;
            e.pressPosition = pos;
            const Hit hit = HitTest(world, pos);
            if (hit.rect) {
                // A blocking rectangle also counts as taking the press, although no handler is
                // called for it.
                s.pressTaken = true;
                if (hit.handler) {
                    s.pressed = Ref<Component>(hit.component);
                    hit.handler->OnPointerPress(e);
                }
            } else {
                s.freePress = true;
            }
        }
        if (s.freePress)
            FreePress.Invoke();
    }

    // `pressHeld` is set only by a press with a position, so holding Space never drags anything.
    if (s.pressHeld && Input::GetPointer()) {
        e.delta = pos - s.lastPosition;
        // The distance must exceed the threshold: a move of (12, 0) is still a press, while (9,
        // 12) has length 15 and starts a drag. Without a willing drag handler the press stays
        // alive and can still end in a click.
        if (!s.dragging && s.pressed && glm::length(pos - s.pressPosition) > kDragThreshold) {
            if (Component* d = DragHandlerFrom(&s.pressed->GetGameObject())) {
                // The pressed handler is told only when another component takes over; if it drags
                // itself, it gets OnDragStart alone.
                if (d != s.pressed.Get())
                    HandlerOf(s.pressed.Get())->OnPointerCancel();
                s.pressed.Reset();
                s.dragging = Ref<Component>(d);
                // The first delta covers the whole way from the press, so the distance spent on
                // the threshold is not lost: pressed at y 100 and now at 115, it is 15 even if the
                // last frame was at 110.
                e.delta = pos - s.pressPosition;
                HandlerOf(d)->OnDragStart(e);
            }
        } else if (s.dragging && e.delta != glm::vec2(0.0f)) {
            HandlerOf(s.dragging.Get())->OnDrag(e);
        }
        s.lastPosition = pos;
    }

    if (Input::GetPointerUp() && s.pressHeld) {
        s.pressHeld = false;
        e.delta = pos - s.lastPosition;
        // A drag ends with OnDragEnd only. `pressed` was cleared when it began, so no release or
        // click follows.
        if (s.dragging) {
            HandlerOf(s.dragging.Get())->OnDragEnd(e);
        } else if (s.pressed) {
            UIPointerHandler* h = HandlerOf(s.pressed.Get());
            const Hit hit = HitTest(world, pos);
            // The same component must be on top again, so sliding onto a neighbouring button
            // before letting go gives a release but no click.
            const bool over = hit.component == s.pressed.Get();
            h->OnPointerRelease(e, over);
            // The release handler may have destroyed or hidden it.
            if (over && s.pressed && s.pressed->IsActiveAndEnabled())
                h->OnPointerClick(e);
        }
        s.pressed.Reset();
        s.dragging.Reset();
    }
}

}  // namespace qv
