/*
 * Hands the developer tools' component types to the component registry in one call; a new tool
 * must join this list before scenes can name it.
 */
#include "game/devtools/DevtoolsComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/devtools/AutoPlay.h"
#include "game/devtools/PreviewRace.h"
#include "game/devtools/ScriptDriver.h"
#include "game/devtools/ShowFps.h"
#include "game/devtools/TestUI.h"

namespace quorvex {

void DevtoolsComponents::Register() {
    qv::ComponentRegistry::RegisterAll<AutoPlay, PreviewRace, ShowFps, TestUI, ScriptDriver>();
}

}  // namespace quorvex
