/*
 * Get looks a picture up by name and, on the first request, has Paint run the matching colour
 * function over a square pixel grid. The colour functions map a position (u, v) to a colour and
 * fit whole periods into 0..1, so the pictures repeat without a seam. Finished textures stay in a
 * static map and are handed out as shared pointers.
 */
#include "game/presentation/ArtTextures.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/render/Texture.h"
#include "game/presentation/ArtKit.h"

namespace quorvex {

namespace {

constexpr int kSize = 64;

template <class F>
std::shared_ptr<qv::Texture> Paint(const std::string& name, F colourAt) {
    std::vector<std::uint8_t> px(std::size_t(kSize * kSize * 4));
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Dividing by kSize keeps u and v below 1 (the last is 63/64), so the wrapped edge is
            // not drawn twice. The clamp has to precede the byte casts, since a float outside the
            // byte range has no defined conversion.
            const glm::vec3 c =
                glm::clamp(colourAt(float(x) / kSize, float(y) / kSize), glm::vec3(0.0f), glm::vec3(1.0f));
            const std::size_t i = (std::size_t(y) * kSize + std::size_t(x)) * 4;
            px[i] = std::uint8_t(c.r * 255.0f);
            px[i + 1] = std::uint8_t(c.g * 255.0f);
            px[i + 2] = std::uint8_t(c.b * 255.0f);
            px[i + 3] = 255;
        }
    auto t = std::make_shared<qv::Texture>(kSize, kSize, std::move(px), name);
    t->SetWrap(qv::TextureWrap::Repeat);
    return t;
}

constexpr float kTau = 6.2831853f;

glm::vec3 Lava(float u, float v) {
    // Two interfering wave fields, tileable: bright cracks over dark-red crust.
    const float w = std::sin(kTau * (u * 2 + std::sin(kTau * v) * 0.25f)) * std::sin(kTau * (v * 3 + u));
    // The power widens the bright areas: |w| = 0.25 gives about 0.44. Both branches below meet at
    // mid when hot is 0.6, so no edge shows there.
    const float hot = std::pow(std::abs(w), 0.6f);
    const glm::vec3 crust(0.55f, 0.08f, 0.05f), glow(1.0f, 0.78f, 0.2f), mid(1.0f, 0.35f, 0.05f);
    return hot > 0.6f ? glm::mix(mid, glow, (hot - 0.6f) / 0.4f) : glm::mix(crust, mid, hot / 0.6f);
}

glm::vec3 Water(float u, float v) {
    // Soft swell with a few thin crests.
    const float w = std::sin(kTau * (u * 2 + std::sin(kTau * v) * 0.15f));
    const glm::vec3 deep(0.16f, 0.40f, 0.72f), light(0.26f, 0.55f, 0.86f);
    return w > 0.96f ? glm::vec3(0.42f, 0.66f, 0.92f) : glm::mix(deep, light, 0.5f + 0.5f * w);
}

glm::vec3 Candy(float u, float v) {
    // Moving u or v by 1 adds four whole stripes, which keeps the tiling. At v = 0, u = 0.1 gives
    // 0.4 (pink) and u = 0.15 gives 0.6 (white).
    const bool stripe = std::fmod((u + v) * 4.0f, 1.0f) < 0.5f;
    return stripe ? glm::vec3(1.0f, 0.55f, 0.8f) : glm::vec3(1.0f, 0.95f, 0.98f);
}

}  // namespace

std::shared_ptr<qv::Texture> ArtTextures::Get(std::string_view name) {
    // std::less<> lets find compare a string_view directly, without building a string.
    static std::map<std::string, std::shared_ptr<qv::Texture>, std::less<>> made;
    if (auto it = made.find(name); it != made.end())
        return it->second;
    std::shared_ptr<qv::Texture> t;
    if (name == "Lava")
        t = Paint("Lava", Lava);
    else if (name == "Water")
        t = Paint("Water", Water);
    else if (name == "Candy")
        t = Paint("Candy", Candy);
    else
        return nullptr;
    made.emplace(std::string(name), t);
    return t;
}

}  // namespace quorvex
