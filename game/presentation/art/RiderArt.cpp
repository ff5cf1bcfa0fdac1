/*
 * Makes the rider's look types and bone clips known to the engine.
 */
#include "game/presentation/art/RiderArt.h"

#include "engine/anim/BoneClipLibrary.h"
#include "engine/assets/ComponentRegistry.h"
#include "game/presentation/art/BikeLook.h"
#include "game/presentation/art/CharacterLook.h"
#include "game/presentation/art/RiderClips.h"

namespace quorvex {

void RiderArt::Register() {
    qv::ComponentRegistry::RegisterAll<CharacterLook, BikeLook>();
    // One clip stands for the whole set, since RiderClips::Register adds them together.
    if (!qv::BoneClipLibrary::Contains("Rider_Run"))
        RiderClips::Register();
}

}  // namespace quorvex
