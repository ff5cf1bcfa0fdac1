#pragma once
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/UIBounds.h"

namespace qv {

/// A sprite drawn from vector shapes: layers painted in order over a transparent square of
/// `size` reference units. The atlas rasterises it at the window's scale (so it stays sharp at
/// any size) with smooth edges. Coordinates are sprite units from the top-left corner, y down.
///
///     SpriteShape s(glm::vec2(200, 90));
///     s.border = glm::vec4(32);                                    // nine-slice edges
///     s.RoundedBox({0, 6, 200, 84}, 28, {0.10f, 0.45f, 0.10f, 1}); // darker lower edge
///     s.RoundedBox({0, 0, 200, 78}, 28, {0.30f, 0.80f, 0.25f, 1}); // face
struct SpriteShape {
    enum class Kind {
        RoundedBox,  ///< `box` with corners of `radius` (0: square corners)
        Ellipse,     ///< the ellipse inside `box`
        Ring,        ///< the circle inside `box`, `radius` thick
        Star,        ///< a star of `points` tips inside `box`; inner radius `inner` × outer
        Polygon,     ///< `path` filled (even-odd: a contour inside another makes a hole);
                     ///< several contours are separated by `contourEnds`
        Line         ///< `path` as a polyline `radius` thick with round ends
    };
    struct Layer {
        Kind kind = Kind::RoundedBox;
        UIBounds box;
        float radius = 0.0f;
        glm::vec4 color{1.0f};
        int points = 5;
        float inner = 0.5f;
        float rotation = 0.0f;  ///< star: degrees clockwise from a tip pointing up
        std::vector<glm::vec2> path;
        std::vector<int> contourEnds;  ///< polygon: index one past each contour's last point
    };

    /// Size in reference units (the sprite's natural size).
    glm::vec2 size{64.0f, 64.0f};
    /// Nine-slice edges (left, top, right, bottom) in reference units: a sliced sprite keeps them
    /// unstretched. Zero: no slicing.
    glm::vec4 border{0.0f};
    std::vector<Layer> layers;

    SpriteShape() = default;
    explicit SpriteShape(glm::vec2 spriteSize) : size(spriteSize) {}

    SpriteShape& RoundedBox(const UIBounds& box, float radius, const glm::vec4& color);
    SpriteShape& Ellipse(const UIBounds& box, const glm::vec4& color);
    SpriteShape& Ring(const UIBounds& box, float thickness, const glm::vec4& color);
    SpriteShape& Star(const UIBounds& box, int points, float inner, const glm::vec4& color,
                      float rotation = 0.0f);
    SpriteShape& Polygon(std::vector<glm::vec2> points, const glm::vec4& color);
    /// Several contours filled together (even-odd), e.g. a shape with a hole.
    SpriteShape& Polygons(const std::vector<std::vector<glm::vec2>>& contours, const glm::vec4& color);
    SpriteShape& Line(std::vector<glm::vec2> points, float thickness, const glm::vec4& color);

    /// A chunky button: a rounded face over a darker lower edge `edge` units tall, sliced so that
    /// it stretches to any button size.
    static SpriteShape Button(glm::vec2 size, float radius, const glm::vec4& face, const glm::vec4& lowerEdge,
                              float edge);
};

}  // namespace qv
