#pragma once
#include <string>
#include <vector>

#include "engine/ui/UIBounds.h"

namespace qv {

class World;

/// Lists the active widgets of a world — what the game's --dump-ui prints and scripted checks
/// read. One entry per laid-out rectangle below every active root, in draw order.
class UIDump {
  public:
    struct Entry {
        std::string path;     ///< object path from the root object ("UIRoot/UIMenu/StartBtn")
        std::string kind;     ///< the widget's type, and the pointer handler's ("UISprite+UIButton")
        UIBounds rect;        ///< on the reference screen, root units (x, y top-left; y down)
        std::string text;     ///< what a label or input field shows, mark-up stripped
        bool shown = false;   ///< drawn with some opacity (not faded out)
        bool greyed = false;  ///< a greyed button
    };
    /// Lays out every active root for the current screen and lists its widgets.
    static std::vector<Entry> List(World& world);
    /// One JSON object per entry and line: {"path":...,"kind":...,"rect":[x,y,w,h],"text":...,
    /// "shown":true,"greyed":false}, rectangles rounded to 0.1 unit.
    static std::string ToJsonLines(const std::vector<Entry>& entries);
};

}  // namespace qv
