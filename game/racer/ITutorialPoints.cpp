/*
 * Holds the installed tutorial and hands out a static do-nothing object when there is none.
 */
#include "game/racer/ITutorialPoints.h"

namespace quorvex {

ITutorialPoints& ITutorialPoints::Get() {
    static ITutorialPoints defaults;
    return current ? *current : defaults;
}

void ITutorialPoints::SetCurrent(ITutorialPoints* points) {
    current = points;
}

}  // namespace quorvex
