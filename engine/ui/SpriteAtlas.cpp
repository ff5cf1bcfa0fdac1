/*
 * Turns registered vector shapes into one packed texture and answers lookups by name with the
 * place each sprite got in it. Register only stores a shape and sets the dirty flag; EnsureBuilt
 * decides whether a rebuild is due, and Build packs, paints, replaces the texture and refills the
 * frame table. Find reads that table alone, so a shape added after the last build stays undrawn
 * until EnsureBuilt runs again. Build and Clear drop the old texture and frames, so pointers got
 * earlier from Find or GetTexture must be fetched again.
 */
#include "engine/ui/SpriteAtlas.h"

#include <algorithm>

#include <chrono>
#include <cmath>
#include <glm/common.hpp>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/ui/SpriteRasterizer.h"

namespace qv {
namespace {

constexpr int kPadding = 2;        // transparent pixels around each sprite: no bleeding when filtered
constexpr int kMaxTexture = 2048;  // the size every GLES 3 device takes
constexpr int kWhiteBlock = 4;

// Name and shape point into the registry's map nodes, which stay put during a build. Null pointers
// mark the white block.
struct Placement {
    const std::string* name;
    const SpriteShape* shape;
    int w, h, x = 0, y = 0;
};

// Shelf packing into `width`; returns the height used, or -1 when something is wider than it.
int Pack(std::vector<Placement>& items, int width) {
    // Items 100 wide and 50, 40 and 30 high in a width of 256: two share the shelf at y = 0, the
    // third starts at y = 50, and the result is 80.
    int x = 0, y = 0, shelf = 0;
    for (Placement& p : items) {
        if (p.w > width)
            return -1;
        if (x + p.w > width) {
            y += shelf;
            x = 0;
            shelf = 0;
        }
        p.x = x;
        p.y = y;
        x += p.w;
        shelf = std::max(shelf, p.h);
    }
    return y + shelf;
}

}  // namespace

SpriteAtlas& SpriteAtlas::Shared() {
    static SpriteAtlas atlas;
    return atlas;
}

void SpriteAtlas::Register(std::string name, SpriteShape shape) {
    if (name.empty()) {
        Log::Warning("UI atlas: a sprite without a name was not registered");
        return;
    }
    // The negated tests also turn away NaN, which fails any comparison.
    if (!(shape.size.x > 0.0f) || !(shape.size.y > 0.0f) || shape.size.x > 4096.0f ||
        shape.size.y > 4096.0f) {
        Log::Warning("UI atlas: sprite '" + Log::Printable(name) + "' has an unusable size; not registered");
        return;
    }
    // Must come before the next statement, which moves the name away.
    warned.erase(name);
    shapes[std::move(name)] = std::move(shape);
    dirty = true;
}

bool SpriteAtlas::Contains(std::string_view name) const {
    return shapes.find(name) != shapes.end();
}

std::vector<std::string> SpriteAtlas::Names() const {
    std::vector<std::string> out;
    for (const auto& [name, shape] : shapes)
        out.push_back(name);
    return out;
}

void SpriteAtlas::Clear() {
    shapes.clear();
    frames.clear();
    warned.clear();
    texture.reset();
    textureSize = {0, 0};
    builtScale = 0.0f;
    dirty = true;
}

void SpriteAtlas::EnsureBuilt(float scale) {
    // A NaN would pass through the clamp and fail the tolerance test below, forcing a rebuild on
    // each call.
    if (!std::isfinite(scale))
        scale = 1.0f;
    scale = std::clamp(scale, 0.25f, 4.0f);
    // Built at 1.5, the tolerance is 0.03: a request for 1.52 keeps the texture, 1.54 rebuilds it.
    if (!dirty && texture && std::abs(scale - builtScale) <= builtScale * 0.02f)
        return;
    Build(scale);
}

void SpriteAtlas::Build(float scale) {
    const auto start = std::chrono::steady_clock::now();
    float s = scale;
    std::vector<Placement> items;
    int width = 0, height = 0;
    // Shrink the scale until everything fits the largest texture (logged: sprites go soft).
    for (int attempt = 0; attempt < 8; ++attempt) {
        items.clear();
        long long area = kWhiteBlock * kWhiteBlock;
        for (const auto& [name, shape] : shapes) {
            // A 64-unit side at scale 1.5 takes 96 pixels plus 4 of padding, so 100.
            const int w = static_cast<int>(std::ceil(shape.size.x * s)) + kPadding * 2;
            const int h = static_cast<int>(std::ceil(shape.size.y * s)) + kPadding * 2;
            items.push_back(Placement{&name, &shape, w, h});
            area += static_cast<long long>(w) * h;
        }
        // Tallest first, so a shelf wastes little height; the stable sort keeps equal heights in
        // name order, giving the same layout for the same shapes.
        std::stable_sort(items.begin(), items.end(),
                         [](const Placement& a, const Placement& b) { return a.h > b.h; });
        width = 256;
        // Picks a power of two whose square holds twice the area, as shelves leave gaps: 50,000
        // pixels give 512.
        while (width < kMaxTexture && static_cast<long long>(width) * width < area * 2)
            width *= 2;
        // The white block goes on the first shelf's end; reserve it as an item of its own.
        items.push_back(Placement{nullptr, nullptr, kWhiteBlock + kPadding * 2, kWhiteBlock + kPadding * 2});
        height = Pack(items, width);
        if (height >= 0 && height <= kMaxTexture)
            break;
        // The eighth and last attempt runs at about 0.21 of the requested scale.
        s *= 0.8f;
    }
    if (height < 0 || height > kMaxTexture) {
        Log::Error("UI atlas: the sprites do not fit a " + std::to_string(kMaxTexture) +
                   " texture; atlas left empty");
        height = 0;
        items.clear();
    } else if (s < scale) {
        Log::Warning("UI atlas: too many sprites for one texture at scale " + std::to_string(scale) +
                     "; drawn at " + std::to_string(s) + " (softer)");
    }
    // Rounds up to a multiple of 4 (141 becomes 144) and keeps an empty atlas at a valid height.
    height = std::max(4, (height + 3) / 4 * 4);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4, 0);
    frames.clear();
    const float fw = static_cast<float>(width), fh = static_cast<float>(height);
    for (const Placement& p : items) {
        const int x = p.x + kPadding, y = p.y + kPadding;
        if (!p.shape) {
            for (int yy = 0; yy < kWhiteBlock; ++yy)
                for (int xx = 0; xx < kWhiteBlock; ++xx)
                    std::fill_n(&pixels[(static_cast<std::size_t>(y + yy) * width + x + xx) * 4], 4, 255);
            // The centre of the block: filtering never reaches its edge.
            const float u = (static_cast<float>(x) + kWhiteBlock * 0.5f) / fw;
            // Both corners hold the same point, so a quad of whatever size samples pure white.
            const float v = 1.0f - (static_cast<float>(y) + kWhiteBlock * 0.5f) / fh;
            white = SpriteFrame{{u, v, u, v}, {1, 1}, {0, 0, 0, 0}};
            continue;
        }
        SpriteRasterizer::Paint(*p.shape, s, pixels, width, x, y);
        // Not rounded up like the painted area: 33 units at 1.5 paint 50 columns, but the uv ends
        // at 49.5, keeping the sprite's true proportions.
        const float pw = p.shape->size.x * s, ph = p.shape->size.y * s;
        SpriteFrame f;
        // Texture rows are stored top first; v runs bottom to top in GL.
        f.uv = glm::vec4(static_cast<float>(x) / fw, 1.0f - static_cast<float>(y) / fh,
                         (static_cast<float>(x) + pw) / fw, 1.0f - (static_cast<float>(y) + ph) / fh);
        f.size = p.shape->size;
        f.border = p.shape->border;
        frames[*p.name] = f;
    }
    texture = std::make_shared<Texture>(width, height, std::move(pixels), "UI atlas");
    texture->SetWrap(TextureWrap::Clamp);
    texture->SetFilter(TextureFilter::Bilinear);
    texture->SetFullResolution(true);
    textureSize = {width, height};
    // Stores the requested scale, not the shrunken one; otherwise EnsureBuilt would see a mismatch
    // and rebuild on each call.
    builtScale = scale;
    dirty = false;
    ++generation;
    lastBuildSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

const SpriteFrame* SpriteAtlas::Find(std::string_view name) {
    auto it = frames.find(name);
    if (it != frames.end())
        return &it->second;
    if (Contains(name))
        return nullptr;  // registered, not built yet: drawn from the next frame on
    // The insert succeeds only the first time, which limits the warning to one per name.
    if (warned.insert(std::string(name)).second) {
        Log::Warning("UI atlas: no sprite named '" + Log::Printable(name) + "'; drawn as a magenta box");
    }
    return nullptr;
}

}  // namespace qv
