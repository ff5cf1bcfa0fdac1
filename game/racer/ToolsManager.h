#pragma once
#include <vector>

#include "engine/assets/FieldTable.h"
#include "engine/core/Ref.h"
#include "game/shared/ComponentSingleton.h"

namespace quorvex {

class PlayerHeadInfo;

/// Scene singleton that hands out the head-info widgets placed in the scene, one per racer that
/// asks, in list order. Widgets are never given back: a scene with fewer widgets than racers leaves
/// the last racers without one (their head-info operations are skipped).
class ToolsManager : public SceneSingleton<ToolsManager> {
    QV_COMPONENT(ToolsManager)
  public:
    /// The widgets (designer-set, in the scene).
    std::vector<qv::Ref<PlayerHeadInfo>> HeadInfoList;
    /// Index of the next widget to hand out.
    int curHeadIndex = 0;

    static void DescribeFields(qv::FieldTableBuilder<ToolsManager>& b);

    /// The widget at `curHeadIndex`, advancing the index; null once the list is used up (or the
    /// entry's widget is gone).
    PlayerHeadInfo* GetHeadInfo();
};

}  // namespace quorvex
