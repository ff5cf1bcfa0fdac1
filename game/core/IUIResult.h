#pragma once
#include "game/shared/InstalledService.h"

namespace quorvex {

/// What the race flow asks of the result screen (UIResult). The screen installs an implementation
/// with SetCurrent while it exists and clears it before it dies; with none installed every call
/// does nothing.
class IUIResult : public InstalledService<IUIResult> {
  public:
    virtual ~IUIResult() = default;

    /// Closes the result screen (UIResult.CloseUI): the player chose try again, next match, exit or
    /// season completed.
    virtual void CloseUI() {}
    /// The standings changed after the human racer's race was decided (an opponent behind was
    /// eliminated, or the last one won): the screen fills its rows again from
    /// GameManager::GetFinishedPlayers().
    virtual void UpdateRankList() {}
};

}  // namespace quorvex
