/*
 * Binds the manager's switches and numbers to the names a scene template uses, so a designer can
 * set them as data.
 */
#include "game/shared/GameSettingManager.h"

namespace quorvex {

void GameSettingManager::DescribeFields(qv::FieldTableBuilder<GameSettingManager>& b) {
    // Each string is matched by spelling, so renaming a member must leave its string alone, or
    // existing templates no longer match.
    b.Name("GameSettingManager")
        .Field("useCustomMap", &GameSettingManager::useCustomMap)
        .Field("CustomMapName", &GameSettingManager::CustomMapName)
        .Field("showEliminatePlayer", &GameSettingManager::showEliminatePlayer)
        .Field("showTutorial", &GameSettingManager::showTutorial)
        .Field("isOnePlayer", &GameSettingManager::isOnePlayer)
        .Field("TestBonusLevel", &GameSettingManager::TestBonusLevel)
        .Field("BonusModeFrequency", &GameSettingManager::BonusModeFrequency)
        .Field("LapCountOnBonus", &GameSettingManager::LapCountOnBonus)
        .Field("TestAI", &GameSettingManager::TestAI)
        .Field("TestAllAI", &GameSettingManager::TestAllAI)
        .Field("ShowKey", &GameSettingManager::ShowKey);
}

}  // namespace quorvex
