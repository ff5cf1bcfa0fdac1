#pragma once
#include <cstdint>

#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace qv {
class Collider;
}

namespace quorvex {

class BreakForce;
class DirectionCheck;
class ForceArea;
class LadderControl;
class LadderExit;
class LadderPlatform;
class LevelFinish;
class PlayerController;
class PolePlatform;
class PoleControl;
class Ramp;
class RampControl;
class Rope;
class RopeControl;
class RopeExit;
class Swing;
class SwingControl;
class Teleport;
class Trampoline;
class Zipline;
class ZiplineControl;

/// The racer's trigger handler: the whole coupling between the track's trigger volumes and the
/// racer. It sits on the child of the racer that carries the racer's trigger volume (layer 2), so
/// it hears exactly that volume's enter, stay and exit callbacks. Track objects are recognised by
/// the components they carry, looked for on the touched collider's object in a fixed order; the
/// first rule that applies hands the racer over and ends the handling (docs/racer-triggers.md has
/// the rule tables).
///
/// Coins and tutorial points are recognised by their type names ("Coin", "TutorialPoint") and go to
/// the coin manager and the tutorial through ICoinCollector and ITutorialPoints, so the racer needs
/// neither of those types.
///
/// Every handler runs inside the physics step's callback dispatch; RacerClock::Now() reads the time
/// before the step. A handler may reset the racer (a lap that ends the race): nothing here touches
/// the racer after handing it over.
class TriggerManager : public qv::Component {
    QV_COMPONENT(TriggerManager)
  public:
    /// The racer (set in the racer template; searched for in the parents, with a warning, when the
    /// template leaves it unset).
    qv::Ref<PlayerController> control;

    // The component last found on the touched object, per kind (working variables of the rules).
    qv::Ref<DirectionCheck> directionCheck;
    qv::Ref<LevelFinish> levelFinish;
    qv::Ref<Zipline> zipline;
    qv::Ref<Trampoline> trampoline;
    qv::Ref<BreakForce> breakForce;
    qv::Ref<ForceArea> forceArea;
    qv::Ref<Rope> rope;
    qv::Ref<RopeExit> ropeExit;
    qv::Ref<Ramp> ramp;
    qv::Ref<LadderExit> ladderExit;
    qv::Ref<LadderPlatform> ladder;
    qv::Ref<Swing> swing;
    qv::Ref<PolePlatform> poleObject;
    qv::Ref<Teleport> teleporter;
    /// The touched "Coin" component.
    qv::Ref<qv::Component> coin;
    /// The touched "Key" component (the race flow's key, known here by its type name).
    qv::Ref<qv::Component> key;
    /// The touched "TutorialPoint" component.
    qv::Ref<qv::Component> tutorialPoint;

    // The racer's obstacle controllers, found on the racer's object at creation.
    qv::Ref<ZiplineControl> ziplineControl;
    qv::Ref<RopeControl> ropeControl;
    qv::Ref<LadderControl> ladderControl;
    qv::Ref<SwingControl> swingControl;
    qv::Ref<PoleControl> poleControl;
    /// The racer's ramp controller: set in the template and found again on the racer at creation.
    qv::Ref<RampControl> rampcon;

    /// Designer fields ("control", "rampcon").
    static void DescribeFields(qv::FieldTableBuilder<TriggerManager>& b);

    /// Finds the racer's obstacle controllers and registers with the racer
    /// (PlayerController::InitTrigger), which moves this object on reset and at the finish.
    void Awake() override;

    /// Entering a volume. In order, the first that applies ends the handling:
    ///  1. "Coin", human racer: collected (also before the start and after the finish).
    ///  2. Nothing more unless the racer's race is running.
    ///  3. LevelFinish, crossed forward (normalized move direction · finish direction > 0): a lap.
    ///  4. Key: PlayerController::EatKey.
    ///  5. DirectionCheck whose direction differs from the racer's, racer not on a zipline: forced.
    ///  6. Trampoline, more than 0.1 s after the racer's last jump: (with `disabledXVelocity`: move
    ///     direction from the launch side, OnAir, velocity 0, forward drive suspended) launch.
    ///  7. Ramp, racer not OnRamp: bike collider off, OnRamp, `lastPlatform` = the ramp.
    ///  8. ForceArea: ForceArea::ApplyAreaForce.
    ///  9. BreakForce: its force added as a velocity change.
    /// 10. PolePlatform, not OnPole: PoleControl::StartPole.
    /// 11. Rope, not OnRope: RopeControl::StartRope with the segment nearest to the racer.
    /// 12. RopeExit while OnRope: RopeControl::ExitRope.  13. LadderExit while OnLadder: ExitLadder.
    /// 14. Teleport: Teleport::TeleportPlayer.  15. "TutorialPoint": the tutorial is told.
    void OnTriggerEnter(qv::Collider& other) override;
    /// Staying in a volume (every physics step of the overlap, only while the race runs), in order:
    /// DirectionCheck (as on entering); Zipline, not OnZipline: StartZipline; LadderPlatform, not
    /// OnLadder: StartLadder; Swing, not OnSwing: Swing::StartSwing and SwingControl::StartSwing;
    /// ForceArea: ApplyAreaForce; RopeExit while OnRope: ExitRope; Ramp, not OnRamp: state OnRamp.
    /// The controllers check their own entry conditions, so a racer attaches on the first step at
    /// which they hold.
    void OnTriggerStay(qv::Collider& other) override;
    /// Leaving a volume (always, even when the race is not running), in order: ForceArea: the racer
    /// is no longer inside one (its factors stay applied until it lands); Ramp while OnRamp:
    /// RampControl::ExitRamp, bike collider on, `lastPlatform` cleared; "TutorialPoint": the
    /// tutorial is told.
    void OnTriggerExit(qv::Collider& other) override;

    /// The first component on `object` whose type name is exactly `typeName`, or null. For the kinds
    /// the racer recognises without knowing their types ("Coin", "TutorialPoint").
    static qv::Component* FindComponentNamed(const qv::GameObject& object, const char* typeName);

  private:
    /// Rule "DirectionCheck": forces the marker's direction; true when it did (the handling stops).
    bool ForceDirection(PlayerController& racer, const DirectionCheck& marker) const;
    /// One warning per missing controller kind and handler, for a racer template without it.
    void WarnMissing(const char* what, std::uint32_t bit);
    /// Calls `act` with the racer's controller held by `ref`, or warns once (`bit`) that the racer
    /// has no controller for `what`.
    template <class ControlT, class Act>
    void WithControl(const qv::Ref<ControlT>& ref, const char* what, std::uint32_t bit, Act&& act) {
        if (ControlT* c = ref.Get())
            act(*c);
        else
            WarnMissing(what, bit);
    }

    std::uint32_t warnedMissing = 0;
};

}  // namespace quorvex
