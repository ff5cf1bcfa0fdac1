/*
 * Scrolls a content rectangle inside a window rectangle by moving the content's Transform. Drag
 * events move the content directly and build up a velocity; once the drag ends, LateUpdate coasts
 * on that velocity, pulls overshot content back and refreshes the scroll bar. Positions are
 * measured on the rectangles of the last layout, so a move shows up in Overshoot and
 * ScrollFraction only after the next one. The dragging flag keeps the coasting and the spring from
 * working against the finger.
 */
#include "engine/ui/UIScrollView.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISprite.h"

namespace qv {
namespace {

// The box around a rectangle and every laid-out rectangle under it.
UIBounds Extent(const UIRect& content) {
    // Inverted start values: the first laid-out rectangle replaces both, and if there is none mn
    // stays above mx and the content's own bounds are used.
    glm::vec2 mn(1e30f), mx(-1e30f);
    for (const UIRect* r : content.GetGameObject().GetComponentsInChildren<UIRect>()) {
        if (!r->IsLaidOut())
            continue;
        const UIBounds b = r->Bounds();
        mn = glm::min(mn, b.Min());
        mx = glm::max(mx, b.Max());
    }
    if (mn.x > mx.x)
        return content.Bounds();
    return UIBounds::FromMinMax(mn, mx);
}

// Signed distance past an end along one axis, 0 when the window is covered. With a window from 0
// to 400 and content 1000 long, start 30 gives 30, start -200 gives 0, and start -700 ends at 300
// and gives -100. Content shorter than the window has no room to scroll, so its distance from the
// window's start counts in both directions.
float Past(float start, float length, float windowStart, float windowLength) {
    if (length <= windowLength || start > windowStart)
        return start - windowStart;
    const float end = start + length, windowEnd = windowStart + windowLength;
    return end < windowEnd ? end - windowEnd : 0.0f;
}

}  // namespace

// The unnamed pointer only selects the overload. The numbers must match the enumerators' order in
// ScrollMovement.
const EnumInfo& DescribeEnum(ScrollMovement*) {
    static const EnumInfo info{"ScrollMovement", {{"Horizontal", 0}, {"Vertical", 1}, {"Both", 2}}};
    return info;
}

void UIScrollView::DescribeFields(FieldTableBuilder<UIScrollView>& b) {
    b.Name("UIScrollView")
        .Field("content", &UIScrollView::content)
        .Field("scrollBar", &UIScrollView::scrollBar)
        .Field("movement", &UIScrollView::movement)
        .Field("momentum", &UIScrollView::momentum)
        .Field("springStrength", &UIScrollView::springStrength);
}

// A mask to multiply with: a drag of (5, 12) becomes (0, 12) in a vertical view.
glm::vec2 UIScrollView::Axis() const {
    switch (movement) {
        case ScrollMovement::Horizontal:
            return {1.0f, 0.0f};
        case ScrollMovement::Vertical:
            return {0.0f, 1.0f};
        case ScrollMovement::Both:
            break;
    }
    return {1.0f, 1.0f};
}

bool UIScrollView::TakesPointer() const {
    return IsActiveAndEnabled() && content;
}

glm::vec2 UIScrollView::Overshoot() const {
    const UIRect* window = GetComponent<UIRect>();
    if (!window || !content || !content->IsLaidOut())
        return glm::vec2(0.0f);
    const UIBounds w = window->Bounds(), e = Extent(*content);
    return glm::vec2(Past(e.x, e.width, w.x, w.width), Past(e.y, e.height, w.y, w.height)) * Axis();
}

void UIScrollView::MoveContent(glm::vec2 delta) {
    if (UIRect* c = content.Get()) {
        Transform& t = c->GetTransform();
        const glm::vec3 p = t.LocalPosition();
        t.SetLocalPosition({p.x + delta.x, p.y + delta.y, p.z});
    }
}

// With content 1000 high in a window 400 high the range is 600; a content top 150 above the
// window's top gives 0.25. Content past an end reads as 0 or 1, content that fits reads as 0, and
// Both reports the vertical axis.
float UIScrollView::ScrollFraction() const {
    const UIRect* window = GetComponent<UIRect>();
    if (!window || !content || !content->IsLaidOut())
        return 0.0f;
    const UIBounds w = window->Bounds(), e = Extent(*content);
    const bool horizontal = movement == ScrollMovement::Horizontal;
    const float range = horizontal ? e.width - w.width : e.height - w.height;
    if (range <= 0.0f)
        return 0.0f;
    const float off = horizontal ? w.x - e.x : w.y - e.y;
    return std::clamp(off / range, 0.0f, 1.0f);
}

void UIScrollView::SetScrollFraction(float fraction) {
    const UIRect* window = GetComponent<UIRect>();
    if (!window || !content || !content->IsLaidOut())
        return;
    const UIBounds w = window->Bounds(), e = Extent(*content);
    const bool horizontal = movement == ScrollMovement::Horizontal;
    const float range = std::max(0.0f, horizontal ? e.width - w.width : e.height - w.height);
    const float want = std::clamp(std::isfinite(fraction) ? fraction : 0.0f, 0.0f, 1.0f) * range;
    const float now = horizontal ? w.x - e.x : w.y - e.y;
    // Moves by the difference between the present and the wanted offset. With a range of 600 and
    // the content scrolled by 150, fraction 0.5 wants 300 and moves the content by -150, which is
    // up.
    MoveContent(horizontal ? glm::vec2(now - want, 0.0f) : glm::vec2(0.0f, now - want));
    // Left alone, the remaining speed would carry the content away from the position just set.
    velocity = glm::vec2(0.0f);
}

void UIScrollView::OnPointerPress(const UIPointerEvent&) {
    velocity = glm::vec2(0.0f);  // a touch stops the coasting
}

void UIScrollView::OnDragStart(const UIPointerEvent& e) {
    dragging = true;
    velocity = glm::vec2(0.0f);
    // Dated one frame back so that OnDrag divides the first delta by a whole frame. With the
    // current time the difference would be 0 and the 1/240 floor would overstate the speed.
    lastDragTime = Time::UnscaledTime() - Time::UnscaledDeltaTime();
    OnDrag(e);
}

void UIScrollView::OnDrag(const UIPointerEvent& e) {
    // Dropping the cross-axis part here keeps it out of the velocity too.
    glm::vec2 d = e.delta * Axis();
    const glm::vec2 over = Overshoot();
    // Past an end the content follows the finger at half the pace.
    for (int i = 0; i < 2; ++i)
        if ((over[i] > 0.0f && d[i] > 0.0f) || (over[i] < 0.0f && d[i] < 0.0f))
            d[i] *= 0.5f;
    MoveContent(d);
    // Frame time, not the wall clock: pointer moves arrive once a frame, and headless runs
    // simulate their frames.
    const double now = Time::UnscaledTime();
    // The floor prevents a division by zero when two moves fall into one frame.
    const float dt = static_cast<float>(std::max(1.0 / 240.0, now - lastDragTime));
    lastDragTime = now;
    // Smoothed so that one jittery frame does not decide the fling.
    velocity = velocity * 0.5f + (d / dt) * 0.5f;
}

void UIScrollView::OnDragEnd(const UIPointerEvent&) {
    dragging = false;
    // A finger held still before letting go throws nothing.
    if (Time::UnscaledTime() - lastDragTime > 0.1)
        velocity = glm::vec2(0.0f);
}

void UIScrollView::LateUpdate() {
    const float dt = Time::UnscaledDeltaTime();
    // A zero frame time moves nothing, so coasting and spring are left out.
    if (!dragging && dt > 0.0f) {
        const glm::vec2 over = Overshoot();
        if (glm::length(velocity) > 1.0f) {
            MoveContent(velocity * dt);
            // Raising to the power dt makes the decay independent of the frame rate: with momentum
            // 0.1 a speed of 1000 falls to 100 after one second, at 60 frames per second by a
            // factor of about 0.962 a frame.
            velocity *= std::pow(std::clamp(momentum, 0.0f, 1.0f), dt);
            for (int i = 0; i < 2; ++i)
                if (over[i] != 0.0f)
                    velocity[i] *= 0.5f;  // coasting past an end dies quickly
        } else {
            velocity = glm::vec2(0.0f);
        }
        if (over != glm::vec2(0.0f)) {
            // With strength 12 and a 1/60 s frame k is 0.2, so an overshoot of 100 shrinks by 20.
            // The cap at 1 keeps a long frame from throwing the content past its resting place.
            const float k = std::min(1.0f, springStrength * dt);
            glm::vec2 back = -over * k;
            // The last fraction of a unit snaps home rather than creeping for ever.
            for (int i = 0; i < 2; ++i)
                if (std::abs(over[i]) < 0.5f)
                    back[i] = -over[i];
            MoveContent(back);
        }
    }
    ShowScrollBar();
}

void UIScrollView::ShowScrollBar() {
    UISprite* bar = scrollBar.Get();
    const UIRect* window = GetComponent<UIRect>();
    if (!bar || !window || !content || !content->IsLaidOut())
        return;
    const UIBounds w = window->Bounds(), e = Extent(*content);
    const bool horizontal = movement == ScrollMovement::Horizontal;
    // The max avoids dividing by an empty extent, and the 0.05 floor keeps the bar from vanishing
    // beside very long content.
    const float visible = std::clamp(
        horizontal ? w.width / std::max(1.0f, e.width) : w.height / std::max(1.0f, e.height), 0.05f, 1.0f);
    const float f = ScrollFraction();
    // The bar is a strip along the window's far edge, sized to the visible share.
    if (horizontal) {
        bar->anchors = glm::vec4(visible < 1.0f ? f * (1.0f - visible) : 0.0f, 1.0f,
                                 visible < 1.0f ? f * (1.0f - visible) + visible : 1.0f, 1.0f);
        bar->offsets = glm::vec4(0.0f, -8.0f, 0.0f, -2.0f);
    } else {
        // The bar's start travels over the share it does not cover itself. With 0.4 visible and f
        // 0.25 it spans 0.15 to 0.55, and with f 1 it spans 0.6 to 1.
        bar->anchors = glm::vec4(1.0f, f * (1.0f - visible), 1.0f, f * (1.0f - visible) + visible);
        bar->offsets = glm::vec4(-8.0f, 0.0f, -2.0f, 0.0f);
    }
    // Hidden through alpha when everything fits, so the sprite stays enabled and returns by itself
    // once the content grows.
    bar->alpha = visible >= 1.0f ? 0.0f : 1.0f;
}

}  // namespace qv
