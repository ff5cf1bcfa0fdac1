/*
 * Holds the installed effects and hands out a static do-nothing object when there are none.
 */
#include "game/racer/IRacerEffects.h"

namespace quorvex {

IRacerEffects& IRacerEffects::Get() {
    static IRacerEffects defaults;
    return current ? *current : defaults;
}

void IRacerEffects::SetCurrent(IRacerEffects* effects) {
    current = effects;
}

}  // namespace quorvex
