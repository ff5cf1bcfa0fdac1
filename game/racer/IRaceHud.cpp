/*
 * Holds the installed HUD; without one, a static do-nothing object answers.
 */
#include "game/racer/IRaceHud.h"

namespace quorvex {

IRaceHud& IRaceHud::Get() {
    static IRaceHud defaults;
    return current ? *current : defaults;
}

void IRaceHud::SetCurrent(IRaceHud* hud) {
    current = hud;
}

}  // namespace quorvex
