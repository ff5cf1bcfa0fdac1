/*
 * Converts layered vector shapes to antialiased pixels without keeping any state between calls.
 * Paint takes the layers in order, so later ones cover earlier ones, and limits each to a pixel
 * rectangle around its outline. For each pixel centre there it asks Distance how far the outline
 * is, turns that into coverage and blends the layer's colour over the buffer. Colours come in with
 * straight alpha and are stored premultiplied.
 */
#include "engine/ui/SpriteRasterizer.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace qv {
namespace {

// Projects p onto the line and clamps to the ends; a zero-length segment counts as a point, which
// avoids dividing by zero. From (0,0) to (10,0), p = (13,4) gives t = 1.3, clamped to 1, and
// distance 5.
float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}

// Distance to a set of closed contours, negative inside (even-odd rule).
float ContoursDistance(const std::vector<glm::vec2>& pts, const std::vector<int>& ends, glm::vec2 p) {
    float best = 1e30f;
    bool inside = false;
    int start = 0;
    // Each entry is one past a contour's last point: {4, 8} means points 0..3 and 4..7. The modulo
    // below closes each contour back to its first point.
    for (int end : ends) {
        const int n = end - start;
        for (int i = 0; i < n; ++i) {
            const glm::vec2 a = pts[static_cast<std::size_t>(start + i)];
            const glm::vec2 b = pts[static_cast<std::size_t>(start + (i + 1) % n)];
            best = std::min(best, SegmentDistance(p, a, b));
            // Casts a ray to the right and flips on each crossing, so a contour nested in another
            // cuts a hole whatever its direction. The one-sided comparison counts a shared corner
            // once and skips horizontal edges, so the division below has a non-zero divisor.
            if ((a.y > p.y) != (b.y > p.y)) {
                const float x = a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x);
                if (p.x < x)
                    inside = !inside;
            }
        }
        start = end;
    }
    return inside ? -best : best;
}

// Alternates outer and inner corners, starting at the top and going clockwise as y points down.
// Five points give ten corners 36 degrees apart.
std::vector<glm::vec2> StarPoints(const SpriteShape::Layer& l) {
    std::vector<glm::vec2> pts;
    const glm::vec2 c = l.box.Center();
    const glm::vec2 r = l.box.Size() * 0.5f;
    const int n = l.points * 2;
    const float rot = glm::radians(l.rotation);
    for (int i = 0; i < n; ++i) {
        const float k = (i % 2 == 0) ? 1.0f : l.inner;
        const float a = rot + static_cast<float>(i) * 3.14159265f / static_cast<float>(l.points);
        pts.push_back(c + glm::vec2(std::sin(a) * r.x * k, -std::cos(a) * r.y * k));
    }
    return pts;
}

}  // namespace

float SpriteRasterizer::Distance(const SpriteShape::Layer& l, glm::vec2 p) {
    switch (l.kind) {
        case SpriteShape::Kind::RoundedBox: {
            const glm::vec2 h = l.box.Size() * 0.5f;
            const float r = std::min(l.radius, std::min(h.x, h.y));
            // Measures from a box shrunk by the radius, then takes the radius off. The centre of a
            // 100 × 40 box with radius 10 has q = (-40, -10), giving -10 - 10 = -20, the distance
            // to the top edge.
            const glm::vec2 q = glm::abs(p - l.box.Center()) - (h - glm::vec2(r));
            return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
        }
        case SpriteShape::Kind::Ellipse: {
            // The floor on the half-axes avoids dividing by zero. The result is zero on the
            // outline and a true distance for a circle; a longer axis gets smaller values than the
            // real distance.
            const glm::vec2 h = glm::max(l.box.Size() * 0.5f, glm::vec2(1e-4f));
            const glm::vec2 d = (p - l.box.Center()) / h;
            return (glm::length(d) - 1.0f) * std::min(h.x, h.y);
        }
        case SpriteShape::Kind::Ring: {
            // Here the radius is the band's thickness, measured inwards from the box's shorter
            // side: 100 wide and 10 thick gives a centre line at 45 and edges at 40 and 50.
            const float outer = std::min(l.box.width, l.box.height) * 0.5f;
            const float mid = outer - l.radius * 0.5f;
            return std::abs(glm::length(p - l.box.Center()) - mid) - l.radius * 0.5f;
        }
        case SpriteShape::Kind::Star: {
            const std::vector<glm::vec2> pts = StarPoints(l);
            return ContoursDistance(pts, {static_cast<int>(pts.size())}, p);
        }
        case SpriteShape::Kind::Polygon:
            if (l.path.size() < 3)
                return 1e30f;
            return ContoursDistance(l.path, l.contourEnds, p);
        // Taking the nearest segment gives round ends and joints, and a single point becomes a
        // dot.
        case SpriteShape::Kind::Line: {
            if (l.path.empty())
                return 1e30f;
            float best = glm::length(p - l.path[0]);
            for (std::size_t i = 1; i < l.path.size(); ++i)
                best = std::min(best, SegmentDistance(p, l.path[i - 1], l.path[i]));
            return best - l.radius * 0.5f;
        }
    }
    return 1e30f;
}

