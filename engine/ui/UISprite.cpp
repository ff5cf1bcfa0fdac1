/*
 * Turns a sprite's rectangle into textured quads for the draw list. Fill picks the atlas frame,
 * falling back to the white frame for an empty or unknown name, and then emits a single quad, a
 * grid of up to nine, a cropped quad or a radial fan depending on the type. Geometry is built in
 * the rectangle's local coordinates, and the helpers UvAt and EdgePoint supply the texture
 * coordinates and outline points for partly filled sprites.
 */
#include "engine/ui/UISprite.h"

#include <algorithm>

#include <cmath>
#include <glm/common.hpp>

#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/UIDrawList.h"

namespace qv {

const EnumInfo& DescribeEnum(SpriteType*) {
    static const EnumInfo info{"SpriteType", {{"Simple", 0}, {"Sliced", 1}, {"Filled", 2}}};
    return info;
}

const EnumInfo& DescribeEnum(FillDirection*) {
    static const EnumInfo info{"FillDirection", {{"Horizontal", 0}, {"Vertical", 1}, {"Radial360", 2}}};
    return info;
}

// The fields inherited from UIRect are listed here along with the sprite's own, so a new designer
// field needs its own entry.
void UISprite::DescribeFields(FieldTableBuilder<UISprite>& b) {
    b.Name("UISprite")
        .Field("anchors", &UISprite::anchors)
        .Field("offsets", &UISprite::offsets)
        .Field("pivot", &UISprite::pivot)
        .Field("alpha", &UISprite::alpha)
        .Field("blocksPointer", &UISprite::blocksPointer)
        .Field("spriteName", &UISprite::spriteName)
        .Field("color", &UISprite::color)
        .Field("type", &UISprite::type)
        .Field("fillDirection", &UISprite::fillDirection)
        .Field("fillAmount", &UISprite::fillAmount)
        .Field("fillInvert", &UISprite::fillInvert)
        .Field("fillCenter", &UISprite::fillCenter);
}

void UISprite::MakePixelPerfect() {
    if (const SpriteFrame* f = SpriteAtlas::Shared().Find(spriteName))
        SetSize(f->size);
}

namespace {

// Texture coordinate of a point of the rectangle (simple mapping of the sprite over it).
glm::vec2 UvAt(const UIBounds& r, const glm::vec4& uv, glm::vec2 p) {
    const float tx = r.width > 0 ? (p.x - r.x) / r.width : 0.0f;
    const float ty = r.height > 0 ? (p.y - r.y) / r.height : 0.0f;
    return {uv.x + (uv.z - uv.x) * tx, uv.y + (uv.w - uv.y) * ty};
}

// Where a ray from the centre at `angle` (radians clockwise from up) leaves the rectangle.
glm::vec2 EdgePoint(const UIBounds& r, float angle) {
    const glm::vec2 c = r.Center();
    // Up is negative y here, hence the minus before the cosine.
    const glm::vec2 d(std::sin(angle), -std::cos(angle));
    const float hx = r.width * 0.5f, hy = r.height * 0.5f;
    const float tx = std::abs(d.x) > 1e-6f ? hx / std::abs(d.x) : 1e30f;
    const float ty = std::abs(d.y) > 1e-6f ? hy / std::abs(d.y) : 1e30f;
    // The side reached first is the one the ray leaves through. In a 200 x 100 rectangle at 45
    // degrees the top is nearer than the right side, so the point lies at (50, -50) from the
    // centre. Sine and cosine are never both near 0, so one distance is always a real one.
    return c + d * std::min(tx, ty);
}

}  // namespace

void UISprite::Fill(UIDrawList& list) {
    if (list.Alpha() <= 0.0f || color.a <= 0.0f)
        return;
    SpriteAtlas& atlas = SpriteAtlas::Shared();
    Texture* tex = atlas.GetTexture();
    const UIBounds r = LocalBounds();
    if (r.Empty())
        return;
    const SpriteFrame* frame = spriteName.empty() ? &atlas.White() : atlas.Find(spriteName);
    glm::vec4 c = color;
    if (!frame) {
        frame = &atlas.White();
        // The missing-sprite colour replaces only the RGB part, so a faded sprite stays faded.
        c = glm::vec4(glm::vec3(SpriteAtlas::MissingColor()), color.a);
    }
    const glm::vec4 uv = frame->uv;
    // A sliced sprite without a border has nothing to keep at its size and falls through to the
    // single stretched quad.
    if (type == SpriteType::Sliced && frame->border != glm::vec4(0.0f) && frame != &atlas.White()) {
        // Border sizes on screen: the sprite's own, shrunk when the rectangle is smaller than both.
        glm::vec4 b = frame->border;
        // Borders of 20 and 20 in a rectangle 30 wide are scaled by 0.75 to 15 each, so the
        // opposite corners meet instead of overlapping. The middle column is then empty and
        // skipped below.
        const float sx = (b.x + b.z) > r.width ? r.width / (b.x + b.z) : 1.0f;
        const float sy = (b.y + b.w) > r.height ? r.height / (b.y + b.w) : 1.0f;
        b *= glm::vec4(sx, sy, sx, sy);
        const float xs[4] = {r.x, r.x + b.x, r.Right() - b.z, r.Right()};
        const float ys[4] = {r.y, r.y + b.y, r.Bottom() - b.w, r.Bottom()};
        const glm::vec2 fs = frame->size;
        // Texture cuts use the frame's unshrunk border, so a shrunken corner still shows its whole
        // artwork. A border of 16 on a frame 64 wide cuts at a quarter of the texture span.
        const float us[4] = {uv.x, uv.x + (uv.z - uv.x) * frame->border.x / fs.x,
                             uv.z - (uv.z - uv.x) * frame->border.z / fs.x, uv.z};
        const float vs[4] = {uv.y, uv.y + (uv.w - uv.y) * frame->border.y / fs.y,
                             uv.w - (uv.w - uv.y) * frame->border.w / fs.y, uv.w};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                if (i == 1 && j == 1 && !fillCenter)
                    continue;
                const UIBounds cell{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
                if (cell.Empty())
                    continue;
                list.AddQuad(cell, glm::vec4(us[i], vs[j], us[i + 1], vs[j + 1]), c, tex);
            }
        return;
    }
    if (type != SpriteType::Filled) {
        list.AddQuad(r, uv, c, tex);
        return;
    }
    // A non-finite amount counts as 0 and draws nothing.
    const float amount = std::clamp(std::isfinite(fillAmount) ? fillAmount : 0.0f, 0.0f, 1.0f);
    if (amount <= 0.0f)
        return;
    if (fillDirection == FillDirection::Horizontal || fillDirection == FillDirection::Vertical) {
        UIBounds part = r;
        if (fillDirection == FillDirection::Horizontal) {
            part.width = r.width * amount;
            if (fillInvert)
                part.x = r.Right() - part.width;
        } else {
            part.height = r.height * amount;
            if (!fillInvert)
                part.y = r.Bottom() - part.height;  // grows upwards from the bottom
        }
        // Cropping the texture with the rectangle reveals the picture instead of squeezing it. For
        // u from 0.2 to 0.6 and an amount of 0.25 from the left, the part ends at u 0.3.
        const glm::vec2 a = UvAt(r, uv, part.Min()), b = UvAt(r, uv, part.Max());
        list.AddQuad(part, glm::vec4(a, b), c, tex);
        return;
    }
    // Radial: a fan of thin triangles from the centre, clockwise from twelve o'clock.
    const int steps = std::max(1, static_cast<int>(std::ceil(amount * 48.0f)));
    // A negative total makes the angles run anticlockwise from the same starting point, so the
    // loop needs no separate case for fillInvert.
    const float total = amount * 6.2831853f * (fillInvert ? -1.0f : 1.0f);
    const glm::vec2 centre = r.Center();
    for (int i = 0; i < steps; ++i) {
        const float a0 = total * static_cast<float>(i) / static_cast<float>(steps);
        const float a1 = total * static_cast<float>(i + 1) / static_cast<float>(steps);
        const glm::vec2 p0 = EdgePoint(r, a0), p1 = EdgePoint(r, a1);
        // The edge point of the bisector keeps corners covered when a step spans one.
        const glm::vec2 pm = EdgePoint(r, (a0 + a1) * 0.5f);
        // Each step is a four-cornered piece, two triangles' worth, with the bisector's edge point
        // as its extra outer corner.
        const glm::vec2 corners[4] = {centre, p0, pm, p1};
        const glm::vec2 uvs[4] = {UvAt(r, uv, centre), UvAt(r, uv, p0), UvAt(r, uv, pm), UvAt(r, uv, p1)};
        list.AddQuad(corners, uvs, c, tex);
    }
}

}  // namespace qv
