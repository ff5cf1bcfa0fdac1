/*
 * Returns the installed screen shell, or one shared default without any screens.
 */
#include "game/core/IUIManager.h"

namespace quorvex {

IUIManager& IUIManager::Get() {
    static IUIManager defaults;
    return current ? *current : defaults;
}

void IUIManager::SetCurrent(IUIManager* ui) {
    current = ui;
}

}  // namespace quorvex
