/*
 * Registers the engine's render component types, then the game's camera, shake, particle and image
 * effect types, in one call.
 */
#include "game/presentation/PresentationComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/render/RenderComponents.h"
#include "game/presentation/CameraController.h"
#include "game/presentation/EdgeEffectDepthNormal.h"
#include "game/presentation/ImageEffectQuality.h"
#include "game/presentation/MobileBloom.h"
#include "game/presentation/ParticleList.h"
#include "game/presentation/ParticleManager.h"
#include "game/presentation/ShakeEffect.h"

namespace quorvex {

void PresentationComponents::Register() {
    // Included here, so a caller of this method needs no separate step for the engine's render
    // components.
    qv::RenderComponents::Register();
    qv::ComponentRegistry::RegisterAll<CameraController, ShakeEffect, ParticleManager, ParticleList,
                                       EdgeEffectDepthNormal, MobileBloom, ImageEffectQuality>();
}

}  // namespace quorvex
