/*
 * Gives callers the installed screen effects, or one shared do-nothing default.
 */
#include "game/core/IUIFXManager.h"

namespace quorvex {

IUIFXManager& IUIFXManager::Get() {
    static IUIFXManager defaults;
    return current ? *current : defaults;
}

void IUIFXManager::SetCurrent(IUIFXManager* fx) {
    current = fx;
}

}  // namespace quorvex
