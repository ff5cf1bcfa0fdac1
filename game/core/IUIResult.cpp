/*
 * Gives the race flow the installed result screen, or a do-nothing default.
 */
#include "game/core/IUIResult.h"

namespace quorvex {

IUIResult& IUIResult::Get() {
    static IUIResult defaults;
    return current ? *current : defaults;
}

void IUIResult::SetCurrent(IUIResult* screen) {
    current = screen;
}

}  // namespace quorvex
