#pragma once
#include <cstdint>
#include <vector>

#include "engine/ui/SpriteShape.h"

namespace qv {

/// Paints a SpriteShape into premultiplied RGBA8 pixels with smooth (signed-distance) edges.
/// Pure CPU work, no device needed; the sprite atlas calls it once per sprite at start.
class SpriteRasterizer {
  public:
    /// Paints `shape` at `scale` pixels per sprite unit into `rgba` (rows top first, `stride`
    /// pixels wide), its top-left corner at pixel (`x0`, `y0`), over what is there. The painted
    /// area is ⌈size × scale⌉ pixels; the caller's buffer must hold it.
    static void Paint(const SpriteShape& shape, float scale, std::vector<std::uint8_t>& rgba, int stride,
                      int x0, int y0);
    /// Signed distance (sprite units, negative inside) from `p` to one layer's outline.
    static float Distance(const SpriteShape::Layer& layer, glm::vec2 p);
};

}  // namespace qv
