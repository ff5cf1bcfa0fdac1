#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace qv {

class Texture;

/// A typeface rasterised with FreeType into one glyph atlas shared by every pixel size in use.
/// Glyphs are made on first use at the exact pixel size asked (text is laid out at the window's
/// scale, so it is sharp at 540 × 960 and at 1080 × 1920) and the texture is refreshed once per
/// frame by Flush. A code point the face lacks is drawn as a hollow box, with one warning per
/// code point. A font whose file is missing logs one clear error and draws every character as
/// that box: the UI runs on and its texts keep their places.
///
/// Main thread only. The glyph atlas grows from 512 × 512 up to 1024 × 1024 pixels; when even that
/// is full it is emptied (one warning) and refilled with what is drawn from then on.
class Font {
  public:
    /// One glyph at one pixel size. Sizes in pixels; `offset` from the pen on the baseline to the
    /// bitmap's top-left corner (y down).
    struct Glyph {
        glm::vec4 uv{0.0f};  ///< u0, v0 (top-left), u1, v1 (bottom-right)
        glm::vec2 size{0.0f};
        glm::vec2 offset{0.0f};
        float advance = 0.0f;
        bool missing = false;
    };

    /// Loads a TrueType/OpenType file. Null, with an error line naming the file, when it cannot
    /// be read or parsed.
    static std::shared_ptr<Font> Load(const std::string& path);
    /// The UI's font: the file set with SetDefaultPath (the game sets it at start), or the first
    /// of the built-in fallbacks that exists. Never null: without any file it is a box font.
    static const std::shared_ptr<Font>& Default();
    /// The file Default loads (takes effect when Default is next asked for the first time, or at
    /// once when it was already made).
    static void SetDefaultPath(std::string path);
    /// A font with no face: every character is the missing-glyph box (what Default falls back to).
    static std::shared_ptr<Font> BoxFont();

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// The glyph of `codePoint` at `pixelSize` (clamped to 4..256), rasterised when first asked.
    const Glyph& GetGlyph(char32_t codePoint, int pixelSize);
    /// The same glyph's size, offset and advance without putting it into the atlas (its uv is
    /// empty unless it was rasterised already). For measuring trial sizes: a text shrinking to
    /// fit tries many sizes, and rasterising each would fill the atlas with glyphs never drawn.
    const Glyph& MeasureGlyph(char32_t codePoint, int pixelSize);
    /// Kerning between two code points in pixels (0 when the face has none).
    float Kerning(char32_t left, char32_t right, int pixelSize);
    /// Distance between baselines, and from the top of a line to its baseline, in pixels.
    float LineHeight(int pixelSize);
    float Ascender(int pixelSize);
    /// True when the face holds a glyph for `codePoint` (false for a box font).
    bool HasGlyph(char32_t codePoint) const;
    /// True when the file loaded (false for a box font).
    bool HasFace() const { return face != nullptr; }
    const std::string& Path() const { return path; }

    /// Marks the glyphs made since the last call for upload (the texture object stays the same).
    void Flush();
    /// Flush on every live font: the UI pass calls it once a frame, after the widgets have
    /// filled and before it draws.
    static void FlushAll();
    /// The atlas texture (null until the first glyph is made). The object stays the same for
    /// the font's life, so quads may point at it while glyphs are still being added.
    Texture* GetTexture() const { return texture.get(); }
    /// Atlas size in pixels and bytes (RGBA8).
    glm::ivec2 AtlasSize() const { return atlasSize; }
    std::size_t MemoryBytes() const { return static_cast<std::size_t>(atlasSize.x) * atlasSize.y * 4; }
    /// Bumped whenever cached glyph coordinates became invalid (the atlas grew or was emptied):
    /// laid-out texts compare it and lay out again.
    int Generation() const { return generation; }
    /// Number of glyphs in the atlas.
    int GlyphCount() const { return static_cast<int>(glyphs.size()); }

  private:
    Font();
    bool SetSize(int pixelSize);
    Glyph Rasterise(char32_t codePoint, int pixelSize);
    bool Place(int w, int h, int& x, int& y);
    void Grow();
    void Reset();
    void DrawMissingBox(Glyph& g, int pixelSize);

    struct Metrics {
        float lineHeight = 0, ascender = 0;
    };

    void* library = nullptr;  // FT_Library
    void* face = nullptr;     // FT_Face
    std::string path;
    int currentSize = 0;
    std::map<std::pair<char32_t, int>, Glyph> glyphs;
    std::map<std::pair<char32_t, int>, Glyph> measured;  // metrics only, never in the atlas
    std::map<int, Metrics> metrics;
    std::set<char32_t> warnedMissing;
    glm::ivec2 atlasSize{0, 0};
    struct Skyline {
        int x = 0, y = 0, width = 0;  // a stretch of columns used from the top down to row y
    };
    std::vector<Skyline> skyline;  // left to right, covering the atlas's width
    std::shared_ptr<Texture> texture;
    bool pixelsDirty = false;
    int generation = 0;
    static inline std::vector<Font*> live;
};

}  // namespace qv
