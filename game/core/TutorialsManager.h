#pragma once
#include "engine/assets/FieldTable.h"
#include "engine/core/Ref.h"
#include "game/racer/ITutorialPoints.h"
#include "game/shared/ComponentSingleton.h"

namespace quorvex {

class PlayerController;
class TutorialPoint;

/// The guided tutorial race (scene singleton of the game scene). While it runs, the player's taps
/// act only through the tutorial's stops (TutorialPoint): entering a jump or double-jump stop stops
/// the game (time scale 0) with a hint until the tap, which resumes it and jumps; a climbing stop
/// lets the racer climb DelClimbTime of game time per tap, stopping the game in between; the start
/// stop waits for the tap that starts the race; the Finish stop marks the tutorial done. Installed as
/// the racers' ITutorialPoints while it exists; the hint overlay is IUITutorial.
///
/// Main thread only; nothing here throws. The manager's object holds the StartPoint's object as a
/// child (the start stop is deactivated once used), so never put StartPoint on the manager's own
/// object.
class TutorialsManager : public SceneSingleton<TutorialsManager>, public ITutorialPoints {
    QV_COMPONENT(TutorialsManager)
  public:
    // --- fields, in declared order --------------------------------------------------------------
    /// The tutorial is running.
    bool IsShowTutorialFlag = false;
    /// The stop being handled, or none.
    qv::Ref<TutorialPoint> CurPoint;
    /// The human racer (the race manager's GetPlayer at the start).
    qv::Ref<PlayerController> player;
    /// Inside a climbing stop.
    bool isClimbingUp = false;
    /// Game seconds of climbing left before the next stop.
    float ClimbingTime = 0.0f;
    /// Climbing time granted per tap.
    float DelClimbTime = 0.1f;
    /// A tap is expected now.
    bool CanTapFlag = false;
    /// The tap-to-start stop (type start), set in the scene.
    qv::Ref<TutorialPoint> StartPoint;

    /// Designer fields: DelClimbTime, StartPoint.
    static void DescribeFields(qv::FieldTableBuilder<TutorialsManager>& b);

    /// Registers the singleton and installs itself as the racers' ITutorialPoints.
    void Awake() override;
    /// Uninstalls itself and clears the registration.
    void OnDestroy() override;
    /// Taps and the climbing timer (see class comment); after the tutorial a tap with CanTapFlag set
    /// makes the racer jump.
    void Update() override;

    /// Starts the tutorial when the scene lets it (GameSettingManager.showTutorial) and it has not
    /// been finished (stored flag 0): true. Otherwise deactivates the manager: false (the menu opens).
    bool CheckShowTutorial();
    /// Enters StartPoint: the tap-to-start wait (the tutorial race's countdown calls it).
    void ShowTapStart();
    /// The racer entered `curpoint`: see the class comment for what each type does.
    void EnterTutorialPoint(TutorialPoint& curpoint);
    /// The racer left `curpoint`: its object is deactivated; leaving a climbing stop ends the climb.
    void ExitTutorialPoint(TutorialPoint& curpoint);
    /// The expected tap arrived: what it does depends on the current stop (nothing without one).
    void OnTapFun();
    /// Marks the tutorial done (stored flag; analytics); taps jump the racer from now on.
    void FinishLevelTutorial();
    /// Deactivates the manager (the tutorial's result has been shown).
    void HideTutorial();

    /// The racers' entries (ITutorialPoints): a component of type TutorialPoint goes on to the
    /// operations above; anything else is ignored.
    void EnterTutorialPoint(qv::Component& point) override;
    void ExitTutorialPoint(qv::Component& point) override;

  private:
    void StartTutorial();
    void StopGame(TutorialPoint& point);
};

}  // namespace quorvex
