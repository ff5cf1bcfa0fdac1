#pragma once
#include <glm/vec3.hpp>
#include "game/shared/InstalledService.h"

#include "game/shared/Delegates.h"

namespace quorvex {

/// What the race flow asks of the screen effects (UIFXManager implements it and installs itself
/// with SetCurrent in its Awake, clearing it in OnDestroy). With none installed every call does
/// nothing; in particular a callback handed over is never called.
class IUIFXManager : public InstalledService<IUIFXManager> {
  public:
    virtual ~IUIFXManager() = default;

    /// A key taken at world position `pos` flies to the HUD's key slot (UIFXManager.ShowKeyFly, which
    /// runs Key.ShowFly on its key widget); `callback` (may be empty) is called when it arrives.
    virtual void ShowKeyFly(const glm::vec3& pos, Void_None_Delegate callback) {
        (void)pos;
        (void)callback;
    }
};

}  // namespace quorvex
