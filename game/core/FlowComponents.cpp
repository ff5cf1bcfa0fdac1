/*
 * Hands the two race-flow component types to the engine's registry in a single call.
 */
#include "game/core/FlowComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/core/GameManager.h"
#include "game/core/SeasonManager.h"

namespace quorvex {

void FlowComponents::Register() {
    qv::ComponentRegistry::RegisterAll<GameManager, SeasonManager>();
}

}  // namespace quorvex