void SpriteRasterizer::Paint(const SpriteShape& shape, float scale, std::vector<std::uint8_t>& rgba,
                             int stride, int x0, int y0) {
    if (!(scale > 0.0f))
        return;
    const int w = static_cast<int>(std::ceil(shape.size.x * scale));
    const int h = static_cast<int>(std::ceil(shape.size.y * scale));
    // Rows the buffer really has; together with the stride it clips writes, so what falls outside
    // is dropped.
    const int rows = stride > 0 ? static_cast<int>(rgba.size() / 4 / static_cast<std::size_t>(stride)) : 0;
    for (const SpriteShape::Layer& layer : shape.layers) {
        // Stars are polygons: build their points once per layer rather than once per pixel.
        SpriteShape::Layer flat = layer;
        if (layer.kind == SpriteShape::Kind::Star) {
            flat.kind = SpriteShape::Kind::Polygon;
            flat.path = StarPoints(layer);
            flat.contourEnds = {static_cast<int>(flat.path.size())};
        }
        // Only the pixels near the layer can be touched.
        glm::vec2 mn = layer.box.Min(), mx = layer.box.Max();
        // A path decides its own extent, since lines and polygons are made without a box. A line
        // reaches half its thickness past its points, so the full thickness is ample.
        if (!flat.path.empty()) {
            mn = glm::vec2(1e30f);
            mx = glm::vec2(-1e30f);
            for (const glm::vec2& q : flat.path) {
                mn = glm::min(mn, q);
                mx = glm::max(mx, q);
            }
            mn -= glm::vec2(layer.radius);
            mx += glm::vec2(layer.radius);
        }
        // The extra pixel leaves room for the soft edge, which spreads half a pixel beyond the
        // outline. Clamping to the sprite's size keeps layers that overhang it out of the atlas
        // padding.
        const int px0 = std::max(0, static_cast<int>(std::floor(mn.x * scale)) - 1);
        const int py0 = std::max(0, static_cast<int>(std::floor(mn.y * scale)) - 1);
        const int px1 = std::min(w, static_cast<int>(std::ceil(mx.x * scale)) + 1);
        const int py1 = std::min(h, static_cast<int>(std::ceil(mx.y * scale)) + 1);
        const glm::vec4 c = glm::clamp(layer.color, 0.0f, 1.0f);
        for (int y = py0; y < py1; ++y) {
            const int ty = y0 + y;
            if (ty < 0 || ty >= rows)
                continue;
            for (int x = px0; x < px1; ++x) {
                const int tx = x0 + x;
                if (tx < 0 || tx >= stride)
                    continue;
                const glm::vec2 p((static_cast<float>(x) + 0.5f) / scale,
                                  (static_cast<float>(y) + 0.5f) / scale);
                const float d = Distance(flat, p) * scale;  // in pixels
                // In pixel units the edge ramp is one pixel wide at every scale: d = -0.5 gives
                // full cover, 0 gives half and 0.5 none.
                const float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
                if (cover <= 0.0f)
                    continue;
                // Opaque white at half cover over an empty pixel stores 128 in all four channels.
                const float a = c.a * cover;
                std::uint8_t* px = &rgba[(static_cast<std::size_t>(ty) * static_cast<std::size_t>(stride) +
                                          static_cast<std::size_t>(tx)) *
                                         4];
                // Premultiplied "over".
                for (int k = 0; k < 3; ++k) {
                    const float dst = static_cast<float>(px[k]) / 255.0f;
                    px[k] = static_cast<std::uint8_t>(
                        std::clamp(c[k] * a + dst * (1.0f - a), 0.0f, 1.0f) * 255.0f + 0.5f);
                }
                const float dstA = static_cast<float>(px[3]) / 255.0f;
                px[3] =
                    static_cast<std::uint8_t>(std::clamp(a + dstA * (1.0f - a), 0.0f, 1.0f) * 255.0f + 0.5f);
            }
        }
    }
}

}  // namespace qv
