#pragma once
#include <string>
#include "game/shared/InstalledService.h"

namespace quorvex {

/// What the race flow asks of the screen shell (UIManager and the screens it holds: the main menu,
/// the settings screen). The screens install an implementation with SetCurrent while they exist
/// and clear it before they die; with none installed every call does its default (tool runs,
/// tests, headless play without screens).
class IUIManager : public InstalledService<IUIManager> {
  public:
    virtual ~IUIManager() = default;

    /// Opens the main menu (UIMenu.ShowUI), after the result screen was left with next match,
    /// exit or season completed. Default: nothing.
    virtual void ShowMenu() {}
    /// Text of the settings screen's level field (UISetting.LevelInput); when it holds an integer k
    /// the next level built is "level_" + k. Default: empty (the stage's own level).
    virtual std::string GetLevelInputText() const { return {}; }
};

}  // namespace quorvex
