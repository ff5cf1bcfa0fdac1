#pragma once
#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/SpriteShape.h"

namespace qv {

class Texture;

/// Where a sprite lies in the atlas texture.
struct SpriteFrame {
    /// u0, v0 at the sprite's top-left corner; u1, v1 at its bottom-right.
    glm::vec4 uv{0.0f};
    /// Natural size in reference units.
    glm::vec2 size{0.0f};
    /// Nine-slice edges (left, top, right, bottom) in reference units.
    glm::vec4 border{0.0f};
};

/// Every sprite of the UI, by name, in one texture made from vector shapes (SpriteShape) at the
/// window's scale: a 64-unit icon is 64 pixels on a 720 × 1280 window and 96 on 1080 × 1920, so it
/// is always drawn one texel per pixel. The game registers its shapes at start (the sprite names
/// its screens use); the UI pass builds the texture before the first frame that draws and again
/// when the window's scale changes or shapes were added.
///
/// A name that is not registered draws as a magenta box, with one warning per name.
/// Main thread only.
class SpriteAtlas {
  public:
    /// The atlas the UI pass draws from.
    static SpriteAtlas& Shared();

    /// Adds (or replaces) a sprite; the texture is rebuilt before the next frame draws.
    void Register(std::string name, SpriteShape shape);
    /// True when `name` is registered.
    bool Contains(std::string_view name) const;
    /// Registered names, sorted.
    std::vector<std::string> Names() const;
    /// Forgets every sprite and the texture (tests).
    void Clear();

    /// Rasterises every sprite at `scale` pixels per reference unit when the texture is missing,
    /// out of date or made for a scale more than 2 % away. Scales outside 0.25..4 are clamped.
    void EnsureBuilt(float scale);
    /// The frame of `name`, or null (one warning per unknown name) — draw MissingColor() then.
    const SpriteFrame* Find(std::string_view name);
    /// A solid white block inside the texture, for plain coloured quads and stand-ins.
    const SpriteFrame& White() const { return white; }
    /// The colour a missing sprite is drawn in.
    static glm::vec4 MissingColor() { return {1.0f, 0.0f, 1.0f, 1.0f}; }

    /// The texture (null before the first build).
    Texture* GetTexture() const { return texture.get(); }
    /// Pixel size of the texture (0 × 0 before the first build).
    glm::ivec2 TextureSize() const { return textureSize; }
    /// Bytes of the texture's pixels (RGBA8).
    std::size_t MemoryBytes() const { return static_cast<std::size_t>(textureSize.x) * textureSize.y * 4; }
    /// The scale of the last build (pixels per reference unit).
    float Scale() const { return builtScale; }
    /// Bumped by every build: cached geometry that holds texture coordinates compares it.
    int Generation() const { return generation; }
    /// Seconds the last build took (for the debug view and the start-up figure).
    double LastBuildSeconds() const { return lastBuildSeconds; }

  private:
    void Build(float scale);

    std::map<std::string, SpriteShape, std::less<>> shapes;
    std::map<std::string, SpriteFrame, std::less<>> frames;
    std::set<std::string, std::less<>> warned;
    std::shared_ptr<Texture> texture;
    SpriteFrame white;
    glm::ivec2 textureSize{0, 0};
    float builtScale = 0.0f;
    int generation = 0;
    double lastBuildSeconds = 0.0;
    bool dirty = true;
};

}  // namespace qv
