/*
 * Paints the road and tip textures in code from a table of six colour pairs and provides the two
 * shared materials that show them. Indexes run from 1, and the colour lookups go through one
 * function that maps an index outside the table to the first pair. The texture lists are painted
 * anew on each call, while each material is created once and begins with the first pair's texture.
 */
#include "game/presentation/RoadPalette.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace quorvex {

namespace {

struct RoadColours {
    unsigned road;
    unsigned tips;
};

// 1 slate grey, 2 desert clay, 3 forest teal, 4 bonus violet (gold lines), 5 lava plum (hot
// lines), 6 ice blue. Saturated enough to read against every background at phone size.
constexpr std::array<RoadColours, 6> kColours{{
    {0x5D6373, 0xFFFFFF},
    {0xC8603E, 0xFFEBB8},
    {0x2C9088, 0xFFF39A},
    {0x8A4FE0, 0xFFD23F},
    {0x3E3656, 0xFF9A3C},
    {0x3FA6E8, 0xFFFFFF},
}};

constexpr int kRoadSize = 64;
constexpr int kTipSize = 16;

glm::vec4 Hex(unsigned rgb) {
    return {float((rgb >> 16) & 255) / 255.0f, float((rgb >> 8) & 255) / 255.0f, float(rgb & 255) / 255.0f,
            1.0f};
}

// Small deterministic grain so the asphalt is not a flat fill.
float Grain(int x, int y, int seed) {
    // Unsigned arithmetic wraps without undefined behaviour, so a pixel gets the same value on
    // each run. The low 16 bits give 0 to 1, and the road's index as seed gives each road its own
    // pattern.
    std::uint32_t h =
        std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u + std::uint32_t(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float(h & 0xFFFF) / 65535.0f;
}

// Factors above 1 are used to brighten, so the clamp is needed before the bytes are written: a
// blue of 232 times 1.28 is 297, which would wrap to 41 in a byte instead of stopping at 255.
glm::vec4 Shade(const glm::vec4& c, float f) {
    return {std::clamp(c.r * f, 0.0f, 1.0f), std::clamp(c.g * f, 0.0f, 1.0f), std::clamp(c.b * f, 0.0f, 1.0f),
            1.0f};
}

glm::vec4 Mix(const glm::vec4& a, const glm::vec4& b, float t) {
    return a + (b - a) * t;
}

// Expects channels from 0 to 1 and writes four bytes per pixel, row by row; alpha is always
// opaque.
void Put(std::vector<std::uint8_t>& px, int width, int x, int row, const glm::vec4& c) {
    const std::size_t i = (std::size_t(row) * std::size_t(width) + std::size_t(x)) * 4;
    px[i] = std::uint8_t(std::lround(c.r * 255.0f));
    px[i + 1] = std::uint8_t(std::lround(c.g * 255.0f));
    px[i + 2] = std::uint8_t(std::lround(c.b * 255.0f));
    px[i + 3] = 255;
}

std::shared_ptr<qv::Texture> MakeRoad(int index) {
    const glm::vec4 base = RoadPalette::RoadColor(index);
    // Bright but under the glow threshold: the kerb runs along every road in view.
    const glm::vec4 kerbLight = Shade(Mix(glm::vec4(1.0f), RoadPalette::TipColor(index), 0.4f), 0.8f);
    std::vector<std::uint8_t> px(std::size_t(kRoadSize * kRoadSize * 4));
    for (int row = 0; row < kRoadSize; ++row) {
        // Row 0 is the top, with v near 1. Rows 0 to 31 have v above 0.5 and hold the riding
        // surface, rows 32 to 63 the side face, so row 31 meets the kerb directly.
        const float v = 1.0f - (float(row) + 0.5f) / float(kRoadSize);
        for (int x = 0; x < kRoadSize; ++x) {
            const float u = (float(x) + 0.5f) / float(kRoadSize);
            const float grain = Grain(x, row, index);
            glm::vec4 c;
            if (v >= 0.5f) {
                // Riding surface, front edge (toward the camera) at t = 0.
                const float t = (v - 0.5f) * 2.0f;
                c = Shade(base, 0.94f + 0.1f * grain);
                // Bright edge lines, two pixel rows each: rows 30 and 31 in front, rows 0 and 1 at
                // the back.
                if (t < 0.07f || t > 0.93f)
                    c = Shade(base, 1.28f);
            } else {
                // The face toward the camera: kerb checks on top, a shaded body below.
                const float s = v * 2.0f;
                if (s > 0.8f) {
                    // Four checks of 16 pixels across the width, starting light and ending dark.
                    // The even number lets the pattern continue without a break when the texture
                    // repeats.
                    const bool light = (int(std::floor(u * 4.0f)) % 2) == 0;
                    c = light ? kerbLight : Shade(base, 1.35f);
                } else if (s > 0.72f) {
                    c = Shade(base, 0.45f);
                } else {
                    // Darkens a row whose centre falls in the first 8% of a sixth of s. With 64
                    // rows these are rows 42 and 58, so another kRoadSize changes where seams
                    // appear.
                    const bool seam = std::fmod(s * 6.0f, 1.0f) < 0.08f;
                    c = Shade(base, (0.55f + 0.2f * s) * (seam ? 0.85f : 1.0f) * (0.97f + 0.05f * grain));
                }
            }
            Put(px, kRoadSize, x, row, c);
        }
    }
    auto t =
        std::make_shared<qv::Texture>(kRoadSize, kRoadSize, std::move(px), "Road_" + std::to_string(index));
    t->SetWrap(qv::TextureWrap::Repeat);
    return t;
}

std::shared_ptr<qv::Texture> MakeTip(int index) {
    const glm::vec4 c = RoadPalette::TipColor(index);
    std::vector<std::uint8_t> px(std::size_t(kTipSize * kTipSize * 4));
    for (int row = 0; row < kTipSize; ++row)
        for (int x = 0; x < kTipSize; ++x) {
            // A ring one pixel wide, slightly darker than the fill, outlines the tile.
            const bool border = row == 0 || x == 0 || row == kTipSize - 1 || x == kTipSize - 1;
            Put(px, kTipSize, x, row, border ? Shade(c, 0.86f) : c);
        }
    auto t =
        std::make_shared<qv::Texture>(kTipSize, kTipSize, std::move(px), "RoadTips_" + std::to_string(index));
    t->SetWrap(qv::TextureWrap::Clamp);
    return t;
}

const RoadColours& Entry(int index) {
    // Index 3 reads element 2; 0, negative numbers and 7 fall back to the first pair.
    if (index < 1 || index > int(kColours.size()))
        index = 1;
    return kColours[std::size_t(index - 1)];
}

}  // namespace

int RoadPalette::Count() {
    return int(kColours.size());
}

glm::vec4 RoadPalette::RoadColor(int index) {
    return Hex(Entry(index).road);
}

glm::vec4 RoadPalette::TipColor(int index) {
    return Hex(Entry(index).tips);
}

std::vector<std::shared_ptr<qv::Texture>> RoadPalette::MakeRoadTextures() {
    std::vector<std::shared_ptr<qv::Texture>> out;
    // The list itself counts from 0, so the texture for index 1 is its element 0.
    for (int i = 1; i <= Count(); ++i)
        out.push_back(MakeRoad(i));
    return out;
}

std::vector<std::shared_ptr<qv::Texture>> RoadPalette::MakeTipTextures() {
    std::vector<std::shared_ptr<qv::Texture>> out;
    for (int i = 1; i <= Count(); ++i)
        out.push_back(MakeTip(i));
    return out;
}

const std::shared_ptr<qv::Material>& RoadPalette::RoadMaterial() {
    // Every caller gets the same material, so a new texture set on it shows on all pieces that use
    // it.
    static const std::shared_ptr<qv::Material> m = [] {
        auto mat = qv::Material::Create("Quorvex/Lit");
        mat->SetName("Road");
        mat->SetMainTexture(MakeRoad(1));
        return mat;
    }();
    return m;
}

const std::shared_ptr<qv::Material>& RoadPalette::TipsMaterial() {
    static const std::shared_ptr<qv::Material> m = [] {
        auto mat = qv::Material::Create("Quorvex/Lit");
        mat->SetName("RoadTips");
        mat->SetMainTexture(MakeTip(1));
        return mat;
    }();
    return m;
}

}  // namespace quorvex
