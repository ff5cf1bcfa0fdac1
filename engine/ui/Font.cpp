/*
 * Rasterises glyphs with FreeType into one atlas texture per font and caches them by code point
 * and pixel size. GetGlyph draws a glyph on first use: Rasterise loads it, Place finds room by
 * growing or emptying the atlas when needed, and the pixels go into the texture's CPU copy. Flush
 * reports the changed pixels to the texture, so it belongs after the glyphs are fetched and before
 * they are drawn. Growing and emptying raise generation, because texture coordinates handed out
 * earlier no longer fit. A font without a face still works, with estimated metrics and boxes.
 */
#include "engine/ui/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

#include <cmath>
#include <cstdio>
#include <glm/common.hpp>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace qv {
namespace {

// Lies beyond the last Unicode code point, 0x10FFFF, so no real character shares the key.
constexpr char32_t kBoxCodePoint = 0xFFFFFFFFu;  // the missing-glyph box's slot in the cache
constexpr int kStartAtlas = 512;
// The atlas doubles both sides up to kMaxAtlas, then only its height, up to kMaxAtlasHeight: at
// a tall phone's or a tablet's scale one screen's texts need more than 1024 x 1024 (4 MB), and
// 1024 x 2048 (8 MB) holds them at half the cost of the next square.
constexpr int kMaxAtlas = 1024;
constexpr int kMaxAtlasHeight = 2048;
// Empty border on each side of a glyph, so that bilinear filtering does not pull in a neighbour's
// pixels.
constexpr int kPad = 1;

std::string& DefaultPath() {
    static std::string path;
    return path;
}

std::shared_ptr<Font>& DefaultSlot() {
    static std::shared_ptr<Font> font;
    return font;
}

// Where the game's font lives on a Debian system (the package is installed with the others),
// and a plain bold face that every system with the base fonts has.
const char* const kFallbacks[] = {"/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf",
                                  "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};

// Opens the file for reading, so one that exists but cannot be read counts as absent.
bool FileExists(const std::string& p) {
    if (FILE* f = std::fopen(p.c_str(), "rb")) {
        std::fclose(f);
        return true;
    }
    return false;
}

}  // namespace

std::shared_ptr<Font> Font::Load(const std::string& file) {
    std::shared_ptr<Font> font(new Font());
    font->path = file;
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) {
        Log::Error("Font: FreeType could not start; '" + Log::Printable(file) + "' not loaded");
        return nullptr;
    }
    // From here the font owns the library, and the early return below leaves its release to the
    // destructor.
    font->library = lib;
    FT_Face f = nullptr;
    const FT_Error err = FT_New_Face(lib, file.c_str(), 0, &f);
    if (err != 0) {
        Log::Error("Font: cannot load '" + Log::Printable(file) + "' (" +
                   (FileExists(file) ? "not a font FreeType can read" : "no such file") + ")");
        return nullptr;
    }
    font->face = f;
    return font;
}

// With no face, SetSize fails: line metrics are estimates and everything but spaces becomes a box.
std::shared_ptr<Font> Font::BoxFont() {
    return std::shared_ptr<Font>(new Font());
}

void Font::SetDefaultPath(std::string file) {
    DefaultPath() = std::move(file);
    // The next Default() loads the new path. Anyone holding a copy of the old pointer keeps that
    // font.
    DefaultSlot().reset();
}

// A failed load is cached too, as a box font, so the error is not logged again on each call. With
// a path set, the fallbacks are not tried. The reference is to the slot itself, which
// SetDefaultPath empties; copy the pointer to keep the font.
const std::shared_ptr<Font>& Font::Default() {
    std::shared_ptr<Font>& slot = DefaultSlot();
    if (slot)
        return slot;
    if (!DefaultPath().empty()) {
        slot = Load(DefaultPath());
        if (!slot)
            Log::Error("Font: the UI font '" + Log::Printable(DefaultPath()) +
                       "' is missing; texts are drawn as boxes (install the font package, see "
                       "scripts/install-deps.sh)");
    } else {
        for (const char* candidate : kFallbacks) {
            if (FileExists(candidate)) {
                slot = Load(candidate);
                if (slot)
                    break;
            }
        }
        if (!slot)
            Log::Error(
                "Font: no UI font found (looked for Comfortaa Bold and DejaVu Sans Bold); texts are drawn as "
                "boxes");
    }
    if (!slot)
        slot = BoxFont();
    return slot;
}

