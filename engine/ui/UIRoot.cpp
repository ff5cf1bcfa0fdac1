/*
 * Lays out a tree of UI rectangles in reference units and keeps a shared list of enabled roots.
 * Layout resets the root's own frame, alpha, tint and clip, then Walk goes down the Transform
 * hierarchy depth first and has Place derive each enabled rectangle from the one above it. A
 * parent must be placed before its children, because they multiply onto its values. ActiveRoots
 * filters the static list that OnEnable and OnDisable maintain.
 */
#include "engine/ui/UIRoot.h"

#include <algorithm>

#include <cmath>
#include <glm/common.hpp>
#include <glm/matrix.hpp>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/UIPanel.h"

namespace qv {
namespace {

constexpr float kReferenceHeight = 1280.0f;

glm::mat3 Translate(glm::vec2 t) {
    glm::mat3 m(1.0f);
    m[2] = glm::vec3(t, 1.0f);
    return m;
}

// The Transform's part in a rectangle's frame: move by the local position, turn by the z angle
// and scale about `pivot`. Only x, y and the z turn matter on a flat screen.
glm::mat3 LocalFrame(const Transform& t, glm::vec2 pivot, float extraScale = 1.0f) {
    const glm::vec3 pos = t.LocalPosition();
    const glm::vec3 scale = t.LocalScale() * extraScale;
    const glm::quat q = t.LocalRotation();
    // The z angle of a turn about z alone (the only kind a UI uses); other turns are ignored.
    const float angle = 2.0f * std::atan2(q.z, q.w);
    // With y pointing down, a positive angle turns x towards +y, which looks clockwise on screen.
    const float c = std::cos(angle), s = std::sin(angle);
    glm::mat3 rs(1.0f);
    rs[0] = glm::vec3(c * scale.x, s * scale.x, 0.0f);
    rs[1] = glm::vec3(-s * scale.y, c * scale.y, 0.0f);
    // Read right to left: the pivot goes to the origin, is scaled and turned there, then goes back
    // shifted by the position. With pivot (100, 50), position (10, 0) and scale 2, the point (110,
    // 50) lands on (130, 50).
    return Translate(pivot + glm::vec2(pos)) * rs * Translate(-pivot);
}

}  // namespace

void UIRoot::DescribeFields(FieldTableBuilder<UIRoot>& b) {
    b.Name("UIRoot").Field("sortOrder", &UIRoot::sortOrder).Field("alpha", &UIRoot::alpha);
}

glm::vec2 UIRoot::ReferenceSize(glm::ivec2 screen) {
    // A zero width is caught as well as a zero height, since ProjectWorldPoint uses size.x /
    // size.y as the aspect ratio.
    if (screen.y <= 0 || screen.x <= 0)
        return {720.0f, kReferenceHeight};
    return {static_cast<float>(screen.x) * kReferenceHeight / static_cast<float>(screen.y), kReferenceHeight};
}

float UIRoot::PixelsPerUnit(glm::ivec2 screen) {
    if (screen.y <= 0 || screen.x <= 0)
        return 1.0f;
    return static_cast<float>(screen.y) / kReferenceHeight;
}

std::optional<glm::vec2> UIRoot::ProjectWorldPoint(const Camera& camera, const glm::vec3& world,
                                                   glm::ivec2 screen, float* depth) {
    const glm::vec2 size = ReferenceSize(screen);
    const glm::vec4 clip =
        camera.ProjectionMatrix(size.x / size.y) * camera.ViewMatrix() * glm::vec4(world, 1.0f);
    // Written before the test below, so the caller gets the depth even when no point is returned.
    if (depth)
        *depth = clip.w;
    // Perspective clip w is the distance along the view axis (orthographic: 1).
    if (!(clip.w > 1e-4f) || !std::isfinite(clip.x) || !std::isfinite(clip.y))
        return std::nullopt;
    const glm::vec2 ndc{clip.x / clip.w, clip.y / clip.w};
    // Clip space has y up and the root has y down, hence the flipped sign. On a 720 x 1280
    // reference screen, ndc (0.5, 0.5) gives (540, 320).
    return glm::vec2((ndc.x * 0.5f + 0.5f) * size.x, (0.5f - ndc.y * 0.5f) * size.y);
}

void UIRoot::Layout(glm::ivec2 screen) {
    screenPixels = screen;
    pixelsPerUnit = PixelsPerUnit(screen);
    order.clear();
    const glm::vec2 size = ReferenceSize(screen);
    // The root's Transform plays no part: its frame is the identity and Walk starts with its
    // children. Its alpha, tint and grey do count, and must be set before Walk because Place
    // combines them downwards.
    UIRect& self = *this;
    self.root = this;
    self.parentRect = UIBounds{0, 0, size.x, size.y};
    self.rect = self.parentRect;
    self.toRoot = glm::mat3(1.0f);
    self.fromRoot = glm::mat3(1.0f);
    self.worldAlpha = std::clamp(alpha, 0.0f, 1.0f);
    self.worldTint = lookTint;
    self.worldGrey = lookGrey;
    self.clipped = false;
    self.clip = self.rect;
    self.laidOutFrame = Time::FrameCount();
    order.push_back(this);
    Walk(GetTransform(), *this, rect, toRoot);
}

void UIRoot::Place(UIRect& r, const UIRect& above, const UIBounds& parentRect,
                   const glm::mat3& parentToRoot) {
    r.root = this;
    r.parentRect = parentRect;
    // Anchors are shares of the parent rectangle, offsets are units added to them. Anchors (0, 0,
    // 1, 1) with offsets (10, 10, -10, -10) in a 720 x 1280 parent give x 10, y 10, width 700,
    // height 1260.
    const float l = parentRect.x + parentRect.width * r.anchors.x + r.offsets.x;
    const float t = parentRect.y + parentRect.height * r.anchors.y + r.offsets.y;
    const float rr = parentRect.x + parentRect.width * r.anchors.z + r.offsets.z;
    const float b = parentRect.y + parentRect.height * r.anchors.w + r.offsets.w;
    r.rect = UIBounds{l, t, rr - l, b - t};
    r.toRoot = parentToRoot * LocalFrame(r.GetTransform(), r.PivotPoint(), r.lookScale);
    // The determinant is the area scale, so a uniform scale of about 0.000001 or less counts as
    // nothing.
    const float det = glm::determinant(r.toRoot);
    // Scaled to nothing: no point can be inside it.
    r.fromRoot = std::abs(det) > 1e-12f && std::isfinite(det) ? glm::inverse(r.toRoot) : glm::mat3(0.0f);
    r.worldAlpha = above.worldAlpha * std::clamp(std::isfinite(r.alpha) ? r.alpha : 1.0f, 0.0f, 1.0f);
    r.worldTint = above.worldTint * r.lookTint;
    r.worldGrey = above.worldGrey || r.lookGrey;
    r.clip = above.clip;
    r.clipped = above.clipped;
    r.laidOutFrame = Time::FrameCount();
    order.push_back(&r);
}

void UIRoot::Walk(Transform& parent, const UIRect& above, const UIBounds& parentRect,
                  const glm::mat3& parentToRoot) {
    for (Transform* child : parent.Children()) {
        GameObject& object = child->GetGameObject();
        // Skips the whole subtree. A disabled UIRect on an active object does not: it takes the
        // plain-object branch and its children are still laid out.
        if (!object.ActiveInHierarchy() || object.IsDestroying())
            continue;
        UIRect* r = object.GetComponent<UIRect>();
        if (r && r->Enabled()) {
            Place(*r, above, parentRect, parentToRoot);
            if (const auto* panel = dynamic_cast<const UIPanel*>(r); panel && panel->clipping) {
                // Place has just copied the clip from above, so nested clipping panels narrow it
                // step by step. This has to happen before the Walk below, which hands the clip on
                // to the children.
                r->clip = r->clipped ? UIBounds::Intersect(r->clip, r->Bounds()) : r->Bounds();
                r->clipped = true;
            }
            Walk(*child, *r, r->rect, r->toRoot);
        } else {
            // A plain object: its children lay out against the rectangle above, moved by its
            // Transform about that rectangle's centre.
            const glm::mat3 frame = parentToRoot * LocalFrame(*child, parentRect.Center());
            Walk(*child, above, parentRect, frame);
        }
    }
}

void UIRoot::Update() {
    UIEventSystem::Process(GetGameObject().GetWorld());
}

void UIRoot::OnEnable() {
    enabledRoots.push_back(this);
}

void UIRoot::OnDisable() {
    // The list holds raw pointers, so a root has to leave it before it goes away.
    std::erase(enabledRoots, this);
}

std::vector<UIRoot*> UIRoot::ActiveRoots(World& world) {
    std::vector<UIRoot*> roots;
    for (UIRoot* r : enabledRoots) {
        // The list is shared by every World in the process, so roots of other worlds are dropped
        // here.
        if (&r->GetGameObject().GetWorld() != &world || r->GetGameObject().IsDestroying())
            continue;
        bool nested = false;
        for (GameObject* p = r->GetGameObject().Parent(); p && !nested; p = p->Parent())
            nested = p->GetComponent<UIRoot>() != nullptr;
        if (!nested)
            roots.push_back(r);
    }
    // Stable, so roots with equal sortOrder keep their order in the list, which is the order they
    // were enabled in.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const UIRoot* a, const UIRoot* b) { return a->sortOrder < b->sortOrder; });
    return roots;
}

}  // namespace qv
