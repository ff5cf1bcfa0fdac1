/*
 * Builds a sprite as a list of layers, where each call appends one and returns the shape for
 * chaining. Call order is paint order, so backgrounds go first. Values are brought into range here
 * as the layers are made, and Button combines the same calls into a ready-made nine-slice sprite.
 */
#include "engine/ui/SpriteShape.h"

#include <algorithm>

#include <glm/common.hpp>
#include <glm/vec3.hpp>

namespace qv {

SpriteShape& SpriteShape::RoundedBox(const UIBounds& box, float radius, const glm::vec4& color) {
    Layer l;
    l.kind = Kind::RoundedBox;
    l.box = box;
    l.radius = std::max(0.0f, radius);
    l.color = color;
    layers.push_back(std::move(l));
    return *this;
}

SpriteShape& SpriteShape::Ellipse(const UIBounds& box, const glm::vec4& color) {
    Layer l;
    l.kind = Kind::Ellipse;
    l.box = box;
    l.color = color;
    layers.push_back(std::move(l));
    return *this;
}

SpriteShape& SpriteShape::Ring(const UIBounds& box, float thickness, const glm::vec4& color) {
    Layer l;
    l.kind = Kind::Ring;
    l.box = box;
    // The radius field carries the thickness for rings and lines; the rasterizer halves it around
    // the centre line.
    l.radius = std::max(0.0f, thickness);
    l.color = color;
    layers.push_back(std::move(l));
    return *this;
}

SpriteShape& SpriteShape::Star(const UIBounds& box, int points, float inner, const glm::vec4& color,
                               float rotation) {
    Layer l;
    l.kind = Kind::Star;
    l.box = box;
    // Fewer than three points would enclose no proper star. An inner ratio of 1 puts inner corners
    // as far out as the tips.
    l.points = std::max(3, points);
    l.inner = std::clamp(inner, 0.05f, 1.0f);
    l.rotation = rotation;
    l.color = color;
    layers.push_back(std::move(l));
    return *this;
}

SpriteShape& SpriteShape::Polygon(std::vector<glm::vec2> points, const glm::vec4& color) {
    Layer l;
    l.kind = Kind::Polygon;
    // Read the count before the move below takes the points away.
    l.contourEnds = {static_cast<int>(points.size())};
    l.path = std::move(points);
    l.color = color;
    layers.push_back(std::move(l));
    return *this;
}

SpriteShape& SpriteShape::Polygons(const std::vector<std::vector<glm::vec2>>& contours,
                                   const glm::vec4& color) {
    Layer l;
    l.kind = Kind::Polygon;
    // Ends are running totals over the joined path: contours of 4 and 3 points give {4, 7}.
    for (const auto& c : contours) {
        l.path.insert(l.path.end(), c.begin(), c.end());
        l.contourEnds.push_back(static_cast<int>(l.path.size()));
    }
    l.color = color;
    layers.push_back(std::move(l));
    return *this;
}

SpriteShape& SpriteShape::Line(std::vector<glm::vec2> points, float thickness, const glm::vec4& color) {
    Layer l;
    l.kind = Kind::Line;
    l.path = std::move(points);
    l.radius = std::max(0.0f, thickness);
    l.color = color;
    layers.push_back(std::move(l));
    return *this;
}

// The face is shorter than the full box by the edge, so a strip of the lower colour shows beneath
// it. A 200 × 60 button with radius 16 and edge 6 gets a 54-high face and borders of 18, 18, 18
// and 24.
SpriteShape SpriteShape::Button(glm::vec2 size, float radius, const glm::vec4& face,
                                const glm::vec4& lowerEdge, float edge) {
    SpriteShape s(size);
    const float r = std::min(radius, std::min(size.x, size.y) * 0.5f);
    s.RoundedBox({0, 0, size.x, size.y}, r, lowerEdge);
    s.RoundedBox({0, 0, size.x, size.y - edge}, r, face);
    // A soft highlight across the top third reads as a rounded, lit face.
    const glm::vec4 light(glm::min(glm::vec3(face) * 1.18f + 0.06f, glm::vec3(1.0f)), face.a);
    s.RoundedBox({r * 0.35f, size.y * 0.06f, size.x - r * 0.7f, (size.y - edge) * 0.34f}, r * 0.6f, light);
    // Two units beyond the radius keep the curved corner out of the stretched middle; the
    // half-size cap stops opposite slices from overlapping.
    const float slice = std::min(r + 2.0f, std::min(size.x, size.y) * 0.5f);
    s.border = glm::vec4(slice, slice, slice, std::min(slice + edge, size.y * 0.5f));
    return s;
}

}  // namespace qv
