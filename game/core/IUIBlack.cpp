/*
 * Hands out the installed black layer, or one shared built-in default.
 */
#include "game/core/IUIBlack.h"

namespace quorvex {

IUIBlack& IUIBlack::Get() {
    static IUIBlack defaults;
    return current ? *current : defaults;
}

void IUIBlack::SetCurrent(IUIBlack* layer) {
    current = layer;
}

}  // namespace quorvex
