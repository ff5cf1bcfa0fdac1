/*
 * Builds the bike icon from vector shapes and registers it with the shared sprite atlas. Later
 * shapes cover earlier ones, so the drawing order matters.
 */
#include "game/rewards/RewardSprites.h"

#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/SpriteShape.h"
#include "game/ui/GameSprites.h"

namespace quorvex {

namespace {

qv::SpriteShape Bike() {
    qv::SpriteShape s({128, 96});
    const glm::vec4 tyre = GameSprites::Ink;
    const glm::vec4 white{1.0f, 1.0f, 1.0f, 1.0f};
    const glm::vec4 shade{0.78f, 0.78f, 0.82f, 1.0f};
    // Each wheel is 44 wide, which puts the centres at x 28 and 100; the hub, 10 wide at x + 17,
    // shares that centre.
    for (float x : {6.0f, 78.0f}) {
        s.Ring({x, 46, 44, 44}, 9, tyre);
        s.Ellipse({x + 17, 63, 10, 10}, shade);
    }
    // Frame: a chunky triangle with its darker lower edge, fork, saddle and bars.
    s.Line({{28, 70}, {56, 72}, {90, 38}, {50, 38}, {28, 70}}, 9, shade);
    // The same outline 3 units higher and slightly thinner, which leaves the shade visible below
    // it.
    s.Line({{28, 67}, {56, 69}, {90, 35}, {50, 35}, {28, 67}}, 8, white);
    s.Line({{90, 35}, {100, 68}}, 8, white);
    s.Line({{50, 35}, {46, 22}}, 7, white);
    s.RoundedBox({34, 14, 28, 10}, 5, tyre);
    s.Line({{90, 35}, {86, 18}, {100, 14}}, 7, tyre);
    return s;
}

}  // namespace

void RewardSprites::RegisterAll() {
    qv::SpriteAtlas::Shared().Register(BikeIcon, Bike());
}

}  // namespace quorvex
