#include "game/ui/UIBanner.h"

#include "engine/app/DeviceInfo.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UIRect.h"
#include "game/ui/FitRules.h"

namespace quorvex {

void UIBanner::DescribeFields(qv::FieldTableBuilder<UIBanner>& b) {
    b.Name("UIBanner");
}

void UIBanner::ShowUI() {
    GetGameObject().SetActive(true);
    const glm::ivec2 screen = qv::DeviceInfo::ScreenSize();
    height = FitRules::BannerHeight(qv::DeviceInfo::Dpi(), int(qv::DeviceInfo::SafeArea().bottom), screen.y);
    // The strip spans the screen's width at the bottom, `height` units tall.
    if (qv::UIRect* r = GetGameObject().GetComponent<qv::UIRect>()) {
        r->anchors = {0.0f, 1.0f, 1.0f, 1.0f};
        r->offsets = {0.0f, -float(height), 0.0f, 0.0f};
    }
}

}  // namespace quorvex
