#pragma once
#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace qv {
class TweenAlpha;
class UILabel;
class UISprite;
}  // namespace qv

namespace quorvex {

/// One day cell of the daily bonus: "TODAY" (yellow, pulsing) or "DAY n", its reward ("+50", or
/// "SURPRISE!" for the gift box), faded once claimed.
class BonusDay : public qv::Component {
    QV_COMPONENT(BonusDay)
  public:
    qv::Ref<qv::UILabel> DayLabel, RewardLabel;
    qv::Ref<qv::UISprite> bg;
    /// The looping pulse of today's cell.
    qv::Ref<qv::TweenAlpha> AlphaAnima;

    /// Background alpha of a claimed day.
    static constexpr float ClaimedAlpha = 0.5f;

    static void DescribeFields(qv::FieldTableBuilder<BonusDay>& b);
    /// Shows cell `index` (0..5) when today's step is `curDay`.
    void Init(int index, int curDay);
};

}  // namespace quorvex
