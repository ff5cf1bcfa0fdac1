/*
 * Puts the trigger, launcher and finish-line component types into the engine's component registry
 * in a single call, so that templates loaded afterwards can name them.
 */
#include "game/racer/TriggerComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/racer/BreakForce.h"
#include "game/racer/CollisionManager.h"
#include "game/racer/DirectionCheck.h"
#include "game/racer/FlipPlatform.h"
#include "game/racer/ForceArea.h"
#include "game/racer/LevelFinish.h"
#include "game/racer/Ramp.h"
#include "game/racer/RampControl.h"
#include "game/racer/SlidePlatform.h"
#include "game/racer/Teleport.h"
#include "game/racer/Trampoline.h"
#include "game/racer/TriggerManager.h"

namespace quorvex {

void TriggerComponents::Register() {
    // A type added to this group needs its entry here and its header among the includes above.
    qv::ComponentRegistry::RegisterAll<TriggerManager, CollisionManager, DirectionCheck, Ramp, RampControl,
                                       Trampoline, SlidePlatform, ForceArea, FlipPlatform, BreakForce,
                                       Teleport, LevelFinish>();
}

}  // namespace quorvex
