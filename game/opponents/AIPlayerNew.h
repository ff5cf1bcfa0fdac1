#pragma once
#include <utility>
#include <vector>

#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/racer/IRacerBrain.h"

namespace qv {
class Collider;
}

namespace quorvex {

class PlayerController;
class TriggerInfo;

/// The opponent brain, a component on an opponent racer's root. It never looks at the track: the
/// hint volumes its trigger body enters (AITriggerManager) arm it, and each frame of the race
/// (MyUpdate, called by the racer) it counts its reaction delay down and then taps through the
/// racer's own Jump(). Hardness 0..100 shortens the delays, takes more shortcuts and widens the
/// gap of a double jump. Every draw is from the engine random (docs/opponents.md has the rules).
class AIPlayerNew : public qv::Component, public IRacerBrain {
    QV_COMPONENT(AIPlayerNew)
  public:
    // --- fields, in declared order ------------------------------------------------------------
    /// Seconds left before the brain may act.
    float reactionFreezeTime = 0.0f;
    /// Seconds left before the next climbing tap.
    float climbingReactionFreezeTime = 0.0f;
    /// The racer it drives (found on the same object before the first frame).
    qv::Ref<PlayerController> player;
    /// The brain wants to act (armed).
    bool onUpdate = false;
    /// The last hint volume entered.
    qv::Ref<qv::GameObject> lastEnteredTriggerGo;
    /// Inside a climbing section.
    bool isClimbingUp = false;
    /// The next jump is the first of a double jump.
    bool isDoubleJumpActive = false;
    /// Hardness 0..100.
    float hardnessLevel = 0.0f;
    float climbingDelayMinValue = 0.1f;
    float climbingDelayMaxValue = 0.6f;
    float normalJumpDelayMinValue = 0.0f;
    float normalJumpDelayMaxValue = 0.4f;
    /// Shortest and longest gap between the two jumps of a double jump.
    float doubleJumpDelayMinValue = 0.3f;
    float doubleJumpDelayMaxValue = 0.6f;
    /// Swing volumes: game time of the last entry. Keyed by a checked handle, so the record of a
    /// volume of an earlier (destroyed) level never matches a new one.
    std::vector<std::pair<qv::Ref<TriggerInfo>, float>> triggersEntered;
    /// The current climbing section is perfect.
    bool isPerfectClimbingUp = false;

    /// Designer fields (the delay bounds).
    static void DescribeFields(qv::FieldTableBuilder<AIPlayerNew>& b);

    /// Takes the racer, subscribes to the race start, switches the racer's double jump off and
    /// makes sure the racer's trigger body carries an AITriggerManager.
    void Start() override;
    /// Ends the subscription.
    void OnDestroy() override;

    // --- brain ---------------------------------------------------------------------------------
    /// Clamps `value` to 0..100 (warning "limit exceeded: <value>" when outside) and stores it.
    void SetAIHardnessLevel(int value) override;
    /// `hardnessLevel`.
    float GetHardnessLevel() const { return hardnessLevel; }
    /// The per-frame step: delay countdown, then climbing taps or one (double) jump.
    void MyUpdate() override;
    /// Decision on entering hint volume `other` (its object may carry a TriggerInfo).
    void OnTriggerEnterFun(qv::Collider& other);
    /// Leaving `other`: only for the last volume entered; clears the delay, stops climbing.
    void OnTriggerExitFun(qv::Collider& other);
    /// Second jump of a double jump: player.Jump(), then player.SetDoubleJump(false).
    void PlayerJump();
    /// `reactionFreezeTime` = 0.1.
    void SetReactionTime() { reactionFreezeTime = 0.1f; }
    /// The race starts: not climbing, not armed, no double jump pending.
    void OnGameStarted();

    // --- decisions (h = hardness, r = fresh uniform 0..100) --------------------------------------
    /// h ≥ r.
    bool UseOptionalWay() const;
    /// h ≥ r − 30.
    bool IsUsePerfectWay() const;
    /// True when not optional, else h ≥ r.
    bool IsUseDoubleJump(bool isOptional) const;

    // --- delays (uniform between two ends that depend on h) --------------------------------------
    float GetNormalJumpDelay() const;
    float GetSwingJumpDelay() const;
    float GetClimbingDelay() const;
    float GetDoubleJumpDelay() const;
    float GetDoubleJumpFirstDelay() const;
    float GetMinimumNormalJumpDelay() const;

  private:
    qv::Routine SecondJumpAfter(float seconds);
    float DrawBetween(float lowEnd, float highEnd) const;
    qv::EventToken startToken;
};

}  // namespace quorvex