Font::Font() {
    // Box fonts are listed as well; FlushAll walks this list and the destructor takes the font out
    // again.
    live.push_back(this);
}

void Font::FlushAll() {
    for (Font* f : live)
        f->Flush();
}

Font::~Font() {
    std::erase(live, this);
    // The face has to go first: FT_Done_FreeType also discards the faces of its library, so the
    // other order would release it twice.
    if (face)
        FT_Done_Face(static_cast<FT_Face>(face));
    if (library)
        FT_Done_FreeType(static_cast<FT_Library>(library));
}

// The size is state of the shared face, so every load or kerning query needs this call first.
// currentSize saves repeating it for glyphs of one size, and a failure leaves it unchanged.
bool Font::SetSize(int px) {
    if (!face)
        return false;
    if (currentSize == px)
        return true;
    if (FT_Set_Pixel_Sizes(static_cast<FT_Face>(face), 0, static_cast<FT_UInt>(px)) != 0)
        return false;
    currentSize = px;
    return true;
}

float Font::LineHeight(int px) {
    px = std::clamp(px, 4, 256);
    auto it = metrics.find(px);
    if (it == metrics.end()) {
        // Estimates for when the size cannot be set: at 20 px a line height of 24 and an ascender
        // of 18.
        Metrics m{static_cast<float>(px) * 1.2f, static_cast<float>(px) * 0.9f};
        if (SetSize(px)) {
            const FT_Size_Metrics& sm = static_cast<FT_Face>(face)->size->metrics;
            // FreeType gives 26.6 fixed point, so 1536 means 24 pixels.
            m.lineHeight = static_cast<float>(sm.height) / 64.0f;
            m.ascender = static_cast<float>(sm.ascender) / 64.0f;
        }
        it = metrics.emplace(px, m).first;
    }
    return it->second.lineHeight;
}

float Font::Ascender(int px) {
    // Called for its side effect: it fills the metrics entry read below, under the same clamped
    // size.
    LineHeight(px);
    return metrics[std::clamp(px, 4, 256)].ascender;
}

bool Font::HasGlyph(char32_t cp) const {
    return face && FT_Get_Char_Index(static_cast<FT_Face>(face), cp) != 0;
}

// Returns the horizontal adjustment in pixels between two neighbours, or 0 when the font has no
// kerning or a step fails.
float Font::Kerning(char32_t left, char32_t right, int px) {
    if (!face || !FT_HAS_KERNING(static_cast<FT_Face>(face)))
        return 0.0f;
    px = std::clamp(px, 4, 256);
    if (!SetSize(px))
        return 0.0f;
    FT_Face f = static_cast<FT_Face>(face);
    FT_Vector k{};
    if (FT_Get_Kerning(f, FT_Get_Char_Index(f, left), FT_Get_Char_Index(f, right), FT_KERNING_DEFAULT, &k) !=
        0)
        return 0.0f;
    return static_cast<float>(k.x) / 64.0f;
}

// Do not keep the reference across calls: a later fetch can find the atlas full, and Reset then
// clears the cache it points into.
const Font::Glyph& Font::GetGlyph(char32_t cp, int px) {
    px = std::clamp(px, 4, 256);
    auto it = glyphs.find({cp, px});
    if (it != glyphs.end())
        return it->second;
    // Rasterise may itself clear the cache through Reset, so the glyph is inserted only after it
    // returns.
    Glyph g = Rasterise(cp, px);
    return glyphs.emplace(std::make_pair(cp, px), g).first->second;
}

