/*
 * Connects the reward screens with the screen manager through IRewardScreens. Awake registers the
 * icons and takes the holder's place if it is free, Start hides both screens, and the two Show
 * calls open them on request. A false result means that nothing was opened, so the caller can go
 * on.
 */
#include "game/rewards/RewardScreens.h"

#include "engine/core/GameObject.h"
#include "game/rewards/RewardSprites.h"
#include "game/rewards/UIBonus.h"
#include "game/rewards/UILevelReward.h"

namespace quorvex {

void RewardScreens::DescribeFields(qv::FieldTableBuilder<RewardScreens>& b) {
    b.Name("RewardScreens")
        .Field("uilevelreward", &RewardScreens::uilevelreward)
        .Field("uibonus", &RewardScreens::uibonus);
}

void RewardScreens::Awake() {
    RewardSprites::RegisterAll();
    if (!IRewardScreens::Current()) {
        IRewardScreens::SetCurrent(this);
        // Remembers that this object took the place, so that OnDestroy does not clear a holder it
        // never installed.
        installed = true;
    }
}

// Hiding waits for Start because switching the screens off in Awake could keep them from waking.
void RewardScreens::Start() {
    if (UILevelReward* screen = uilevelreward.Get())
        screen->GetGameObject().SetActive(false);
    if (UIBonus* bonus = uibonus.Get())
        bonus->GetGameObject().SetActive(false);
}

bool RewardScreens::ShowBonus() {
    UIBonus* bonus = uibonus.Get();
    if (!bonus)
        return false;
    bonus->ShowBonus();
    return true;
}

void RewardScreens::OnDestroy() {
    // Both tests are needed: another holder may have replaced this one since Awake.
    if (installed && IRewardScreens::Current() == this)
        IRewardScreens::SetCurrent(nullptr);
    installed = false;
}

bool RewardScreens::ShowAfterRace(AfterRaceScreen screen) {
    switch (screen) {
        case AfterRaceScreen::LevelReward:
            if (UILevelReward* levelReward = uilevelreward.Get())
                return levelReward->ShowUI();
            return false;
        default:
            // The gift box and the chest room are not in the game yet: the chain passes them over.
            return false;
    }
}

}  // namespace quorvex
