#pragma once
#include "engine/nav/NavLevelGeometry.h"

namespace qv {
class GameObject;
}

namespace quorvex {

/// Reads a level's free space for the navigation builder: every solid box collider on the riding
/// layer (10) in the level object's subtree, seen in the racers' plane. Triggers, other layers
/// and other collider shapes are left out (hint volumes, ropes and swings must not block paths).
class LevelNavGeometry {
  public:
    LevelNavGeometry() = delete;

    /// The solids of `level`'s active subtree (the root included) as plane boxes, and bounds that
    /// hold all of them with `sidePadding` added left, right and below and `headroom` above (the
    /// air racers jump through). No solids: empty bounds and no boxes (the builder then warns and
    /// builds an empty mesh).
    static qv::NavLevelGeometry Gather(const qv::GameObject& level, float sidePadding, float headroom);
};

}  // namespace quorvex
