/*
 * Fills one day cell of the daily bonus from its index and the current step. Init may run again on
 * the same cell, so it first stops the pulse and then sets the look anew.
 */
#include "game/rewards/BonusDay.h"

#include <string>

#include "engine/tween/TweenAlpha.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "game/rewards/DailyBonusRules.h"
#include "game/ui/GameSprites.h"
#include "game/ui/Tools.h"

namespace quorvex {

void BonusDay::DescribeFields(qv::FieldTableBuilder<BonusDay>& b) {
    b.Name("BonusDay")
        .Field("DayLabel", &BonusDay::DayLabel)
        .Field("RewardLabel", &BonusDay::RewardLabel)
        .Field("bg", &BonusDay::bg)
        .Field("AlphaAnima", &BonusDay::AlphaAnima);
}

// With `curDay` 2, cells 0 and 1 are faded, cell 2 reads "TODAY" and cell 3 reads "DAY 4". A
// `curDay` of 6 fades all six cells.
void BonusDay::Init(int index, int curDay) {
    const bool today = index == curDay;
    Tools::SetText(DayLabel, today ? "TODAY" : "DAY " + std::to_string(index + 1));
    if (DayLabel)
        DayLabel->color = today ? GameSprites::Gold : glm::vec4(1.0f);
    // The cell shows the plain amount; doubling by a video is not announced here.
    Tools::SetText(RewardLabel, DailyBonusRules::IsGiftStep(index)
                                    ? "SURPRISE!"
                                    : "+" + std::to_string(DailyBonusRules::Coins(index, false)));
    if (AlphaAnima) {
        AlphaAnima->SetEnabled(false);
        if (bg)
            bg->alpha = 1.0f;  // a pulse stopped half-way leaves no faded cell behind
    }
    if (index < curDay) {
        if (bg)
            bg->alpha = ClaimedAlpha;
    } else if (today) {
        if (AlphaAnima)
            AlphaAnima->PlayForward();
    } else if (bg) {
        bg->alpha = 1.0f;
    }
}

}  // namespace quorvex
