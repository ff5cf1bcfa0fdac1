#pragma once
#include "game/core/AfterRaceScreen.h"
#include "game/shared/InstalledService.h"

namespace quorvex {

/// What the screen manager asks of the reward screens, which sit above it (game/rewards): their
/// holder installs itself with SetCurrent in its Awake and clears it in OnDestroy. With none
/// installed (or for a screen not in the game yet) every call answers false and the caller goes
/// on as if the screen had been shown and closed.
class IRewardScreens : public InstalledService<IRewardScreens> {
  public:
    virtual ~IRewardScreens() = default;
    /// Opens the reward screen `screen` (GiftBox, ChestRoom or LevelReward) after a won race. True
    /// when it opened: it calls UIManager::CheckShowNext itself when it closes.
    virtual bool ShowAfterRace(AfterRaceScreen screen) {
        (void)screen;
        return false;
    }
    /// Opens the daily bonus over the main menu. True when it opened: it lets the menu go on
    /// (UIMenu::ShowLevelProgerss) when it closes.
    virtual bool ShowBonus() { return false; }
};

}  // namespace quorvex
