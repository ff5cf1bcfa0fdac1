#pragma once
#include <optional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/ui/UIRect.h"

namespace qv {

class Camera;
class World;
class UIPointerHandler;

/// The top of a UI tree: a 720 × 1280 reference screen laid over the real window. The screen is
/// always 1280 reference units high and W / H × 1280 wide (720 on a 9:16 window, ~591 on a tall
/// 1080 × 2340 phone, 960 on a 3:4 tablet), so one reference unit is H / 1280 pixels; widgets that
/// must fit other shapes adapt on top of this (the game's fit helpers). Its own anchors and
/// offsets are ignored: it always covers the whole window.
///
/// Several roots may be active; they draw in ascending `sortOrder` (equal orders: creation
/// order) and the pointer tries the last drawn first. A UIRoot below another UIRoot's object is a
/// plain rectangle of that tree.
class UIRoot : public UIRect {
    QV_COMPONENT(UIRoot)
  public:
    /// Draw order among roots (higher draws later, over the others, and gets the pointer first).
    int sortOrder = 0;

    /// Designer fields: sortOrder (and UIRect's, which the root ignores).
    static void DescribeFields(FieldTableBuilder<UIRoot>& b);

    /// The reference screen's size for a window of `screenPixels`: (W / H × 1280, 1280). A height
    /// of 0 or less gives 720 × 1280.
    static glm::vec2 ReferenceSize(glm::ivec2 screenPixels);
    /// Pixels per reference unit for that window (H / 1280; 1 for a degenerate size).
    static float PixelsPerUnit(glm::ivec2 screenPixels);
    /// Where `camera` sees the world point `world` on a window of `screenPixels`, in reference
    /// units of the root (x right, y down, from the top-left corner; outside 0..size when off
    /// screen), and its distance in front of the camera in `depth`. Nothing for a point behind
    /// the camera (or on its plane).
    static std::optional<glm::vec2> ProjectWorldPoint(const Camera& camera, const glm::vec3& world,
                                                      glm::ivec2 screenPixels, float* depth = nullptr);

    /// Lays out every active rectangle below this root for a window of `screenPixels`: computes
    /// each one's rectangle, frame, alpha and clip, and the draw order. Cheap (a walk of the
    /// tree); the pointer routing and the UI pass call it every frame.
    void Layout(glm::ivec2 screenPixels);
    /// The window size of the last layout.
    glm::ivec2 ScreenPixels() const { return screenPixels; }
    /// Pixels per reference unit of the last layout.
    float PixelsPerUnit() const { return pixelsPerUnit; }
    /// Rectangles in draw order from the last layout (the root first). Valid until the next
    /// layout or until an object is destroyed.
    const std::vector<UIRect*>& DrawOrder() const { return order; }

    /// Active top-level roots of `world` in draw order.
    static std::vector<UIRoot*> ActiveRoots(World& world);

    /// Routes this frame's pointer (UIEventSystem::Process; the first caller of a frame does it).
    void Update() override;
    /// Joins the list of live roots (ActiveRoots reads it instead of searching the scene).
    void OnEnable() override;
    /// Leaves the list.
    void OnDisable() override;

  private:
    static inline std::vector<UIRoot*> enabledRoots;
    void Walk(Transform& parent, const UIRect& above, const UIBounds& parentRect,
              const glm::mat3& parentToRoot);
    void Place(UIRect& r, const UIRect& above, const UIBounds& parentRect, const glm::mat3& parentToRoot);

    std::vector<UIRect*> order;
    glm::ivec2 screenPixels{720, 1280};
    float pixelsPerUnit = 1.0f;
};

}  // namespace qv
