#pragma once
#include "game/shared/GameDefine.h"

namespace quorvex {

/// What the race flow asks of the black transition layer (UIBlack). The layer installs an
/// implementation with SetCurrent while it exists and clears it before it dies.
class IUIBlack {
  public:
    virtual ~IUIBlack() = default;

    /// The installed layer, or the built-in one. Never null.
    static IUIBlack& Get();
    /// Installs `layer` (null: back to the built-in one); the caller clears it before it dies.
    static void SetCurrent(IUIBlack* layer);
    /// The installed layer, or null.
    static IUIBlack* Current() { return current; }

    /// Plays the black transition forward and back, then calls `callback` (if set). The built-in
    /// layer has nothing to show and calls `callback` at once: a flow that waits on the transition
    /// must never stall because no screen is there.
    virtual void PlayBlack(GameDefine::OnDelegateEvent callback) {
        if (callback)
            callback();
    }

  private:
    static inline IUIBlack* current = nullptr;
};

}  // namespace quorvex
