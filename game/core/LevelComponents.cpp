/*
 * Hands the level's component types to the engine's registry in one template call; its type list
 * is where a further type is added, with its header included above.
 */
#include "game/core/LevelComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/core/Coin.h"
#include "game/core/CoinManager.h"
#include "game/core/CoinPath.h"
#include "game/core/Key.h"
#include "game/core/Level.h"
#include "game/core/SceneResManager.h"
#include "game/core/TutorialPoint.h"
#include "game/core/TutorialsManager.h"

namespace quorvex {

void LevelComponents::Register() {
    qv::ComponentRegistry::RegisterAll<Level, Key, Coin, CoinPath, CoinManager, TutorialPoint,
                                       TutorialsManager, SceneResManager>();
}

}  // namespace quorvex
