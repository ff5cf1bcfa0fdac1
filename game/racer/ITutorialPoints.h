#pragma once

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
class ITutorialPoints {
  public:
    virtual ~ITutorialPoints() = default;

    /// The installed tutorial, or a do-nothing one. Never null.
    static ITutorialPoints& Get();
    /// Installs `points` (null: back to the do-nothing one); the caller clears it before it dies.
    static void SetCurrent(ITutorialPoints* points);
    /// The installed tutorial, or null.
    static ITutorialPoints* Current() { return current; }

    /// A racer's trigger volume entered `point` during its race (TutorialsManager.EnterTutorialPoint).
    /// `point` is valid during the call only.
    virtual void EnterTutorialPoint(qv::Component& point) { (void)point; }
    /// A racer's trigger volume left `point` (TutorialsManager.ExitTutorialPoint); also when its
    /// race is not running.
    virtual void ExitTutorialPoint(qv::Component& point) { (void)point; }

  private:
    static inline ITutorialPoints* current = nullptr;
};

}  // namespace quorvex
