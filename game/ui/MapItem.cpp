/*
 * Places the picture of the coming season's world on the map and picks its texture from the level
 * data, remembering the last name so that repeated calls change nothing.
 */
#include "game/ui/MapItem.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UITexture.h"
#include "game/core/GameManager.h"
#include "game/core/SeasonManager.h"
#include "game/ui/UILevel.h"

namespace quorvex {

void MapItem::DescribeFields(qv::FieldTableBuilder<MapItem>& b) {
    b.Name("MapItem").Field("mapTex", &MapItem::mapTex);
}

void MapItem::UpdatePos(glm::vec2 pos) {
    GetTransform().SetLocalPosition(UILevel::ToContent(pos));
}

void MapItem::ShowMap() {
    Record<LevelData> row = GameManager::CalSeasonLevelData(SeasonManager::CurrentSeason() + 1);
    const std::string name = row && row->MapName ? *row->MapName : std::string();
    // A missing row or map name ends here too, which leaves the earlier picture and curmap as they
    // were.
    if (name.empty() || name == curmap)
        return;
    curmap = name;
    // The picture loads when first drawn.
    if (qv::UITexture* tex = mapTex.Get())
        tex->texturePath = resPath + name;
}

}  // namespace quorvex
