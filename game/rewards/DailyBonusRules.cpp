/*
 * Reads the daily bonus step, looks up its coins and books a claim, with the number of earlier
 * claims as the only position in the series.
 */
#include "game/rewards/DailyBonusRules.h"

#include "game/core/BetweenRaces.h"
#include "game/data/PlayerPrefsManager.h"
#include "game/shared/GameDefine.h"
#include "game/ui/UIMenu.h"

namespace quorvex {

int DailyBonusRules::CurrentStep() {
    return PlayerPrefsManager::GetBounsTimes();
}

int DailyBonusRules::Coins(int step, bool doubled) {
    if (step < 0 || step >= int(GameDefine::DailyBonus.size()))
        return 0;
    return GameDefine::DailyBonus[std::size_t(step)] * (doubled ? 2 : 1);
}

int DailyBonusRules::Claim(bool doubled, UIMenu* menu) {
    const int coins = Coins(CurrentStep(), doubled);
    // A step past the table pays 0, so a finished series leaves here before the batch opens.
    if (coins <= 0)
        return 0;
    // Lives until the return, so it spans both the coins and the claim below.
    PlayerPrefsManager::Batch claim;
    if (menu)
        menu->UpdateCoinWithTime(coins, 1.0f);
    else
        PlayerPrefsManager::AddCoin(coins, true);
    BetweenRaces::GetTodayBonus();
    return coins;
}

}  // namespace quorvex
