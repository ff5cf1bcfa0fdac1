/*
 * Generates the scenery meshes behind and in front of the track from hashed numbers. Register
 * gives the mesh library one builder per mesh: a ground for each theme, a shared flow plane, and
 * x-chunks for four depth layers. When a chunk is built, its layer function walks along x with
 * Scatter, draws sizes and depths with Between, and adds shapes to a single MeshBuilder. The
 * stored builders point into the static theme list, so that list must outlive them. Seeds come
 * only from theme, layer and chunk numbers, so a rebuilt chunk looks the same.
 */
#include "game/presentation/BackgroundArt.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshLibrary.h"
#include "game/presentation/ArtKit.h"
#include "game/presentation/SceneryShapes.h"

namespace quorvex {

namespace {

using S = SceneryShapes;
glm::vec4 C(unsigned rgb) {
    return ArtKit::Hex(rgb);
}
float H(int seed, int i) {
    return ArtKit::Hash01(seed, i);
}
// Props stand at this height. Rows subtract from it to sink their feet, and the front layer adds a
// few thousandths to lie on top of the ground.
constexpr float kY = BackgroundArt::GroundTop;

// Calls `place(x, index)` at spacing `step` (± jitter) over [x0, x1).
void Scatter(float x0, float x1, float step, int seed, const std::function<void(float, int)>& place) {
    // The start is shifted by up to half a step, so chunks do not all begin with a prop on their
    // left edge. `step` must be above zero or x would not advance and the loop would not end. With
    // step 10 and draws of 0.5, props land at x0 + 2.5, x0 + 12.5, x0 + 22.5 and so on.
    int i = 0;
    for (float x = x0 + step * H(seed, 7) * 0.5f; x < x1; ++i) {
        place(x, i);
        // The gap runs from 0.6 to 1.4 steps. It is drawn with the index of the prop just placed,
        // because the loop raises i only after the body.
        x += step * (0.6f + 0.8f * H(seed, i * 3 + 1));
    }
}

// The same seed and index give the same number, so callers offset `i` to get different draws for
// one prop. A draw of 0.25 between 2 and 6 gives 3.
float Between(int seed, int i, float lo, float hi) {
    return lo + (hi - lo) * H(seed, i);
}

// A row of distant hills every `spacing` along x from `row` (its seed), their feet `sink` under
// the ground, z from `z` to z + `zSpread`, radius and height drawn from their ranges (`draw` picks
// which draws of the row's seed); `colorOf(i)` colours hill i.
struct HillRow {
    float spacing;
    int row;
    float sink, z, zSpread;
    float radius0, radius1, height0, height1, roughness;
    // Offset of the radius draw; the height uses the next one. Depth uses offset 0, so the default
    // of 1 keeps the three apart.
    int draw = 1;
};
void Hills(qv::MeshBuilder& b, float x0, float x1, int seed, const HillRow& r,
           const std::function<unsigned(int)>& colorOf) {
    // `row` shifts only the seed for positions along x. Depth, radius and height draw from the
    // plain chunk seed, so a new `row` moves the hills but leaves hill i its size.
    Scatter(x0, x1, r.spacing, seed + r.row, [&](float x, int i) {
        S::Hill(b, {x, kY - r.sink, r.z + r.zSpread * H(seed, i)},
                Between(seed, i + r.draw, r.radius0, r.radius1),
                Between(seed, i + r.draw + 1, r.height0, r.height1), r.roughness, C(colorOf(i)));
    });
}

// One kind of prop in a row just behind the track: how to place one at `at` with size `s` (`i`
// numbers the props of the row, `seed` is the row's), and the range its size is drawn from.
struct NearProp {
    std::function<void(qv::MeshBuilder&, glm::vec3 at, float s, int i, int seed)> place;
    float size0, size1;
};
// A prop every `step` along x, at a depth drawn from z0..z1; prop i is of kind i modulo the list
// (a kind listed twice comes twice as often).
void NearRow(qv::MeshBuilder& b, float x0, float x1, int seed, float step, float z0, float z1,
             const std::vector<NearProp>& kinds) {
    // Depth and size use index offsets 50 and 9, so for one prop they are separate draws. Scatter
    // calls the lambda before it returns, which makes the captures by reference valid.
    Scatter(x0, x1, step, seed, [&](float x, int i) {
        // `kinds` must not be empty, since the modulo would divide by zero. With a list of four,
        // prop 6 is of kind 2. Counting restarts at 0 in each chunk, so every chunk opens with the
        // first kind.
        const NearProp& kind = kinds[std::size_t(i) % kinds.size()];
        kind.place(b, {x, kY, Between(seed, i + 50, z0, z1)}, Between(seed, i + 9, kind.size0, kind.size1), i,
                   seed);
    });
}
// The kinds most rows use.
NearProp RockOf(unsigned rgb, float size0, float size1) {
    // The colour is captured by value because the NearProp is used after this function has
    // returned.
    return {[rgb](qv::MeshBuilder& b, glm::vec3 at, float s, int, int) { S::Rock(b, at, s, C(rgb)); }, size0,
            size1};
}
NearProp BushOf(unsigned rgb, float size0, float size1) {
    return {[rgb](qv::MeshBuilder& b, glm::vec3 at, float s, int, int) { S::Bush(b, at, s, C(rgb)); }, size0,
            size1};
}
NearProp CrystalOf(unsigned rgb, float size0, float size1) {
    return {[rgb](qv::MeshBuilder& b, glm::vec3 at, float s, int, int) { S::Crystal(b, at, s, C(rgb)); },
            size0, size1};
}
NearProp Crates(float size0, float size1) {
    return {[](qv::MeshBuilder& m, glm::vec3 at, float s, int, int) { S::Crate(m, at, s); }, size0, size1};
}

// ThemeList fills these members by position, so their order here and there must match. The three
// layer functions take the builder, the chunk's x range and its seed.
struct Theme {
    std::string name;
    unsigned groundFront, groundBack, strip;
    std::function<void(qv::MeshBuilder&, float, float, int)> near, mid, far;
    std::vector<unsigned> sprinkles;  // small flat bits on the ground in front of the track
};

// The ground in front of the track, seen from above below the road: lighter and darker patches
// and small flat bits (flowers, pebbles, confetti, embers), all lower than 0.3 so that nothing
// there ever hides a racer.
void FrontLayer(qv::MeshBuilder& b, float x0, float x1, int seed, const Theme& t) {
    const glm::vec4 ground = C(t.groundFront);
    // Bands along the track, like a mown lawn or laid boards, in cells (per-vertex fog).
    for (int band = 0; band < 12; ++band) {
        // Band 0 covers z -6.2 to -3, band 1 covers -9.4 to -6.2, and band 11 ends at -41.4.
        // Skipping the even ones leaves plain ground between the darker stripes.
        const float z0 = -3.0f - 3.2f * float(band + 1), z1 = z0 + 3.2f;
        if (band % 2 == 0)
            continue;
        b.Color(ArtKit::Shade(ground, 0.92f));
        // A chunk is 100 wide, so ten cells of 10 fill it exactly. A width that is not a multiple
        // of 10 would make the last cell reach past x1.
        for (float x = x0; x < x1; x += 10.0f)
            ArtKit::Face(b, {x, kY + 0.005f, z0}, {x + 10.0f, kY + 0.005f, z0}, {x + 10.0f, kY + 0.005f, z1},
                         {x, kY + 0.005f, z1}, {0, 1, 0});
    }
    // Patches lie at 0.012 above the ground and the bands at 0.005. The different heights stop
    // coplanar faces from flickering against each other where they overlap.
    Scatter(x0, x1, 11.0f, seed, [&](float x, int i) {
        // `w` and `d` are half sizes, so a patch is 4 to 10 wide and 2 to 5 deep. Near a chunk's
        // end it may reach into the next chunk.
        const float z = Between(seed, i + 11, -36.0f, -6.0f), w = Between(seed, i + 12, 2.0f, 5.0f),
                    d = Between(seed, i + 13, 1.0f, 2.5f);
        b.Color(ArtKit::Shade(ground, i % 2 ? 0.84f : 1.12f));
        ArtKit::Face(b, {x - w, kY + 0.012f, z - d}, {x + w, kY + 0.012f, z - d}, {x + w, kY + 0.012f, z + d},
                     {x - w, kY + 0.012f, z + d}, {0, 1, 0});
    });
    // This return also protects the modulo by the list's size below from a division by zero.
    if (t.sprinkles.empty())
        return;
    // Clumps of three small bits.
    Scatter(x0, x1, 3.0f, seed + 17, [&](float x, int i) {
        const float z = Between(seed, i + 21, -26.0f, -3.5f);
        b.Color(C(t.sprinkles[std::size_t(i) % t.sprinkles.size()]));
        for (int k = 0; k < 3; ++k) {
            // Each bit of each clump has its own radius draw: clump 0 uses 40 to 42, clump 1 uses
            // 43 to 45.
            const float r = Between(seed, i * 3 + k + 40, 0.2f, 0.38f);
            // The three bits sit at x offsets -0.5, 0.05 and 0.6, with the middle one 0.35 further
            // back, which makes a small triangle instead of a line.
            b.Cylinder({x + 0.55f * float(k) - 0.5f, kY + 0.07f, z + 0.35f * float(k % 2)}, r, 0.14f, 6);
        }
    });
}

void CityNear(qv::MeshBuilder& b, float x0, float x1, int seed) {
    Scatter(x0, x1, 7.0f, seed, [&](float x, int i) {
        const float z = Between(seed, i + 50, 7.0f, 14.0f);
        // The test for 4 comes first, so prop 12 is a lamp although 3 divides it too. Of every
        // twelve props three are lamps, three trees and six bushes. Lamps ignore the drawn depth
        // and stand in line at z 5.5.
        if (i % 4 == 0)
            S::StreetLamp(b, {x, kY, 5.5f}, 1.0f);
        else if (i % 3 == 0)
            S::Tree(b, {x, kY, z}, Between(seed, i + 9, 1.1f, 1.5f), seed + i);
        else
            S::Bush(b, {x, kY, z}, Between(seed, i + 9, 0.9f, 1.4f), C(0x57C26A));
    });
}
void CityMid(qv::MeshBuilder& b, float x0, float x1, int seed) {
    static const unsigned walls[] = {0xF47C7C, 0xF5B94E, 0x62B8F0, 0x9B86F0, 0x6FCF97, 0xF28DC2, 0xF2C96B};
    Scatter(x0, x1, 11.0f, seed, [&](float x, int i) {
        const float w = Between(seed, i + 1, 6.0f, 11.0f), h = Between(seed, i + 2, 7.0f, 20.0f);
        const float z = Between(seed, i + 3, 34.0f, 55.0f);
        // The modulo keeps the wall index in range even for a draw of exactly 1, which would give
        // 7. Multiplying the seed by 131 keeps the building seeds of neighbouring chunks apart;
        // with plain seed + i, building 1 of one chunk would share its seed with building 0 of the
        // next.
        S::Building(b, {x, kY, z}, w, h, Between(seed, i + 4, 6.0f, 10.0f),
                    C(walls[int(H(seed, i + 5) * 7) % 7]), C(0xE4F6FF), seed * 131 + i);
        // A bit under half the buildings get a tree, placed 1.5 past the right side and 3 nearer
        // the track than the building's own z.
        if (H(seed, i + 6) > 0.55f)
            S::Tree(b, {x + w * 0.5f + 1.5f, kY, z - 3.0f}, 1.5f, seed + i);
    });
}
void CityFar(qv::MeshBuilder& b, float x0, float x1, int seed) {
    Scatter(x0, x1, 14.0f, seed, [&](float x, int i) {
        const glm::vec4 c = C(H(seed, i) > 0.5f ? 0x8FB0DA : 0xA2BFE4);
        b.Color(c);
        const float w = Between(seed, i + 1, 8.0f, 16.0f), h = Between(seed, i + 2, 20.0f, 55.0f);
        const float z = Between(seed, i + 3, 140.0f, 175.0f);
        // The depth equals the width, so each tower has a square footprint running back from z.
        ArtKit::BoxBetween(b, {x - w * 0.5f, kY, z}, {x + w * 0.5f, kY + h, z + w});
    });
    // The hills at z 115 to 125 stand in front of the towers, which start at 140, and cover their
    // feet. Row 5 and draw 8 keep their positions and sizes from following the towers' draws.
    Hills(b, x0, x1, seed, {40.0f, 5, 4.0f, 115.0f, 10.0f, 25.0f, 40.0f, 10.0f, 18.0f, 10.0f, 8},
          [](int) { return 0x74C96Au; });
}

void DesertNear(qv::MeshBuilder& b, float x0, float x1, int seed) {
    const NearProp cactus{[](qv::MeshBuilder& m, glm::vec3 at, float s, int i, int rowSeed) {
                              // The row's seed is added to the index so that cactus i differs from
                              // chunk to chunk.
                              S::Cactus(m, at, s, rowSeed + i);
                          },
                          0.9f, 1.4f};
    // The bush has equal size bounds, so each one is exactly 0.7 whatever is drawn.
    NearRow(b, x0, x1, seed, 8.0f, 6.0f, 15.0f,
            {cactus, RockOf(0xD98A5B, 0.8f, 1.8f), BushOf(0xC8B45A, 0.7f, 0.7f)});
}
void DesertMid(qv::MeshBuilder& b, float x0, float x1, int seed) {
    Scatter(x0, x1, 30.0f, seed, [&](float x, int i) {
        S::Mesa(b, {x, kY, Between(seed, i + 3, 40.0f, 65.0f)}, Between(seed, i + 1, 15.0f, 32.0f),
                Between(seed, i + 2, 9.0f, 24.0f), C(0xD9603B));
    });
    // These cacti stand at z 26 to 30, in front of the mesas' centres at 40 to 65. The shifted
    // seed stops them from following the mesas' spacing.
    Scatter(x0, x1, 12.0f, seed + 3, [&](float x, int i) {
        S::Cactus(b, {x, kY, 26.0f + 4.0f * H(seed, i)}, 2.0f, i);
    });
}
void DesertFar(qv::MeshBuilder& b, float x0, float x1, int seed) {
    Hills(b, x0, x1, seed, {35.0f, 0, 3.0f, 120.0f, 20.0f, 30.0f, 55.0f, 10.0f, 20.0f, 14.0f},
          [](int i) { return i % 2 ? 0xF5C27Au : 0xEFAE63u; });
    // The mesas lie behind the hills and are taller, 25 to 45 against 10 to 20, so they show above
    // them.
    Scatter(x0, x1, 45.0f, seed + 9, [&](float x, int i) {
        S::Mesa(b, {x, kY, 185.0f + 15.0f * H(seed, i)}, Between(seed, i + 1, 30.0f, 50.0f),
                Between(seed, i + 2, 25.0f, 45.0f), C(0xE8926A));
    });
}

void ForestNear(qv::MeshBuilder& b, float x0, float x1, int seed) {
    const NearProp mushroom{
        [](qv::MeshBuilder& m, glm::vec3 at, float s, int, int) { S::Mushroom(m, at, s); }, 1.0f, 1.8f};
    const NearProp bush = BushOf(0x3FB55A, 1.0f, 1.5f);
    // The bush is listed twice, so props 2 and 3 of every four are bushes.
    NearRow(b, x0, x1, seed, 6.0f, 6.0f, 15.0f, {mushroom, RockOf(0x9AA5B1, 0.8f, 1.5f), bush, bush});
}
void ForestMid(qv::MeshBuilder& b, float x0, float x1, int seed) {
    Scatter(x0, x1, 4.5f, seed, [&](float x, int i) {
        const float z = Between(seed, i + 3, 26.0f, 60.0f);
        // One tree with a round number in every five breaks up the pines; both kinds draw depth
        // and size from the same indices.
        if (i % 5 == 0)
            S::Tree(b, {x, kY, z}, Between(seed, i + 1, 2.0f, 2.8f), seed + i);
        else
            S::Pine(b, {x, kY, z}, Between(seed, i + 1, 2.2f, 3.8f), seed + i);
    });
}
void ForestFar(qv::MeshBuilder& b, float x0, float x1, int seed) {
    Scatter(x0, x1, 40.0f, seed, [&](float x, int i) {
        S::Mountain(b, {x, kY, 180.0f + 20.0f * H(seed, i)}, Between(seed, i + 1, 35.0f, 55.0f),
                    Between(seed, i + 2, 40.0f, 80.0f), C(0x6FA3C7), nullptr, seed + i);
    });
    Hills(b, x0, x1, seed, {30.0f, 4, 4.0f, 110.0f, 15.0f, 25.0f, 40.0f, 12.0f, 22.0f, 12.0f},
          [](int i) { return i % 2 ? 0x4FAE5Cu : 0x5DBE64u; });
}

void CarnivalNear(qv::MeshBuilder& b, float x0, float x1, int seed) {
    // Static, so the lambda below can use the table without a capture.
    static const unsigned balloons[] = {0xFF4D6D, 0xFFD23F, 0x3DDC84, 0x2F8CFF, 0xB65CFF};
    const NearProp balloon{[](qv::MeshBuilder& m, glm::vec3 at, float s, int i, int) {
                               S::Balloon(m, at, s, C(balloons[i % 5]));
                           },
                           1.0f, 1.5f};
    // Three kinds and five colours share no factor, so the two balloon slots run through all the
    // colours. If the counts had a common factor, some colours could be left out.
    NearRow(b, x0, x1, seed, 6.0f, 6.0f, 14.0f, {Crates(1.0f, 1.6f), balloon, balloon});
    // The fence gets the chunk's start and full width, so the fences of neighbouring chunks meet.
    // At z 4.8 it is in front of the props, which start at 6.
    S::Fence(b, {x0, kY, 4.8f}, x1 - x0, C(0xFFFFFF));
}
void CarnivalMid(qv::MeshBuilder& b, float x0, float x1, int seed) {
    static const unsigned tents[][2] = {
        {0xFF4D8D, 0xFFFFFF}, {0x2F8CFF, 0xFFFFFF}, {0xFFD23F, 0xFF4D6D}, {0xB65CFF, 0xFFE066}};
    Scatter(x0, x1, 16.0f, seed, [&](float x, int i) {
        // A row of the table holds a tent's two colours, kept together so that they are picked as
        // a pair.
        const auto& t = tents[i % 4];
        S::Tent(b, {x, kY, Between(seed, i + 3, 32.0f, 55.0f)}, Between(seed, i + 1, 4.0f, 7.0f), C(t[0]),
                C(t[1]));
    });
}
void CarnivalFar(qv::MeshBuilder& b, float x0, float x1, int seed) {
    static const unsigned hills[] = {0xFFB3D9, 0xA8F0D0, 0xD3B8FF, 0xFFE0A3};
    Hills(b, x0, x1, seed, {30.0f, 0, 3.0f, 115.0f, 30.0f, 25.0f, 45.0f, 14.0f, 30.0f, 12.0f},
          [](int i) { return hills[i % 4]; });
}

void SnowNear(qv::MeshBuilder& b, float x0, float x1, int seed) {
    const NearProp snowman{[](qv::MeshBuilder& m, glm::vec3 at, float s, int, int) { S::Snowman(m, at, s); },
                           1.0f, 1.4f};
    const NearProp pine{[](qv::MeshBuilder& m, glm::vec3 at, float s, int i, int rowSeed) {
                            S::Pine(m, at, s, rowSeed + i, true);
                        },
                        1.0f, 1.5f};
    NearRow(b, x0, x1, seed, 7.0f, 6.0f, 15.0f, {snowman, CrystalOf(0x9FE3FF, 0.9f, 1.5f), pine, pine});
}
void SnowMid(qv::MeshBuilder& b, float x0, float x1, int seed) {
    Scatter(x0, x1, 5.0f, seed, [&](float x, int i) {
        S::Pine(b, {x, kY, Between(seed, i + 3, 26.0f, 60.0f)}, Between(seed, i + 1, 2.2f, 3.8f), seed + i,
                true);
    });
}
void SnowFar(qv::MeshBuilder& b, float x0, float x1, int seed) {
    // The mountains take this colour by address, so it has to live until Scatter returns. The
    // forest's mountains pass null there.
    const glm::vec4 cap = C(0xD2E0EE);
    Scatter(x0, x1, 32.0f, seed, [&](float x, int i) {
        S::Mountain(b, {x, kY, 170.0f + 30.0f * H(seed, i)}, Between(seed, i + 1, 35.0f, 60.0f),
                    Between(seed, i + 2, 55.0f, 110.0f), C(i % 2 ? 0x8FB3D9 : 0x7FA3CC), &cap, seed + i);
    });
    Hills(b, x0, x1, seed, {30.0f, 4, 4.0f, 110.0f, 15.0f, 25.0f, 40.0f, 10.0f, 18.0f, 12.0f},
          [](int) { return 0xB8CCE0u; });
}

void LavaNear(qv::MeshBuilder& b, float x0, float x1, int seed) {
    const NearProp rock = RockOf(0x5A4658, 1.0f, 2.2f);
    NearRow(b, x0, x1, seed, 7.0f, 5.0f, 11.0f, {CrystalOf(0xFF9A3C, 0.8f, 1.4f), rock, rock});
}
void LavaMid(qv::MeshBuilder& b, float x0, float x1, int seed) {
    Scatter(x0, x1, 12.0f, seed, [&](float x, int i) {
        const float z = Between(seed, i + 3, 36.0f, 65.0f);
        // Odd props are crystals and even ones mesas, so the two shapes alternate along x.
        if (i % 2)
            S::Crystal(b, {x, kY, z}, Between(seed, i + 1, 4.0f, 8.0f), C(0x4A3848));
        else
            S::Mesa(b, {x, kY, z}, Between(seed, i + 1, 10.0f, 20.0f), Between(seed, i + 2, 6.0f, 14.0f),
                    C(0x5A4658));
    });
}
void LavaFar(qv::MeshBuilder& b, float x0, float x1, int seed) {
    Scatter(x0, x1, 45.0f, seed, [&](float x, int i) {
        S::Volcano(b, {x, kY, 160.0f + 40.0f * H(seed, i)}, Between(seed, i + 1, 35.0f, 55.0f),
                   Between(seed, i + 2, 40.0f, 75.0f));
    });
}

void HarborNear(qv::MeshBuilder& b, float x0, float x1, int seed) {
    // The lamps stand on the quay's edge; only the crates are spread in depth.
    const NearProp lamp{[](qv::MeshBuilder& m, glm::vec3 at, float s, int, int) {
                            S::StreetLamp(m, {at.x, at.y, 5.0f}, s);
                        },
                        1.0f, 1.0f};
    const NearProp crate = Crates(1.0f, 1.6f);
    NearRow(b, x0, x1, seed, 8.0f, 6.0f, 9.0f, {lamp, crate, crate});
}
void HarborMid(qv::MeshBuilder& b, float x0, float x1, int seed) {
    static const unsigned hulls[] = {0xE8434F, 0x2F8CFF, 0xFFC23D, 0x3DDC84};
    Scatter(x0, x1, 20.0f, seed, [&](float x, int i) {
        // The boats sit 0.6 below ground height, so the lower hull is beneath it.
        S::Boat(b, {x, kY - 0.6f, Between(seed, i + 3, 24.0f, 45.0f)}, Between(seed, i + 1, 1.4f, 2.2f),
                C(hulls[i % 4]));
    });
    // With gaps of 54 to 126 in a chunk 100 wide, there is room for one or two props. The first is
    // a lighthouse, and a crane follows only if the second still fits: a start at 20 and a gap of
    // 70 put it at 90.
    Scatter(x0, x1, 90.0f, seed + 7, [&](float x, int i) {
        if (i % 2)
            S::Crane(b, {x, kY, 60.0f}, 1.5f);
        else
            S::Lighthouse(b, {x, kY, 70.0f}, 1.6f);
    });
}
void HarborFar(qv::MeshBuilder& b, float x0, float x1, int seed) {
    Scatter(x0, x1, 12.0f, seed, [&](float x, int i) {
        // A chunk holds at most 14 of these buildings, so a factor of 17 is enough to keep the
        // building seeds of neighbouring chunks from overlapping.
        S::Building(b, {x, kY, 165.0f + 20.0f * H(seed, i)}, Between(seed, i + 1, 8.0f, 14.0f),
                    Between(seed, i + 2, 12.0f, 34.0f), 10.0f, C(i % 2 ? 0x3A4A80 : 0x45558F), C(0xFFE08A),
                    seed * 17 + i);
    });
}

const std::vector<Theme>& ThemeList() {
    // A theme's place in this list is part of its chunks' seeds, so reordering or inserting themes
    // changes how the later ones look. The names are part of the mesh keys, and Ground compares
    // one of them. The list is built once and stays put, which lets Register keep pointers to its
    // entries.
    static const std::vector<Theme> themes{
        {"SunnyCity",
         0x5FBF4A,
         0x86D866,
         0xDDE3EC,
         CityNear,
         CityMid,
         CityFar,
         {0xFF5C7A, 0xFFD23F, 0xFF9A3C, 0x9B86F0}},
        {"RedDesert",
         0xE59E58,
         0xF7C47E,
         0xF0B877,
         DesertNear,
         DesertMid,
         DesertFar,
         {0xC8734A, 0xD98A5B, 0xB86A44}},
        {"PineForest",
         0x52AE3F,
         0x6CC24A,
         0x8F6A4C,
         ForestNear,
         ForestMid,
         ForestFar,
         {0xB98AF0, 0xFFD23F, 0xFF6F8A, 0x62B8F0}},
        {"CoinCarnival",
         0xF5C542,
         0xFFE38A,
         0xFF8AC4,
         CarnivalNear,
         CarnivalMid,
         CarnivalFar,
         {0xFF4D6D, 0x2F8CFF, 0x3DDC84, 0xB65CFF}},
        {"SnowPeaks", 0xA3BAD4, 0xB3C8DE, 0x93ACC8, SnowNear, SnowMid, SnowFar, {0xB8CCE0, 0x9FE3FF}},
        {"LavaFields",
         0x3E3044,
         0x4A3A4E,
         0x2E2434,
         LavaNear,
         LavaMid,
         LavaFar,
         {0xFF7A2E, 0xFFB347, 0x5A4658}},
        {"NightHarbor", 0x7E604C, 0x2D5FA8, 0x6E5444, HarborNear, HarborMid, HarborFar, {0x5E4636, 0x9A7A60}},
    };
    return themes;
}

// The top of a ground band from z0 to z1 at height y, cut into cells (the shaders fog per vertex,
// so one quad hundreds of units long would be fogged as a whole).
void GroundBand(qv::MeshBuilder& b, float x0, float x1, float z0, float z1, float y, float cell) {
    // Rounding up makes cells no larger than `cell`, and the minimum of 1 still gives a very thin
    // band a row. The front ground is 900 by 72.3, which at cell 9 gives 100 by 9 cells.
    const int nx = std::max(1, int(std::ceil((x1 - x0) / cell))),
              nz = std::max(1, int(std::ceil((z1 - z0) / cell)));
    for (int i = 0; i < nx; ++i)
        for (int k = 0; k < nz; ++k) {
            // Corners are computed from the index, not by adding up a width. The right edge of
            // cell i is then the same number as the left edge of cell i + 1, so no cracks open,
            // and the last edge lands on x1.
            const float xa = x0 + (x1 - x0) * float(i) / float(nx),
                        xb = x0 + (x1 - x0) * float(i + 1) / float(nx);
            const float za = z0 + (z1 - z0) * float(k) / float(nz),
                        zb = z0 + (z1 - z0) * float(k + 1) / float(nz);
            ArtKit::Face(b, {xa, y, za}, {xb, y, za}, {xb, y, zb}, {xa, y, zb}, {0, 1, 0});
        }
}

std::shared_ptr<qv::Mesh> Ground(const Theme& t) {
    qv::MeshBuilder b;
    // The ground is one mesh across all chunks, from x -200 to 700, so it is not culled piece by
    // piece as the layers are.
    const float x0 = BackgroundArt::FirstX, x1 = x0 + BackgroundArt::ChunkWidth * BackgroundArt::ChunkCount;
    b.Color(C(t.groundFront));
    GroundBand(b, x0, x1, -70.0f, 2.3f, kY, 9.0f);
    b.Color(C(t.strip));
    GroundBand(b, x0, x1, 2.3f, 4.2f, kY, 9.0f);
    // The harbour's back is its sea (a separate scrolling plane).
    if (t.name != "NightHarbor") {
        b.Color(C(t.groundBack));
        GroundBand(b, x0, x1, 4.2f, 40.0f, kY - 0.02f, 9.0f);
        // Far ground takes coarser cells to save triangles: 35 by 10 here, against 100 by 29 at
        // the finer size.
        GroundBand(b, x0, x1, 40.0f, 300.0f, kY - 0.02f, 26.0f);
    }
    return b.Build("BG/" + t.name + "/Ground");
}

// A unit plane (x and z from −0.5 to 0.5, at y = 0.5: the top of the unit box) in cells, texture
// coordinates 0..1 across: lava and sea planes, scaled to their size.
std::shared_ptr<qv::Mesh> FlowPlane() {
    qv::MeshBuilder b;
    b.Color(glm::vec4(1.0f));
    // This makes 3900 cells. They are fine because the plane is scaled up to its final size, and
    // each cell grows with it.
    const int nx = 130, nz = 30;
    for (int i = 0; i < nx; ++i)
        for (int k = 0; k < nz; ++k) {
            const float u0 = float(i) / nx, u1 = float(i + 1) / nx, v0 = float(k) / nz,
                        v1 = float(k + 1) / nz;
            ArtKit::Face(b, {u0 - 0.5f, 0.5f, v0 - 0.5f}, {u1 - 0.5f, 0.5f, v0 - 0.5f},
                         {u1 - 0.5f, 0.5f, v1 - 0.5f}, {u0 - 0.5f, 0.5f, v1 - 0.5f}, {0, 1, 0}, {u0, v0},
                         {u1, v0}, {u1, v1}, {u0, v1});
        }
    return b.Build("BG/FlowPlane");
}

}  // namespace

const std::vector<std::string>& BackgroundArt::Themes() {
    // Filled on the first call and kept, so the returned reference stays valid. The order is that
    // of ThemeList.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const Theme& t : ThemeList())
            n.push_back(t.name);
        return n;
    }();
    return names;
}

