#pragma once
// Small hand-made levels for the navigation tests and the large synthetic one the benchmark builds.
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "engine/nav/NavLevelGeometry.h"

namespace navtest {

inline qv::NavBox Box(float cx, float cy, float hx, float hy, float angle = 0) {
    return qv::NavBox{{cx, cy}, {hx, hy}, angle};
}

// A 40 × 20 room split by a wall (x 19.5 .. 20.5) with one opening from gapLow to gapHigh.
inline qv::NavLevelGeometry WallWithGap(float gapLow, float gapHigh) {
    qv::NavLevelGeometry level;
    level.boundsMin = {0, 0};
    level.boundsMax = {40, 20};
    if (gapLow > 0)
        level.solids.push_back(Box(20, gapLow / 2, 0.5f, gapLow / 2));
    if (gapHigh < 20)
        level.solids.push_back(Box(20, (gapHigh + 20) / 2, 0.5f, (20 - gapHigh) / 2));
    return level;
}

// A 60 × 30 field with a ground slab (top at y = 1), a 10 × 10 block and a thin tilted wall.
inline qv::NavLevelGeometry Field() {
    qv::NavLevelGeometry level;
    level.boundsMin = {0, 0};
    level.boundsMax = {60, 30};
    level.solids = {Box(30, 0.5f, 30, 0.5f), Box(40, 12, 5, 5), Box(15, 15, 0.05f, 6, 30)};
    return level;
}

// The largest level the game ships is about this: a 600 × 120 tower of eight lanes, 15 units
// apart, joined by an opening at alternate ends of each floor, each lane cluttered with blocks,
// ramps, hanging blocks and pillars. About 400 boxes. A racer entering at the bottom left rides
// every lane to reach the top.
inline qv::NavLevelGeometry Tower() {
    qv::NavLevelGeometry level;
    level.boundsMin = {0, 0};
    level.boundsMax = {600, 120};
    level.solids.push_back(Box(300, 0.5f, 300, 0.5f));  // ground, top at y = 1
    for (int k = 1; k <= 7; ++k) {
        const float y = 15.0f * float(k);
        // Ten slab pieces over the 586 units that the opening (14 units) leaves.
        const float start = (k % 2 == 1) ? 0.0f : 14.0f;
        for (int s = 0; s < 10; ++s)
            level.solids.push_back(Box(start + 29.3f + 58.6f * float(s), y, 29.3f, 0.5f));
    }
    for (int lane = 0; lane < 8; ++lane) {
        const float floorTop = lane == 0 ? 1.0f : 15.0f * float(lane) + 0.5f;
        const float ceiling = 15.0f * float(lane + 1) - 0.5f;
        for (int i = 0; i < 38; ++i) {
            const float x = 22.0f + 15.0f * float(i);
            switch ((i + lane) % 3) {
                case 0:  // a block on the floor
                    level.solids.push_back(Box(x, floorTop + 1.0f, 1.5f, 1.0f));
                    break;
                case 1:  // a ramp
                    level.solids.push_back(Box(x, floorTop + 0.8f, 3.0f, 0.4f, (i % 2) ? 15.0f : -15.0f));
                    break;
                default:  // a block hanging from the floor above
                    level.solids.push_back(Box(x, ceiling - 2.0f, 1.0f, 2.0f));
                    break;
            }
        }
        for (int p = 0; p < 3; ++p)
            level.solids.push_back(Box(120.0f + 180.0f * float(p), floorTop + 3.0f, 0.75f, 3.0f));
    }
    return level;
}

// Bottom-left and top-left of the tower, where a racer's centre rides above the floor.
inline glm::vec3 TowerStart() {
    return {5, 2.2f, 0};
}
inline glm::vec3 TowerGoal() {
    return {8, 108, 0};
}

// True when `p` lies strictly inside `box` (shrunk by `margin`).
inline bool Inside(const qv::NavBox& box, const glm::vec3& p, float margin) {
    const float a = box.angleDegrees * 3.14159265f / 180.0f;
    const float dx = p.x - box.center.x, dy = p.y - box.center.y;
    const float u = dx * std::cos(a) + dy * std::sin(a);
    const float v = -dx * std::sin(a) + dy * std::cos(a);
    return std::abs(u) < box.halfExtents.x - margin && std::abs(v) < box.halfExtents.y - margin;
}

// The first solid that a leg of `corners` passes through (sampled every 0.05 units), or -1.
inline int FirstSolidHit(const qv::NavLevelGeometry& level, const std::vector<glm::vec3>& corners) {
    struct Probe {
        float reach, cx, cy, c, s, hx, hy;
    };
    std::vector<Probe> probes;
    for (const qv::NavBox& b : level.solids) {
        const float a = b.angleDegrees * 3.14159265f / 180.0f;
        probes.push_back({glm::length(b.halfExtents), b.center.x, b.center.y, std::cos(a), std::sin(a),
                          b.halfExtents.x, b.halfExtents.y});
    }
    for (size_t i = 1; i < corners.size(); ++i) {
        const float len = glm::distance(corners[i - 1], corners[i]);
        const int steps = int(len / 0.05f) + 1;
        for (int k = 0; k <= steps; ++k) {
            const glm::vec3 p = corners[i - 1] + (corners[i] - corners[i - 1]) * (float(k) / float(steps));
            for (size_t b = 0; b < probes.size(); ++b) {
                const Probe& q = probes[b];
                const float dx = p.x - q.cx, dy = p.y - q.cy;
                if (std::abs(dx) > q.reach || std::abs(dy) > q.reach)
                    continue;
                if (std::abs(dx * q.c + dy * q.s) < q.hx && std::abs(-dx * q.s + dy * q.c) < q.hy)
                    return int(b);
            }
        }
    }
    return -1;
}

}  // namespace navtest
