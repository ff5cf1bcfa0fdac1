/*
 * Hands the opponent component types and the engine's navigation agent to the component registry
 * in one call, so that templates naming them can be loaded afterwards.
 */
#include "game/opponents/OpponentComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/opponents/AIManager.h"
#include "game/opponents/AIPlayerNew.h"
#include "game/opponents/AITriggerManager.h"
#include "game/opponents/NavMeshManager.h"
#include "game/opponents/TriggerInfo.h"

namespace quorvex {

void OpponentComponents::Register() {
    qv::ComponentRegistry::RegisterAll<qv::NavMeshAgent, NavMeshManager, AIManager, AIPlayerNew,
                                       AITriggerManager, TriggerInfo>();
}

}  // namespace quorvex
