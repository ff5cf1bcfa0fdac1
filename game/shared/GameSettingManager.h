#pragma once
#include <string>

#include "engine/assets/FieldTable.h"
#include "game/shared/ComponentSingleton.h"

namespace quorvex {

/// The scene's switches and test modes, set by the designer on the game scene. Everything is
/// read by other managers through GameSettingManager::Instance(); nothing here acts by itself.
/// All switches are off on construction; the two numbers have working defaults.
class GameSettingManager : public SceneSingleton<GameSettingManager> {
    QV_COMPONENT(GameSettingManager)
  public:
    /// Races load "Prefabs/Levels/" + CustomMapName instead of the season's level, coins use the
    /// same name, and gift boxes are never offered.
    bool useCustomMap = false;
    /// Level template name for useCustomMap (empty: none).
    std::string CustomMapName;
    /// The HUD announces the racer in last place of an elimination race.
    bool showEliminatePlayer = false;
    /// Lets the tutorial be shown.
    bool showTutorial = false;
    /// Elimination races run with 1 racer and 1 lap.
    bool isOnePlayer = false;
    /// Every race is a bonus race.
    bool TestBonusLevel = false;
    /// Every season whose number is a multiple of this (above season 1) ends with a bonus level.
    int BonusModeFrequency = 3;
    /// Laps of a bonus race.
    int LapCountOnBonus = 1;
    /// Only racer 1 (an opponent) runs, followed by the camera; 1 racer, 1 lap, laps not counted.
    bool TestAI = false;
    /// The human racer gets an opponent brain too; laps are not counted.
    bool TestAllAI = false;
    /// The key is placed on every level.
    bool ShowKey = false;

    /// The designer-set fields, by the names the scene template uses.
    static void DescribeFields(qv::FieldTableBuilder<GameSettingManager>& b);
};

}  // namespace quorvex
