#pragma once
#include <string>

#include <glm/vec2.hpp>

#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace qv {
class UITexture;
}

namespace quorvex {

/// The picture of the next season's world that stands on the next season's point of the map.
class MapItem : public qv::Component {
    QV_COMPONENT(MapItem)
  public:
    /// The picture (set in the scene).
    qv::Ref<qv::UITexture> mapTex;
    /// Where the pictures live.
    std::string resPath = "Textures/Maps/";
    /// Name of the loaded picture; empty until one was asked for.
    std::string curmap;

    /// Designer field: mapTex.
    static void DescribeFields(qv::FieldTableBuilder<MapItem>& b);

    /// Puts the picture at `pos` (map units inside the map's content, y up).
    void UpdatePos(glm::vec2 pos);
    /// Loads the picture of season (current season + 1) when it is not the one shown; a missing
    /// picture leaves the frame empty (one warning from the loader).
    void ShowMap();
};

}  // namespace quorvex
