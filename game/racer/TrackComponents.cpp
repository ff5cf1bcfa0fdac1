/*
 * Gathers the racer, obstacle and trigger registrations behind one call, and adds the start marker
 * to the component registry directly.
 */
#include "game/racer/TrackComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/racer/ObstacleComponents.h"
#include "game/racer/RacerComponents.h"
#include "game/racer/StartMarker.h"
#include "game/racer/TriggerComponents.h"

namespace quorvex {

void TrackComponents::Register() {
    RacerComponents::Register();
    ObstacleComponents::Register();
    TriggerComponents::Register();
    qv::ComponentRegistry::Register<StartMarker>();
}

}  // namespace quorvex
