#pragma once
#include "game/shared/InstalledService.h"
#include "game/shared/TutorialType.h"

namespace quorvex {

/// What the tutorial asks of its hint overlay (the screen UITutorial implements it and installs
/// itself with SetCurrent while it exists, clearing it before it dies). With none installed every
/// call does nothing, so the tutorial runs the same without a screen (headless runs, tests).
class IUITutorial : public InstalledService<IUITutorial> {
  public:
    virtual ~IUITutorial() = default;

    /// Opens the overlay for the tutorial race (UITutorial.ShowUI): back key off, the welcome hint.
    virtual void ShowUI() {}
    /// Shows the hint of a stop of type `actiontype` (UITutorial.ShowInfo): its text and, for every
    /// type but Finish, the pointing hand.
    virtual void ShowInfo(TutorialType actiontype) { (void)actiontype; }
    /// Hides the pointing hand (UITutorial.HideInfo).
    virtual void HideInfo() {}
};

}  // namespace quorvex
