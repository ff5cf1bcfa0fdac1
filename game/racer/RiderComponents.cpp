/*
 * Registers the component types the rider rig is built from: the engine's animation and render
 * types through their own Register calls, then the game's four directly.
 */
#include "game/racer/RiderComponents.h"

#include "engine/anim/AnimComponents.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/render/RenderComponents.h"
#include "game/racer/BikeDicts.h"
#include "game/racer/BoneSave.h"
#include "game/racer/PlayerBase.h"
#include "game/racer/TransDicts.h"

namespace quorvex {

void RiderComponents::Register() {
    qv::AnimComponents::Register();
    qv::RenderComponents::Register();
    qv::ComponentRegistry::RegisterAll<PlayerBase, TransDicts, BikeDicts, BoneSave>();
}

}  // namespace quorvex
