/*
 * Turns UI rectangles and four-cornered quads into shared vertex and index arrays, plus batches
 * that say which index range uses which texture and clip. SetContext stores state that later
 * AddQuad calls bake into their vertices, so it changes no quad already added. The rectangle
 * overload only builds corners for the other one, which opens or extends a batch before it appends
 * four vertices and six indices.
 */
#include "engine/ui/UIDrawList.h"

#include <algorithm>

#include <glm/common.hpp>

namespace qv {

void UIDrawList::Clear() {
    vertices.clear();
    indices.clear();
    batches.clear();
    toRoot = glm::mat3(1.0f);
    alpha = 1.0f;
    tint = glm::vec3(1.0f);
    grey = false;
    clipped = false;
}

void UIDrawList::SetContext(const glm::mat3& frame, float opacity, const glm::vec3& tintColor, bool greyed,
                            const UIBounds& clipRect, bool isClipped) {
    toRoot = frame;
    tint = tintColor;
    grey = greyed;
    alpha = std::clamp(opacity, 0.0f, 1.0f);
    clip = clipRect;
    clipped = isClipped;
}

void UIDrawList::BeginQuad(Texture* texture) {
    if (!batches.empty()) {
        Batch& last = batches.back();
        // Only the last batch is tried, since joining an earlier one would change the draw order.
        if (last.texture == texture && last.clipped == clipped && (!clipped || last.clip == clip)) {
            last.indexCount += 6;
            return;
        }
    }
    // The six indices are counted before they exist, so the caller must append exactly six: two
    // quads with texture A, then one with B, give ranges 0+12 and 12+6.
    batches.push_back(Batch{texture, clip, clipped, static_cast<int>(indices.size()), 6});
}

void UIDrawList::AddQuad(const UIBounds& rect, const glm::vec4& uv, const glm::vec4& color, Texture* texture,
                         unsigned flags) {
    const glm::vec2 corners[4] = {
        {rect.x, rect.y}, {rect.Right(), rect.y}, {rect.Right(), rect.Bottom()}, {rect.x, rect.Bottom()}};
    const glm::vec2 uvs[4] = {{uv.x, uv.y}, {uv.z, uv.y}, {uv.z, uv.w}, {uv.x, uv.w}};
    AddQuad(corners, uvs, color, texture, flags);
}

void UIDrawList::AddQuad(const glm::vec2 (&corners)[4], const glm::vec2 (&uvs)[4], const glm::vec4& color,
                         Texture* texture, unsigned flags) {
    const float a = std::clamp(color.a, 0.0f, 1.0f) * alpha;
    if (a <= 0.0f)
        return;
    const glm::vec4 c = glm::clamp(glm::vec4(glm::vec3(color) * tint * a, a), 0.0f, 1.0f);
    if (grey)
        flags |= kUIDrawGreyscale;
    // Adding 0.5 rounds to nearest: an alpha of 0.25 becomes 64.25 and is stored as 64.
    const glm::u8vec4 packed(
        static_cast<std::uint8_t>(c.r * 255.0f + 0.5f), static_cast<std::uint8_t>(c.g * 255.0f + 0.5f),
        static_cast<std::uint8_t>(c.b * 255.0f + 0.5f), static_cast<std::uint8_t>(c.a * 255.0f + 0.5f));
    BeginQuad(texture);
    const auto base = static_cast<std::uint32_t>(vertices.size());
    // The normal carries the flags, so quads with different flags can share a batch.
    const glm::vec3 flagVec((flags & kUIDrawStraightAlpha) ? 1.0f : 0.0f,
                            (flags & kUIDrawGreyscale) ? 1.0f : 0.0f, 0.0f);
    for (int i = 0; i < 4; ++i) {
        const glm::vec3 p = toRoot * glm::vec3(corners[i], 1.0f);
        MeshVertex v;
        v.position = glm::vec3(p.x, p.y, 0.0f);
        v.normal = flagVec;
        v.color = packed;
        v.uv = uvs[i];
        vertices.push_back(v);
    }
    const std::uint32_t quad[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
    indices.insert(indices.end(), quad, quad + 6);
}

}  // namespace qv
