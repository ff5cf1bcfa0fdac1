/*
 * Registers the rider art and then the piece looks through their own classes.
 */
#include "game/presentation/RacerLooks.h"

#include "game/presentation/PieceLooks.h"
#include "game/presentation/art/RiderArt.h"

namespace quorvex {

void RacerLooks::Register() {
    RiderArt::Register();
    PieceLooks::Register();
}

}  // namespace quorvex
