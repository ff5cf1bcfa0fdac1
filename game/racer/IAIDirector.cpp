/*
 * Holds the installed director and answers with a static default when there is none.
 */
#include "game/racer/IAIDirector.h"

namespace quorvex {

IAIDirector& IAIDirector::Get() {
    static IAIDirector defaults;
    return current ? *current : defaults;
}

void IAIDirector::SetCurrent(IAIDirector* director) {
    current = director;
}

}  // namespace quorvex