// Gives size, offset and advance without taking atlas room, so text can be laid out before it is
// drawn. A glyph already in the atlas cache is used first. The entries in measured have no texture
// coordinates and survive a Reset, as they do not depend on the atlas.
const Font::Glyph& Font::MeasureGlyph(char32_t cp, int px) {
    px = std::clamp(px, 4, 256);
    if (auto it = glyphs.find({cp, px}); it != glyphs.end())
        return it->second;
    if (auto it = measured.find({cp, px}); it != measured.end())
        return it->second;
    Glyph g;
    const bool isSpace = cp == U' ' || cp == U'\t' || cp == 0x00A0;
    FT_Face f = static_cast<FT_Face>(face);
    // Index 0 is FreeType's missing glyph, so the box slot, a failed size and an absent character
    // all take the same branch below.
    const FT_UInt index = cp != kBoxCodePoint && face && SetSize(px) ? FT_Get_Char_Index(f, cp) : 0;
    // The same load as Rasterise, so that the numbers match the glyph drawn later.
    if (index != 0 && FT_Load_Glyph(f, index, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) == 0) {
        const FT_GlyphSlot slot = f->glyph;
        g.advance = static_cast<float>(slot->advance.x) / 64.0f;
        g.offset = glm::vec2(static_cast<float>(slot->bitmap_left), -static_cast<float>(slot->bitmap_top));
        g.size = glm::vec2(static_cast<float>(slot->bitmap.width), static_cast<float>(slot->bitmap.rows));
    } else if (isSpace) {
        g.advance = static_cast<float>(px) * 0.3f;
    } else {
        return GetGlyph(cp, px);  // the missing-glyph box: rare, and logged where it is made
    }
    return measured.emplace(std::make_pair(cp, px), g).first->second;
}

// Forgets all placed glyphs and frees the whole atlas, as a single stretch at height 0. The
// texture must exist already.
void Font::Reset() {
    glyphs.clear();
    std::vector<std::uint8_t>& pixels = texture->EditPixels();
    std::fill(pixels.begin(), pixels.end(), 0);
    skyline.assign(1, Skyline{0, 0, atlasSize.x});
    pixelsDirty = true;
    ++generation;
}

void Font::Grow() {
    const glm::ivec2 old = atlasSize;
    // The sizes run 512 x 512, 1024 x 1024, then 1024 x 2048. Place stops calling at the last one.
    const glm::ivec2 next = old.x == 0          ? glm::ivec2(kStartAtlas)
                            : old.x < kMaxAtlas ? glm::ivec2(old.x * 2, old.y * 2)
                                                : glm::ivec2(old.x, old.y * 2);
    std::vector<std::uint8_t> grown(static_cast<std::size_t>(next.x) * next.y * 4, 0);
    if (texture) {
        const std::vector<std::uint8_t>& pixels = texture->EditPixels();
        // Copied row by row, since a wider atlas puts each row at a new offset.
        for (int y = 0; y < old.y; ++y)
            std::copy_n(&pixels[static_cast<std::size_t>(y) * old.x * 4], static_cast<std::size_t>(old.x) * 4,
                        &grown[static_cast<std::size_t>(y) * next.x * 4]);
        texture->Reset(next.x, next.y, std::move(grown));
    } else {
        // The glyphs are painted straight into the texture's own pixels: one CPU copy only.
        texture = std::make_shared<Texture>(next.x, next.y, std::move(grown), "UI glyphs");
        texture->SetWrap(TextureWrap::Clamp);
        texture->SetFilter(TextureFilter::Bilinear);
        texture->SetFullResolution(true);
    }
    // Added width becomes a free stretch at height 0. Added height needs no entry, because Place
    // tests against atlasSize.y.
    if (old.x == 0)
        skyline.assign(1, Skyline{0, 0, next.x});
    else if (next.x > old.x)
        skyline.push_back({old.x, 0, next.x - old.x});
    atlasSize = next;
    // The texture coordinates of every cached glyph change with the size.
    for (auto& [key, g] : glyphs) {
        if (old.x == 0)
            break;
        const float sx = float(old.x) / float(next.x), sy = float(old.y) / float(next.y);
        g.uv *= glm::vec4(sx, 1.0f, sx, 1.0f);
        // v counts up from the bottom while the glyphs stay at the top, so the distance from the
        // top is what scales: when the height doubles, 0.9 becomes 0.95.
        g.uv.y = 1.0f - (1.0f - g.uv.y) * sy;
        g.uv.w = 1.0f - (1.0f - g.uv.w) * sy;
    }
    pixelsDirty = true;
    ++generation;
}

