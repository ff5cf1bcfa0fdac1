/*
 * Hands the component types of the menus, dialogs, list items and effects to the engine's
 * component registry in a single call, so that the template loader can work with them. It keeps no
 * state of its own.
 */
#include "game/ui/UIComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/ui/CoinItem.h"
#include "game/ui/LevelPoint.h"
#include "game/ui/MapItem.h"
#include "game/ui/PlayerItem.h"
#include "game/ui/ScaleUI.h"
#include "game/ui/SearchUIItem.h"
#include "game/ui/UIAdCard.h"
#include "game/ui/UIBanner.h"
#include "game/ui/UIBlack.h"
#include "game/ui/UIBonusResult.h"
#include "game/ui/UIExit.h"
#include "game/ui/UIFXManager.h"
#include "game/ui/UIFlowLightCtl.h"
#include "game/ui/UIGame.h"
#include "game/ui/UIGridNew.h"
#include "game/ui/UILevel.h"
#include "game/ui/UILevelLine.h"
#include "game/ui/UILoading.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIMenu.h"
#include "game/ui/UIParticles.h"
#include "game/ui/UIPopup.h"
#include "game/ui/UIRankItem.h"
#include "game/ui/UIRate.h"
#include "game/ui/UIResult.h"
#include "game/ui/UISearch.h"
#include "game/ui/UISetting.h"
#include "game/ui/UITutorial.h"

namespace quorvex {

void UIComponents::Register() {
    // The list is fixed at compile time: a new component is registered by this call only once it
    // is named here, with its header included above.
    qv::ComponentRegistry::RegisterAll<
        UIManager, UIMenu, UIGame, UIRankItem, UISearch, SearchUIItem, UIResult, UIBonusResult, UIBlack,
        UIExit, UISetting, UIRate, UILoading, UIBanner, UITutorial, UIAdCard, UIFXManager, CoinItem,
        UIParticles, UIPopup, UILevel, LevelPoint, UILevelLine, MapItem, PlayerItem, ScaleUI>();
}

}  // namespace quorvex
