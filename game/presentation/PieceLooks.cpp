/*
 * Registers the component types on every call but builds the piece meshes only on the first, so
 * later calls leave the meshes already in the library untouched.
 */
#include "game/presentation/PieceLooks.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/render/RenderComponents.h"
#include "game/presentation/DirectionSign.h"
#include "game/presentation/PieceArt.h"
#include "game/presentation/PieceSkin.h"

namespace quorvex {

void PieceLooks::Register() {
    qv::RenderComponents::Register();
    qv::ComponentRegistry::RegisterAll<PieceSkin, DirectionSign>();
    static bool meshesMade = false;
    if (!meshesMade) {
        meshesMade = true;
        PieceArt::Register();
    }
}

}  // namespace quorvex
