/*
 * Returns the hint overlay now installed, or one shared default showing nothing.
 */
#include "game/core/IUITutorial.h"

namespace quorvex {

IUITutorial& IUITutorial::Get() {
    static IUITutorial defaults;
    return current ? *current : defaults;
}

void IUITutorial::SetCurrent(IUITutorial* overlay) {
    current = overlay;
}

}  // namespace quorvex
