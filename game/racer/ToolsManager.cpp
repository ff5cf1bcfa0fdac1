/*
 * Hands out the scene's head-info widgets through an index that only moves forward.
 */
#include "game/racer/ToolsManager.h"

#include "game/racer/PlayerHeadInfo.h"

namespace quorvex {

void ToolsManager::DescribeFields(qv::FieldTableBuilder<ToolsManager>& b) {
    b.Name("ToolsManager").Field("HeadInfoList", &ToolsManager::HeadInfoList);
}

PlayerHeadInfo* ToolsManager::GetHeadInfo() {
    if (curHeadIndex < 0 || curHeadIndex >= int(HeadInfoList.size()))
        return nullptr;
    // The index advances even when the entry yields null, so a vanished widget still uses up one
    // request.
    return HeadInfoList[std::size_t(curHeadIndex++)].Get();
}

}  // namespace quorvex
