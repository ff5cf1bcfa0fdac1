#include "game/ui/MapSprites.h"

#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/SpriteShape.h"
#include "game/ui/GameSprites.h"

namespace quorvex {

namespace {

using qv::SpriteShape;

const glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
// Light greys that the state colour tints into a lower edge and a rim.
const glm::vec4 kEdge{0.62f, 0.62f, 0.62f, 1.0f};
const glm::vec4 kRim{0.80f, 0.80f, 0.80f, 1.0f};

void Add(const char* name, SpriteShape shape) {
    qv::SpriteAtlas::Shared().Register(name, std::move(shape));
}

// A chunky round point meant to be tinted: a darker lower edge, a face and a shine.
SpriteShape Point() {
    SpriteShape s({112, 112});
    s.Ellipse({0, 8, 112, 104}, GameSprites::Ink);
    s.Ellipse({4, 10, 104, 98}, kEdge);
    s.Ellipse({4, 4, 104, 98}, kWhite);
    s.Ring({12, 12, 88, 82}, 5, kRim);
    s.Ellipse({26, 14, 40, 18}, {1.0f, 1.0f, 1.0f, 0.9f});
    return s;
}

SpriteShape Halo() {
    SpriteShape s({160, 160});
    s.Ring({4, 4, 152, 152}, 12, {1.0f, 1.0f, 1.0f, 0.85f});
    s.Ring({20, 20, 120, 120}, 6, {1.0f, 1.0f, 1.0f, 0.45f});
    return s;
}

// The progress line: a rounded bar with a dark outline, sliced to any length.
SpriteShape LineBar(const glm::vec4& c) {
    SpriteShape s({64, 28});
    s.RoundedBox({0, 0, 64, 28}, 14, GameSprites::Ink);
    s.RoundedBox({3, 3, 58, 22}, 11, c);
    s.border = {14, 0, 14, 0};
    return s;
}

// The rider's pin: a round badge over a point that marks the spot.
SpriteShape Pin() {
    SpriteShape s({112, 136});
    s.Polygon({{30, 88}, {82, 88}, {56, 134}}, GameSprites::Ink);
    s.Ellipse({0, 0, 112, 112}, GameSprites::Ink);
    s.Polygon({{36, 88}, {76, 88}, {56, 126}}, kWhite);
    s.Ellipse({5, 5, 102, 102}, kWhite);
    s.Ring({5, 5, 102, 102}, 6, GameSprites::Blue);
    return s;
}

SpriteShape Frame() {
    SpriteShape s({64, 64});
    s.RoundedBox({0, 4, 64, 60}, 18, GameSprites::Ink);
    s.RoundedBox({0, 0, 64, 60}, 18, kWhite);
    s.RoundedBox({6, 6, 52, 48}, 13, {0.86f, 0.88f, 0.94f, 1.0f});
    s.border = {20, 20, 20, 20};
    return s;
}

SpriteShape Tree() {
    SpriteShape s({96, 128});
    s.RoundedBox({40, 80, 16, 44}, 6, {0.55f, 0.38f, 0.24f, 1.0f});
    s.Ellipse({6, 10, 84, 84}, {0.75f, 0.75f, 0.75f, 1.0f});
    s.Ellipse({6, 4, 84, 80}, kWhite);
    s.Ellipse({22, 16, 30, 22}, {1.0f, 1.0f, 1.0f, 0.6f});
    return s;
}

SpriteShape Pine() {
    SpriteShape s({96, 140});
    s.RoundedBox({40, 104, 16, 32}, 6, {0.50f, 0.36f, 0.24f, 1.0f});
    s.Polygon({{48, 0}, {90, 70}, {6, 70}}, kWhite);
    s.Polygon({{48, 36}, {96, 112}, {0, 112}}, kWhite);
    s.Polygon({{48, 0}, {62, 24}, {34, 24}}, {1.0f, 1.0f, 1.0f, 0.7f});
    return s;
}

SpriteShape Rock() {
    SpriteShape s({120, 80});
    s.Polygon({{10, 78}, {24, 26}, {52, 4}, {92, 14}, {114, 78}}, {0.72f, 0.72f, 0.72f, 1.0f});
    s.Polygon({{18, 70}, {30, 28}, {54, 10}, {86, 20}, {104, 70}}, kWhite);
    return s;
}

}  // namespace

void MapSprites::RegisterAll() {
    if (registered)
        return;
    registered = true;
    Add("UI_map_point", Point());
    Add("UI_map_halo", Halo());
    Add("UI_map_line_bg", LineBar({0.96f, 0.93f, 0.86f, 1.0f}));
    Add("UI_map_line_fill", LineBar(kWhite));
    Add("UI_map_pin", Pin());
    Add("UI_map_frame", Frame());
    Add("UI_map_tree", Tree());
    Add("UI_map_pine", Pine());
    Add("UI_map_rock", Rock());
}

}  // namespace quorvex
