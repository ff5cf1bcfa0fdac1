/*
 * Drives a line's fill bar in two ways: InitLineInfo sets it at once for a season position, and
 * ShowSlider moves it to a later step. InitLineInfo comes first, because it stores the stage count
 * and bonus flag from which ShowSlider works out its target.
 */
#include "game/ui/UILevelLine.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/UISlider.h"
#include "game/core/SeasonManager.h"
#include "game/ui/SeasonMapLayout.h"

namespace quorvex {

void UILevelLine::DescribeFields(qv::FieldTableBuilder<UILevelLine>& b) {
    b.Name("UILevelLine").Field("uislider", &UILevelLine::uislider);
}

void UILevelLine::InitLineInfo(int level, int callevel, int calstage) {
    SubLevelNum = SeasonManager::GetSubLevelCount(level);
    isBonus = SeasonManager::HaveBonusLevel(level);
    if (fill)
        fill->Kill();
    SetSliderValue(SeasonMapLayout::LineFill(level, callevel, calstage));
}

void UILevelLine::ShowSlider(int targetvalue, float timefill) {
    const int steps = SubLevelNum + (isBonus ? 1 : 0);
    // With 4 stages and a bonus level there are 5 steps, so target 2 fills to 0.4. A season
    // without steps counts as full, which also avoids dividing by zero.
    const float to = steps > 0 ? float(targetvalue) / float(steps) : 1.0f;
    // Finishing the old fill puts the bar at its end value, which the new tween then reads as its
    // start.
    if (fill)
        fill->Kill(true);
    qv::UISlider* slider = uislider.Get();
    if (!slider)
        return;
    if (timefill <= 0.0f) {
        SetSliderValue(to);
        return;
    }
    fill = qv::Tweens::Value(slider->Value(), to, timefill,
                             [ref = qv::Ref<UILevelLine>(this)](float v) {
                                 if (ref)
                                     ref->SetSliderValue(v);
                             })
               ->SetEase(qv::Ease::Linear)
               ->SetTarget(&GetGameObject());
}

void UILevelLine::SetSliderValue(float value) {
    if (qv::UISlider* slider = uislider.Get())
        slider->SetValue(value);
}

}  // namespace quorvex
