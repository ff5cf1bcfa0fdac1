#pragma once
#include "engine/core/Event.h"

namespace qv {

class World;

/// The UI's panel in the developer overlay (F1): the widgets under the pointer from the top
/// one down (path, kind, rectangle, alpha), the last frame's widgets, quads, batches and
/// texture changes, and the sizes of the sprite and glyph atlases. Costs nothing while the
/// overlay is hidden. One per game view; it reads the world it was made for.
class UIDebugView {
  public:
    explicit UIDebugView(World& world);
    UIDebugView(const UIDebugView&) = delete;
    UIDebugView& operator=(const UIDebugView&) = delete;

  private:
    void Draw();
    World& world;
    EventToken panel;
};

}  // namespace qv
