#include "game/ui/UIBanner.h"

#include "engine/app/DeviceInfo.h"
#include "engine/core/GameObject.h"
#include "game/ui/FitRules.h"

namespace quorvex {

void UIBanner::DescribeFields(qv::FieldTableBuilder<UIBanner>& b) {
    b.Name("UIBanner");
}

void UIBanner::ShowUI() {
    GetGameObject().SetActive(true);
    const glm::ivec2 screen = qv::DeviceInfo::ScreenSize();
    height = FitRules::BannerHeight(qv::DeviceInfo::Dpi(), int(qv::DeviceInfo::SafeArea().bottom), screen.y);
}

}  // namespace quorvex
