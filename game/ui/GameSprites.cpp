/*
 * Draws the game's user-interface pictures as shapes in code and files them by name in the shared
 * sprite atlas. The builder functions each lay out one SpriteShape in its own coordinates, y down,
 * and RegisterAll gives the results their names. Parts are painted in call order, later ones on
 * top, so the darker copy that makes an edge or shadow comes first. RegisterAll does its work
 * once, ending with a face for each character icon found in the character data.
 */
#include "game/ui/GameSprites.h"

#include <cmath>
#include <vector>

#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/SpriteShape.h"
#include "game/data/DataManager.h"

namespace quorvex {

namespace {

using qv::SpriteShape;
using qv::UIBounds;

// Scales the colour but keeps alpha, so a translucent face gets an equally translucent edge; a
// channel of 0.5 becomes 0.34.
glm::vec4 Darker(const glm::vec4& c, float f = 0.68f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}
// Moves each channel part of the way to white, so a normal colour can't pass 1: 0.5 becomes 0.5 +
// 0.5 × 0.35 = 0.675.
glm::vec4 Lighter(const glm::vec4& c, float f = 0.35f) {
    return {c.r + (1.0f - c.r) * f, c.g + (1.0f - c.g) * f, c.b + (1.0f - c.b) * f, c.a};
}
const glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 kShade{0.0f, 0.0f, 0.0f, 0.18f};

void Add(const std::string& name, SpriteShape shape) {
    qv::SpriteAtlas::Shared().Register(name, std::move(shape));
}

// A chunky button: rounded face over a darker lower edge, a soft highlight band on top.
SpriteShape Button(const glm::vec4& face) {
    SpriteShape s = SpriteShape::Button({280.0f, 100.0f}, 34.0f, face, Darker(face), 10.0f);
    s.RoundedBox({14, 8, 252, 30}, 15, {1.0f, 1.0f, 1.0f, 0.22f});
    return s;
}

SpriteShape Coin() {
    SpriteShape s({64, 64});
    // Sits lower than the gold disc: it reaches y 64 while the disc stops at 58, leaving a 6-unit
    // rim visible below.
    s.Ellipse({2, 6, 60, 58}, Darker(GameSprites::Gold, 0.75f));
    s.Ellipse({2, 2, 60, 56}, GameSprites::Gold);
    s.Ring({12, 10, 40, 40}, 4, Lighter(GameSprites::Gold, 0.5f));
    s.Star({20, 18, 24, 24}, 5, 0.45f, Lighter(GameSprites::Gold, 0.6f));
    return s;
}

SpriteShape Key(const glm::vec4& c) {
    SpriteShape s({64, 64});
    s.Ring({4, 4, 30, 30}, 8, Darker(c, 0.8f));
    s.Line({{28, 30}, {56, 56}}, 9, Darker(c, 0.8f));
    s.Line({{46, 46}, {38, 54}}, 7, Darker(c, 0.8f));
    s.Line({{52, 52}, {45, 59}}, 6, Darker(c, 0.8f));
    s.Ring({6, 4, 26, 26}, 6, c);
    s.Line({{28, 28}, {54, 54}}, 6, c);
    return s;
}

SpriteShape Lock() {
    SpriteShape s({64, 64});
    s.Ring({16, 4, 32, 36}, 7, {0.55f, 0.58f, 0.64f, 1.0f});
    s.RoundedBox({8, 26, 48, 36}, 8, {0.50f, 0.52f, 0.58f, 1.0f});
    s.RoundedBox({8, 26, 48, 32}, 8, {0.78f, 0.80f, 0.85f, 1.0f});
    s.Ellipse({27, 35, 10, 10}, GameSprites::Ink);
    return s;
}

SpriteShape Star(const glm::vec4& c) {
    SpriteShape s({64, 64});
    s.Star({2, 6, 60, 58}, 5, 0.48f, Darker(c));
    s.Star({2, 2, 60, 58}, 5, 0.48f, c);
    return s;
}

SpriteShape Gear() {
    SpriteShape s({64, 64});
    const glm::vec4 c{0.95f, 0.96f, 1.0f, 1.0f};
    s.Star({2, 2, 60, 60}, 8, 0.72f, c);
    s.Ellipse({10, 10, 44, 44}, c);
    // The hub is a painted blue disc, not a hole, so it blends in only on a matching blue
    // background.
    s.Ellipse({22, 22, 20, 20}, GameSprites::Blue);
    return s;
}

SpriteShape Cart() {
    SpriteShape s({64, 64});
    const glm::vec4 c{1.0f, 1.0f, 1.0f, 1.0f};
    s.Line({{4, 10}, {14, 10}, {22, 42}, {52, 42}, {58, 18}, {18, 18}}, 6, c);
    s.Ellipse({18, 46, 12, 12}, c);
    s.Ellipse({42, 46, 12, 12}, c);
    return s;
}

SpriteShape Video() {
    SpriteShape s({64, 64});
    s.RoundedBox({4, 12, 56, 42}, 10, kWhite);
    s.Polygon({{24, 22}, {24, 44}, {42, 33}}, GameSprites::Purple);
    return s;
}

SpriteShape Arrow(bool right) {
    SpriteShape s({64, 64});
    std::vector<glm::vec2> p{{10, 24}, {34, 24}, {34, 8}, {58, 32}, {34, 56}, {34, 40}, {10, 40}};
    // Mirrors about the middle of the 64-unit box, so the tip at x 58 moves to 6.
    if (!right)
        for (glm::vec2& q : p)
            q.x = 64 - q.x;
    s.Polygon(p, kWhite);
    return s;
}

SpriteShape Chest() {
    SpriteShape s({64, 64});
    const glm::vec4 wood{0.72f, 0.42f, 0.18f, 1.0f};
    s.RoundedBox({4, 14, 56, 46}, 8, Darker(wood));
    s.RoundedBox({6, 16, 52, 18}, 8, wood);
    // Starts at y 36 where the lid ends at 34; the dark wood showing through the gap is the seam
    // that the clasp then bridges.
    s.RoundedBox({6, 36, 52, 20}, 4, wood);
    s.RoundedBox({26, 28, 12, 16}, 3, GameSprites::Gold);
    return s;
}

SpriteShape Crown() {
    SpriteShape s({64, 64});
    const std::vector<glm::vec2> p{{6, 52}, {4, 16}, {20, 32}, {32, 8}, {44, 32}, {60, 16}, {58, 52}};
    std::vector<glm::vec2> shadow = p;
    for (glm::vec2& q : shadow)
        q.y += 4;
    s.Polygon(shadow, Darker(GameSprites::Gold));
    s.Polygon(p, GameSprites::Gold);
    s.Ellipse({27, 36, 10, 10}, GameSprites::Red);
    return s;
}

SpriteShape Skull() {
    SpriteShape s({64, 64});
    const glm::vec4 bone{0.96f, 0.95f, 0.90f, 1.0f};
    s.Ellipse({8, 4, 48, 44}, bone);
    s.RoundedBox({18, 36, 28, 22}, 6, bone);
    s.Ellipse({16, 18, 13, 14}, GameSprites::Ink);
    s.Ellipse({35, 18, 13, 14}, GameSprites::Ink);
    s.Polygon({{32, 33}, {28, 40}, {36, 40}}, GameSprites::Ink);
    return s;
}

SpriteShape Hand() {
    SpriteShape s({96, 96});
    const glm::vec4 skin{1.0f, 0.86f, 0.70f, 1.0f};
    const glm::vec4 edge = Darker(skin, 0.7f);
    // Both edge boxes come before both skin boxes; painting the finger and then the fist in full
    // would draw the fist's edge across the finger.
    s.RoundedBox({34, 0, 22, 60}, 11, edge);
    s.RoundedBox({20, 40, 62, 50}, 20, edge);
    s.RoundedBox({37, 3, 16, 56}, 8, skin);
    s.RoundedBox({23, 43, 56, 44}, 18, skin);
    return s;
}

SpriteShape Medal(const glm::vec4& c, int rank) {
    SpriteShape s({72, 72});
    s.Polygon({{22, 40}, {14, 70}, {26, 62}, {36, 70}, {36, 44}}, GameSprites::Red);
    s.Polygon({{50, 40}, {58, 70}, {46, 62}, {36, 70}, {36, 44}}, GameSprites::Blue);
    s.Ellipse({8, 4, 56, 56}, Darker(c));
    s.Ellipse({8, 2, 56, 54}, c);
    s.Ring({16, 9, 40, 40}, 4, Lighter(c, 0.5f));
    // The rank as pips: one, two or three small stars.
    for (int i = 0; i < rank; ++i) {
        // Centres the row on the disc's middle, x 36, with pips 14 apart: rank 3 gives 22, 36 and
        // 50, rank 2 gives 29 and 43.
        const float x = 36.0f + (float(i) - float(rank - 1) * 0.5f) * 14.0f;
        s.Star({x - 7, 22, 14, 14}, 5, 0.45f, kWhite);
    }
    return s;
}

SpriteShape TitleBanner(const glm::vec4& c, bool star) {
    SpriteShape s({520, 150});
    // The 60-unit side borders hold the ribbon tails, which span 0 to 60 and 460 to 520.
    s.border = glm::vec4(60, 40, 60, 40);
    s.Polygon({{0, 60}, {60, 60}, {60, 130}, {0, 130}, {24, 95}}, Darker(c, 0.6f));
    s.Polygon({{520, 60}, {460, 60}, {460, 130}, {520, 130}, {496, 95}}, Darker(c, 0.6f));
    s.RoundedBox({36, 20, 448, 112}, 30, Darker(c));
    s.RoundedBox({36, 14, 448, 106}, 30, c);
    s.RoundedBox({56, 22, 408, 26}, 13, {1, 1, 1, 0.25f});
    if (star)
        s.Star({230, 0, 60, 56}, 5, 0.48f, GameSprites::Gold);
    return s;
}

SpriteShape Panel(const glm::vec4& c) {
    SpriteShape s({200, 200});
    // Must stay larger than the corner radius of 44 so that the curves lie entirely inside the
    // border.
    s.border = glm::vec4(50);
    s.RoundedBox({0, 8, 200, 192}, 44, Darker(c, 0.8f));
    s.RoundedBox({0, 0, 200, 190}, 44, c);
    return s;
}

SpriteShape Row(const glm::vec4& c) {
    SpriteShape s({200, 80});
    s.border = glm::vec4(36, 30, 36, 30);
    s.RoundedBox({0, 5, 200, 75}, 30, Darker(c, 0.8f));
    s.RoundedBox({0, 0, 200, 72}, 30, c);
    return s;
}

SpriteShape Pill(const glm::vec4& c) {
    SpriteShape s({120, 64});
    // The radius is half the height of 64, so each end is a half circle exactly as wide as its
    // 32-unit border.
    s.border = glm::vec4(32, 0, 32, 0);
    s.RoundedBox({0, 0, 120, 64}, 32, c);
    return s;
}

SpriteShape Switch(bool on) {
    SpriteShape s({120, 64});
    const glm::vec4 c = on ? GameSprites::Green : GameSprites::Grey;
    s.RoundedBox({0, 4, 120, 60}, 30, Darker(c));
    s.RoundedBox({0, 0, 120, 58}, 29, c);
    // The knob rests 6 units from either end: x 6 when off, and 64 + 50 leaves 6 of the 120 when
    // on.
    s.Ellipse({on ? 64.0f : 6.0f, 5, 50, 50}, kWhite);
    return s;
}

SpriteShape Face(const glm::vec4& c) {
    SpriteShape s({96, 96});
    s.Ellipse({4, 6, 88, 88}, Darker(c));
    s.Ellipse({4, 2, 88, 88}, c);
    s.Ellipse({18, 20, 60, 60}, {1.0f, 0.86f, 0.70f, 1.0f});
    // Painted after the skin disc so that it overlaps the forehead; the character's colour thus
    // shows both here and around the face.
    s.RoundedBox({14, 14, 68, 22}, 10, Darker(c, 0.8f));
    s.Ellipse({32, 42, 10, 12}, GameSprites::Ink);
    s.Ellipse({54, 42, 10, 12}, GameSprites::Ink);
    s.Line({{36, 62}, {48, 68}, {60, 62}}, 4, GameSprites::Ink);
    return s;
}

SpriteShape Spinner() {
    SpriteShape s({96, 96});
    for (int i = 0; i < 8; ++i) {
        const float a = float(i) / 8.0f * 6.2831853f;
        const float x = 48 + 34 * std::cos(a), y = 48 + 34 * std::sin(a);
        // Dots grow from radius 5 to 12 and from 0.35 to 0.91 opacity around the circle; the
        // largest reaches 34 + 12 = 46 from the centre, still inside the half width of 48.
        const float r = 5.0f + float(i);
        s.Ellipse({x - r, y - r, 2 * r, 2 * r}, {1, 1, 1, 0.35f + 0.08f * float(i)});
    }
    return s;
}

}  // namespace

// Chooses by a hash of the name, so a name keeps its colour in every run without storing one;
// different names may share one of the seven.
glm::vec4 GameSprites::ColourFor(const std::string& name) {
    static const glm::vec4 palette[] = {Red,
                                        Green,
                                        Blue,
                                        Purple,
                                        {1.0f, 0.55f, 0.15f, 1.0f},
                                        {0.15f, 0.75f, 0.75f, 1.0f},
                                        {0.95f, 0.40f, 0.65f, 1.0f}};
    // This is 32-bit FNV-1a: xor the byte, then multiply, relying on unsigned wrap-around. The
    // unsigned char loop variable keeps bytes above 127 from being sign-extended.
    unsigned h = 2166136261u;
    for (unsigned char ch : name)
        h = (h ^ ch) * 16777619u;
    return palette[h % (sizeof palette / sizeof palette[0])];
}

void GameSprites::RegisterAll() {
    if (registered)
        return;
    // Later calls return at once, so characters that join the list after the first call get no
    // face here.
    registered = true;
    // Buttons: the names the screens ask for, and a few of ours.
    Add("UI_BT_red280", Button(Red));
    Add("UI_BT_zhihui", Button(Grey));
    Add("UI_BT_blue", Button(Blue));
    Add("UI_BT_purple", Button(Purple));
    Add("UI_BT_green", Button(Green));
    Add("UI_BT_round", [] {
        SpriteShape s({96, 96});
        s.Ellipse({0, 8, 96, 88}, Darker(Blue));
        s.Ellipse({0, 0, 96, 88}, Blue);
        return s;
    }());
    // Panels and rows.
    Add("UI_panel", Panel(Cream));
    Add("UI_panel_blue", Panel(Lighter(Blue, 0.2f)));
    Add("UI_row", Row(kWhite));
    Add("UI_pill", Pill({0.0f, 0.0f, 0.0f, 0.35f}));
    Add("UI_pill_white", Pill(kWhite));
    Add("UI_bar_bg", Pill({0.0f, 0.0f, 0.0f, 0.3f}));
    Add("UI_bar_fill", Pill(Gold));
    Add("UI_shade", Panel(kShade));
    // Result titles, medals and race marks.
    Add("UI_jiesuan_victory", TitleBanner(Green, true));
    Add("UI_jiesuan_defeat", TitleBanner({0.45f, 0.50f, 0.62f, 1.0f}, false));
    Add("UI_jiesuan_icon_no.1", Medal(Gold, 1));
    Add("UI_jiesuan_icon_no.2", Medal({0.78f, 0.82f, 0.88f, 1.0f}, 2));
    Add("UI_jiesuan_icon_no.3", Medal({0.86f, 0.55f, 0.30f, 1.0f}, 3));
    Add("UI_play_taotai", Skull());
    Add("UI_play_diyi", Crown());
    Add("UI_setting_on", Switch(true));
    Add("UI_setting_off", Switch(false));
    // Icons.
    Add("UI_icon_coin", Coin());
    Add("UI_icon_key", Key(Gold));
    // Same drawing as UI_icon_key under a second name; the space belongs to the name and must be
    // kept.
    Add("UI_shest room_key01", Key(Gold));
    // The 0.6 alpha survives Darker, so the rim and the face are both see-through.
    Add("UI_shest room_key02", Key({0.45f, 0.45f, 0.5f, 0.6f}));
    Add("UI_icon_lock", Lock());
    Add("UI_icon_star", Star(Gold));
    Add("UI_icon_gear", Gear());
    Add("UI_icon_cart", Cart());
    Add("UI_icon_video", Video());
    Add("UI_icon_arrow_right", Arrow(true));
    Add("UI_icon_arrow_left", Arrow(false));
    Add("UI_icon_chest", Chest());
    Add("UI_icon_crown", Crown());
    Add("UI_icon_hand", Hand());
    Add("UI_icon_spinner", Spinner());
    Add("UI_badge", [] {
        SpriteShape s({40, 40});
        s.Ellipse({0, 0, 40, 40}, kWhite);
        s.Ellipse({4, 4, 32, 32}, Red);
        return s;
    }());
    // A face for every character (owned and locked looks).
    if (auto list = DataManager::GetCharacterDataList())
        for (const Record<CharacterData>& c : *list) {
            if (!c)
                continue;
            // The colour follows the icon's name, not the character, so changing the name can
            // change the face.
            if (c->m_Icon)
                Add(*c->m_Icon, Face(ColourFor(*c->m_Icon)));
            // Grey in place of the name's colour makes all locked faces alike.
            if (c->m_Icon_lock)
                Add(*c->m_Icon_lock, Face(Grey));
        }
}

}  // namespace quorvex