void BackgroundArt::Register() {
    // Everything is built when a scene first shows it: a race shows one theme of several, and
    // only two themes have a flowing plane.
    qv::MeshLibrary::RegisterLazy("BG/FlowPlane", FlowPlane);
    int themeIndex = 0;
    for (const Theme& t : ThemeList()) {
        ++themeIndex;
        // The stored builders run after this loop has ended, so they keep a pointer to the theme
        // itself.
        const Theme* theme = &t;  // ThemeList is a static of this file
        qv::MeshLibrary::RegisterLazy("BG/" + t.name + "/Ground", [theme] { return Ground(*theme); });
        const std::function<void(qv::MeshBuilder&, float, float, int)> front =
            [&t](qv::MeshBuilder& b, float x0, float x1, int seed) { FrontLayer(b, x0, x1, seed, t); };
        const std::pair<const char*, const std::function<void(qv::MeshBuilder&, float, float, int)>*>
            layers[] = {{"Front", &front}, {"Near", &t.near}, {"Mid", &t.mid}, {"Far", &t.far}};
        int layerIndex = 0;
        for (const auto& [layer, fill] : layers) {
            ++layerIndex;
            for (int c = 0; c < ChunkCount; ++c) {
                const float x0 = FirstX + ChunkWidth * float(c);
                // The first theme's Near layer (number 2) at chunk 3 gets seed 1203. The steps of
                // 100 and 1000 leave room for the chunk number plus the small offsets the layers
                // add, so seeds of different layers do not collide.
                const int seed = themeIndex * 1000 + layerIndex * 100 + c;
                const std::string name = "BG/" + t.name + "/" + layer + "/" + std::to_string(c);
                // Compares addresses, since two std::function objects cannot be compared with each
                // other.
                const bool isFront = fill == &front;
                // `fill` is copied into the lambda because `front` and the `layers` table end with
                // this pass of the loop, while the builder runs later.
                qv::MeshLibrary::RegisterLazy(name, [theme, isFront, fill = *fill, x0, seed, name] {
                    qv::MeshBuilder b;
                    if (isFront)
                        FrontLayer(b, x0, x0 + ChunkWidth, seed, *theme);
                    else
                        fill(b, x0, x0 + ChunkWidth, seed);
                    return b.Build(name);
                });
            }
        }
    }
}

}  // namespace quorvex
