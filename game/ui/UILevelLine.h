#pragma once
#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace qv {
class UISlider;
}

namespace quorvex {

/// The progress line from one season point to the next on the season map: a bar whose fill shows
/// how many of the season's steps (its stages and its bonus level) are done.
class UILevelLine : public qv::Component {
    QV_COMPONENT(UILevelLine)
  public:
    /// The line's fill bar (set in the template).
    qv::Ref<qv::UISlider> uislider;
    /// Stage count of the line's season.
    int SubLevelNum = 1;
    /// The season ends with a bonus level (the line has one step more).
    bool isBonus = false;

    /// Designer field: uislider.
    static void DescribeFields(qv::FieldTableBuilder<UILevelLine>& b);

    /// Shows season `level`'s line for the position (callevel, calstage): full for a finished
    /// season, the done share of its steps for the current one, empty ahead.
    void InitLineInfo(int level, int callevel, int calstage);
    /// Fills the line to step `targetvalue` of its steps, linearly over `timefill` seconds (at
    /// once for 0). A fill still running is finished at once first.
    void ShowSlider(int targetvalue, float timefill);
    /// Sets the fill (0..1) at once.
    void SetSliderValue(float value);

  private:
    qv::TweenPtr fill;
};

}  // namespace quorvex
