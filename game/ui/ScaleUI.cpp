/*
 * Scales the object evenly by the factor FitRules gives for the screen. Apply records the size it
 * used, and LateUpdate compares against that, so a resize triggers exactly one new Apply.
 */
#include "game/ui/ScaleUI.h"

#include "engine/app/DeviceInfo.h"
#include "engine/core/GameObject.h"
#include "game/ui/FitRules.h"

namespace quorvex {

void ScaleUI::DescribeFields(qv::FieldTableBuilder<ScaleUI>& b) {
    b.Name("ScaleUI");
}

void ScaleUI::Awake() {
    Apply();
}

void ScaleUI::LateUpdate() {
    if (qv::DeviceInfo::ScreenSize() != appliedFor)
        Apply();
}

void ScaleUI::Apply() {
    appliedFor = qv::DeviceInfo::ScreenSize();
    const float s = FitRules::ScaleUI(appliedFor.x, appliedFor.y);
    GetTransform().SetLocalScale(glm::vec3(s));
}

}  // namespace quorvex
