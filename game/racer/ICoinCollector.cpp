/*
 * Holds the installed collector; while it is null, a static do-nothing object answers instead.
 */
#include "game/racer/ICoinCollector.h"

namespace quorvex {

ICoinCollector& ICoinCollector::Get() {
    static ICoinCollector defaults;
    return current ? *current : defaults;
}

void ICoinCollector::SetCurrent(ICoinCollector* collector) {
    current = collector;
}

}  // namespace quorvex
