#pragma once
#include <algorithm>

#include <glm/vec2.hpp>

namespace qv {

/// An axis-aligned rectangle on the UI's reference screen: `x`, `y` its top-left corner, y
/// pointing down, sizes in reference units (the screen is always 1280 units high). A width or
/// height of 0 or less is empty.
struct UIBounds {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    float Right() const { return x + width; }
    float Bottom() const { return y + height; }
    glm::vec2 Min() const { return {x, y}; }
    glm::vec2 Max() const { return {x + width, y + height}; }
    glm::vec2 Size() const { return {width, height}; }
    glm::vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Empty() const { return !(width > 0.0f) || !(height > 0.0f); }
    /// True when `p` lies inside (left and top edges included, right and bottom excluded).
    bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
    /// The overlap of two rectangles (empty, with a zero size, when they do not meet).
    static UIBounds Intersect(const UIBounds& a, const UIBounds& b) {
        const float l = std::max(a.x, b.x), t = std::max(a.y, b.y);
        const float r = std::min(a.Right(), b.Right()), btm = std::min(a.Bottom(), b.Bottom());
        return {l, t, std::max(0.0f, r - l), std::max(0.0f, btm - t)};
    }
    /// The rectangle spanned by two corners.
    static UIBounds FromMinMax(glm::vec2 mn, glm::vec2 mx) { return {mn.x, mn.y, mx.x - mn.x, mx.y - mn.y}; }
    bool operator==(const UIBounds&) const = default;
};

}  // namespace qv