// Finds room for w by h pixels and returns its top left corner in x and y, with y counted down
// from the top of the atlas. The caller includes the padding in w and h.
bool Font::Place(int w, int h, int& x, int& y) {
    if (atlasSize.x == 0)
        Grow();
    // Four tries cover the longest way: 512 fails and grows, 1024 x 1024 fails and grows, 1024 x
    // 2048 fails and is emptied, and the last try has an empty atlas. What does not fit then
    // returns false.
    for (int attempt = 0; attempt < 4; ++attempt) {
        // Skyline packing: the glyph goes where its top edge stays lowest. Glyphs of many sizes
        // arrive mixed (a tablet's titles beside its small print); rows as tall as their tallest
        // glyph left most of the atlas empty when it filled.
        std::size_t best = skyline.size();
        int bestY = 0, bestWidth = 0;
        for (std::size_t i = 0; i < skyline.size(); ++i) {
            // The stretches are ordered by x, so once one lies too far right for the width, all
            // later ones do too.
            const int left = skyline[i].x;
            if (left + w > atlasSize.x)
                break;
            // The glyph rests on the furthest filled of the stretches it spans: heights 10 and 30
            // put it at 30.
            int top = 0;
            for (std::size_t k = i; k < skyline.size() && skyline[k].x < left + w; ++k)
                top = std::max(top, skyline[k].y);
            if (top + h > atlasSize.y)
                continue;
            // Ties go to the narrower stretch, which leaves the wide ones for wide glyphs.
            if (best == skyline.size() || top < bestY || (top == bestY && skyline[i].width < bestWidth)) {
                best = i;
                bestY = top;
                bestWidth = skyline[i].width;
            }
        }
        if (best < skyline.size()) {
            x = skyline[best].x;
            y = bestY;
            // The new stretch covers [x, x + w); the stretches under it shrink or go.
            std::vector<Skyline> next(skyline.begin(), skyline.begin() + static_cast<std::ptrdiff_t>(best));
            next.push_back({x, y + h, w});
            for (std::size_t k = best; k < skyline.size(); ++k) {
                Skyline s = skyline[k];
                const int right = s.x + s.width;
                if (right <= x + w)
                    continue;
                // Cuts off the covered part: a stretch from 0 to 50 under a glyph 20 wide becomes
                // 20 to 50, at its old height.
                if (s.x < x + w) {
                    s.width = right - (x + w);
                    s.x = x + w;
                }
                next.push_back(s);
            }
            skyline.clear();
            // Joins neighbours of equal height, so the list stays short and the width used in ties
            // is that of the whole flat stretch.
            for (const Skyline& s : next) {
                if (!skyline.empty() && skyline.back().y == s.y)
                    skyline.back().width += s.width;
                else
                    skyline.push_back(s);
            }
            return true;
        }
        if (atlasSize.x < kMaxAtlas || atlasSize.y < kMaxAtlasHeight) {
            // Growing keeps the old glyphs at the top left; what it adds on the right and below
            // is free.
            Grow();
            continue;
        }
        Log::Warning("Font: the glyph atlas is full (" + std::to_string(atlasSize.x) + " x " +
                     std::to_string(atlasSize.y) + "); emptied and refilled from now on");
        Reset();
    }
    return false;
}

void Font::DrawMissingBox(Glyph& g, int px) {
    // At 20 px the box is 10 by 14 with a 1 pixel frame. The minimums keep a hole in it at the
    // smallest size.
    const int w = std::max(3, px / 2), h = std::max(4, px * 7 / 10);
    const int stroke = std::max(1, px / 12);
    int x = 0, y = 0;
    if (!Place(w + kPad * 2, h + kPad * 2, x, y))
        return;
    std::vector<std::uint8_t>& pixels = texture->EditPixels();
    for (int yy = 0; yy < h; ++yy)
        for (int xx = 0; xx < w; ++xx) {
            const bool edge = xx < stroke || yy < stroke || xx >= w - stroke || yy >= h - stroke;
            if (edge)
                std::fill_n(
                    &pixels[(static_cast<std::size_t>(y + kPad + yy) * atlasSize.x + x + kPad + xx) * 4], 4,
                    255);
        }
    // Read after Place, which may have grown the atlas. The coordinates leave out the padding.
    const float fw = static_cast<float>(atlasSize.x), fh = static_cast<float>(atlasSize.y);
    g.uv = glm::vec4(static_cast<float>(x + kPad) / fw, 1.0f - static_cast<float>(y + kPad) / fh,
                     static_cast<float>(x + kPad + w) / fw, 1.0f - static_cast<float>(y + kPad + h) / fh);
    g.size = glm::vec2(w, h);
    // The box stands on the baseline with 8% of px free on each side, which is why the advance
    // adds 16%.
    g.offset = glm::vec2(static_cast<float>(px) * 0.08f, -static_cast<float>(h));
    g.advance = static_cast<float>(w) + static_cast<float>(px) * 0.16f;
    g.missing = true;
    pixelsDirty = true;
}

