#pragma once
#include <string>
#include "game/shared/InstalledService.h"

namespace quorvex {

class PlayerController;

/// What a racer tells the in-race screens: the HUD (UIGame) and, for the elimination notice, the
/// screen manager (UIManager.SetEliminatePlayer). The HUD installs an implementation with
/// SetCurrent while it exists; with none installed every call does nothing.
class IRaceHud : public InstalledService<IRaceHud> {
  public:
    virtual ~IRaceHud() = default;

    /// Hides the "racer X is out" notice (UIGame.HideEliminate), when the human racer wins.
    virtual void HideEliminate() {}
    /// A racer was eliminated at `rank` (UIGame.SetDie).
    virtual void SetDie(PlayerController& player, int rank) {
        (void)player;
        (void)rank;
    }
    /// Lap counter of a fixed-lap race for the human racer: `current` completed of `total`
    /// (UIGame.SetLapCount).
    virtual void SetLapCount(int current, int total) {
        (void)current;
        (void)total;
    }
    /// A racer's race position changed or was re-sent (UIGame.UpdateRank).
    virtual void UpdateRank(PlayerController& player, int rank) {
        (void)player;
        (void)rank;
    }
    /// Names the racer in last place of an elimination race (UIManager.SetEliminatePlayer); only
    /// sent when the scene's showEliminatePlayer switch is on.
    virtual void SetEliminatePlayer(const std::string& playerName) { (void)playerName; }
};

}  // namespace quorvex
