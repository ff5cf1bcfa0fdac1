#pragma once
#include "game/shared/InstalledService.h"

namespace qv {
class Transform;
}

namespace quorvex {

/// What the race flow and the level ask of the in-race HUD (UIGame) beyond what the racers tell
/// it (IRaceHud): the start countdown and the key panel. The HUD installs an implementation with
/// SetCurrent while it exists and clears it before it dies; with none installed every call does
/// nothing.
class IUIGame : public InstalledService<IUIGame> {
  public:
    virtual ~IUIGame() = default;

    /// Countdown display: `time` 1..3 shows the ready label, 0 shows "GO" (UIGame.ChangeTimeCountDown).
    virtual void ChangeTimeCountDown(int time) { (void)time; }
    /// Hides the countdown (UIGame.HideTimeCountDown).
    virtual void HideTimeCountDown() {}
    /// Opens the key panel with `keyNum` keys shown (UIGame.ShowGetKey).
    virtual void ShowGetKey(int keyNum) { (void)keyNum; }
    /// The flying key arrived in the panel (UIGame.AddKey).
    virtual void AddKey() {}
    /// Adds `value` to the bonus race's coin counter (UIGame.UpdateCoin), one per coin collected.
    virtual void UpdateCoin(int value) { (void)value; }
    /// The panel slot the flying key heads for (UIGame.GetTargetKey); null without a HUD.
    virtual qv::Transform* GetTargetKey() { return nullptr; }
};

}  // namespace quorvex
