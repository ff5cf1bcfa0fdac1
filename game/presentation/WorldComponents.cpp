/*
 * Registers the piece looks and scenery component types on every call, but the item, prop and
 * background art only on the first.
 */
#include "game/presentation/WorldComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/presentation/AnimationTool.h"
#include "game/presentation/ArtMaterial.h"
#include "game/presentation/BackgroundArt.h"
#include "game/presentation/BillBoard.h"
#include "game/presentation/ItemArt.h"
#include "game/presentation/LavaFlowControlUV.h"
#include "game/presentation/MoveTool.h"
#include "game/presentation/PieceLooks.h"
#include "game/presentation/PropArt.h"
#include "game/presentation/RotateSelf.h"

namespace quorvex {

void WorldComponents::Register() {
    PieceLooks::Register();
    qv::ComponentRegistry::RegisterAll<BillBoard, RotateSelf, MoveTool, LavaFlowControlUV, AnimationTool,
                                       ArtMaterial>();
    // Registering props again would replace their meshes, so this flag, which lasts for the whole
    // run, lets the art registrations through once.
    static bool meshesMade = false;
    if (!meshesMade) {
        meshesMade = true;
        ItemArt::Register();
        PropArt::Register();
        BackgroundArt::Register();
    }
}

}  // namespace quorvex
