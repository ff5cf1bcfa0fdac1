#include "game/racer/RacerComponents.h"

#include "engine/anim/AnimComponents.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/physics/PhysicsComponents.h"
#include "game/racer/JumpManager.h"
#include "game/racer/ObstacleComponents.h"
#include "game/racer/PlatformBase.h"
#include "game/racer/PlayerController.h"
#include "game/racer/PlayerHeadInfo.h"
#include "game/racer/RiderComponents.h"
#include "game/racer/StateManager.h"
#include "game/racer/ToolsManager.h"
#include "game/racer/TriggerComponents.h"

namespace quorvex {

void RacerComponents::Register() {
    // The racer template is made of these; registering them twice is harmless.
    qv::PhysicsComponents::Register();
    qv::AnimComponents::Register();
    qv::ComponentRegistry::RegisterAll<PlayerController, JumpManager, StateManager, PlayerHeadInfo,
                                       ToolsManager, PlatformBase>();
    RiderComponents::Register();  // the rig below the racer's visual root
}

}  // namespace quorvex
