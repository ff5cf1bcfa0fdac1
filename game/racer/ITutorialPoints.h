#pragma once
#include "game/shared/InstalledService.h"

namespace qv {
class Component;
}

namespace quorvex {

/// What the racers' trigger handlers tell the tutorial (TutorialsManager implements it and installs
/// itself with SetCurrent in its Awake, clearing it in OnDestroy). With none installed nothing
/// happens.
///
/// The point arrives as the component the trigger handler found on the touched object — the one
/// whose type name is "TutorialPoint"; the implementation casts it to its own TutorialPoint type.
/// Calls come for every racer that touches a point; the tutorial decides whom it cares about.
class ITutorialPoints : public InstalledService<ITutorialPoints> {
  public:
    virtual ~ITutorialPoints() = default;

    /// A racer's trigger volume entered `point` during its race (TutorialsManager.EnterTutorialPoint).
    /// `point` is valid during the call only.
    virtual void EnterTutorialPoint(qv::Component& point) { (void)point; }
    /// A racer's trigger volume left `point` (TutorialsManager.ExitTutorialPoint); also when its
    /// race is not running.
    virtual void ExitTutorialPoint(qv::Component& point) { (void)point; }
};

}  // namespace quorvex
