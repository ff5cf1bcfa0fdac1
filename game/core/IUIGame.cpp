/*
 * Returns the installed in-race HUD, or one shared do-nothing default.
 */
#include "game/core/IUIGame.h"

namespace quorvex {

IUIGame& IUIGame::Get() {
    static IUIGame defaults;
    return current ? *current : defaults;
}

void IUIGame::SetCurrent(IUIGame* hud) {
    current = hud;
}

}  // namespace quorvex