// Tries the font's own glyph first; failing that, a space gets an estimated advance and anything
// else the box.
Font::Glyph Font::Rasterise(char32_t cp, int px) {
    Glyph g;
    const bool isSpace = cp == U' ' || cp == U'\t' || cp == 0x00A0;
    if (cp != kBoxCodePoint && face && SetSize(px)) {
        FT_Face f = static_cast<FT_Face>(face);
        const FT_UInt index = FT_Get_Char_Index(f, cp);
        if (index != 0 && FT_Load_Glyph(f, index, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) == 0) {
            const FT_GlyphSlot slot = f->glyph;
            const FT_Bitmap& bm = slot->bitmap;
            g.advance = static_cast<float>(slot->advance.x) / 64.0f;
            g.offset =
                glm::vec2(static_cast<float>(slot->bitmap_left), -static_cast<float>(slot->bitmap_top));
            g.size = glm::vec2(static_cast<float>(bm.width), static_cast<float>(bm.rows));
            // Bitmaps that are not 8-bit gray leave here too, with metrics but no pixels, because
            // the copy below reads one coverage byte per pixel.
            if (bm.width == 0 || bm.rows == 0 || bm.pixel_mode != FT_PIXEL_MODE_GRAY)
                return g;  // nothing to draw (a space)
            int x = 0, y = 0;
            // Without room the glyph keeps its metrics, so the text around it is still spaced
            // correctly.
            if (!Place(static_cast<int>(bm.width) + kPad * 2, static_cast<int>(bm.rows) + kPad * 2, x, y))
                return g;
            std::vector<std::uint8_t>& pixels = texture->EditPixels();
            for (unsigned r = 0; r < bm.rows; ++r) {
                // Steps by pitch, not width, as a bitmap row may hold extra bytes at its end.
                const unsigned char* src = bm.buffer + static_cast<std::ptrdiff_t>(r) * bm.pitch;
                for (unsigned c = 0; c < bm.width; ++c) {
                    // White, premultiplied: coverage in every channel.
                    std::fill_n(&pixels[(static_cast<std::size_t>(y + kPad) + r) *
                                            static_cast<std::size_t>(atlasSize.x) * 4 +
                                        (static_cast<std::size_t>(x + kPad) + c) * 4],
                                4, src[c]);
                }
            }
            const float fw = static_cast<float>(atlasSize.x), fh = static_cast<float>(atlasSize.y);
            g.uv = glm::vec4(static_cast<float>(x + kPad) / fw, 1.0f - static_cast<float>(y + kPad) / fh,
                             static_cast<float>(x + kPad) / fw + g.size.x / fw,
                             1.0f - static_cast<float>(y + kPad) / fh - g.size.y / fh);
            pixelsDirty = true;
            return g;
        }
    }
    if (isSpace) {
        g.advance = static_cast<float>(px) * 0.3f;
        return g;
    }
    // One warning per code point, whatever the size. A font without a face does not warn here.
    if (face && cp != kBoxCodePoint && warnedMissing.insert(cp).second) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(cp));
        Log::Warning(std::string("Font: '") + Log::Printable(path) + "' has no glyph for " + hex +
                     "; drawn as a box");
    }
    DrawMissingBox(g, px);
    return g;
}

void Font::Flush() {
    // Does nothing unless a glyph, a Grow or a Reset has changed pixels since the last call.
    if (!pixelsDirty || !texture)
        return;
    texture->PixelsChanged();
    pixelsDirty = false;
}

}  // namespace qv
