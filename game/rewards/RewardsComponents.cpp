/*
 * Hands the five component types of the reward screens to the engine's registry in one call, so
 * that templates can create them.
 */
#include "game/rewards/RewardsComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/rewards/BonusDay.h"
#include "game/rewards/ProgressBarScript.h"
#include "game/rewards/RewardScreens.h"
#include "game/rewards/UIBonus.h"
#include "game/rewards/UILevelReward.h"

namespace quorvex {

void RewardsComponents::Register() {
    qv::ComponentRegistry::RegisterAll<RewardScreens, UILevelReward, ProgressBarScript, UIBonus, BonusDay>();
}

}  // namespace quorvex
