#pragma once
#include "game/shared/GameDefine.h"
#include "game/shared/InstalledService.h"

namespace quorvex {

/// What the race flow asks of the black transition layer (UIBlack). The layer installs an
/// implementation with SetCurrent while it exists and clears it before it dies.
class IUIBlack : public InstalledService<IUIBlack> {
  public:
    virtual ~IUIBlack() = default;

    /// Plays the black transition forward and back, then calls `callback` (if set). The built-in
    /// layer has nothing to show and calls `callback` at once: a flow that waits on the transition
    /// must never stall because no screen is there.
    virtual void PlayBlack(GameDefine::OnDelegateEvent callback) {
        if (callback)
            callback();
    }
};

}  // namespace quorvex
