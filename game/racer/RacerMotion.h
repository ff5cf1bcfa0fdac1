#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/racer/TrampolineJumpType.h"
#include "game/shared/GameDefine.h"

namespace quorvex {

class LadderControl;
class PlayerController;
class PoleControl;
class RopeControl;
class SwingControl;
class ZiplineControl;

/// The racer's motion, one part of PlayerController: the forward drive and gravity of every physics
/// step, the move direction, the factors obstacles and force areas put on speed and jump power, the
/// suspension of the drive, and the jump rules — what a tap does in each state, the trampoline and
/// swing launches. The racer's operations of the same names (and JumpManager's) forward here, so
/// the human's tap and the opponent brain's obey one set of rules.
///
/// It works on its racer's body, state and animator through the racer's public operations; its
/// routines run on the racer's component and die with it. Lives inside its PlayerController.
/// Units: scene units, seconds of scaled game time (RacerClock::Now()). Main thread only.
class RacerMotion {
  public:
    using PlayerState = GameDefine::PlayerState;

    // --- default values the reset goes back to ---------------------------------------------------
    static constexpr float DefaultGravity = 35.0f;
    static constexpr float DefaultClimbGravity = 12.0f;
    static constexpr float DefaultMoveSpeed = 9.5f;
    static constexpr float DefaultJumpPower = 19.5f;
    static constexpr float DefaultDoubleJumpPower = 0.65f;

    explicit RacerMotion(PlayerController& owner) : racer(owner) {}
    RacerMotion(const RacerMotion&) = delete;
    RacerMotion& operator=(const RacerMotion&) = delete;

    /// Finds the obstacle controllers a tap lets go of on the racer's object (its Awake).
    void Bind();
    /// One physics step of the drive (only while the racer plays): the suspended drive only falls;
    /// in the free states gravity pulls and the x velocity eases toward the target speed; on a
    /// zipline or ladder the velocity is the target exactly; elsewhere the obstacle moves the racer.
    void Step();
    /// Every value back to its default after a reset (the running routines are already stopped).
    void ResetValues();
    /// The racer's routines were all stopped: forget the ones this part started.
    void ForgetRoutines();
    /// True when every number of the motion is finite.
    bool NumbersFinite() const;
    /// Puts every non-finite number back to a usable value (move direction (1, 0, 0)).
    void RepairNumbers();

    // --- queries -------------------------------------------------------------------------------
    float GetJumpPower() const { return jumpPower; }
    bool IsDoubleJumped() const { return doubleJumped; }
    bool GetDoubleJump() const { return doubleJump; }
    float GetDoubleJumpPower() const { return doubleJumpPower; }
    float GetLastJumpTime() const { return lastJumpTime; }
    float GetLastJumpPlayTime() const { return lastJumpPlayTime; }
    glm::vec3 GetMoveDirection() const { return moveDirection; }
    float GetMoveSpeed() const { return moveSpeed; }
    float GetSpeedMultiplier() const { return speedMultiplier; }
    bool GetWallDirectionState() const { return wallDirectionUpdate; }
    bool GetInForceArea() const { return isInForceArea; }
    bool IsAreaForceApplied() const { return areaForceApplied; }
    /// Time the current wall slide began.
    float GetClimbTime() const { return climbTime; }
    /// See PlayerController::GetGravity.
    float GetGravity() const;
    /// See PlayerController::GetCamDirection.
    glm::vec3 GetCamDirection() const;

    // --- setters -------------------------------------------------------------------------------
    void SetMoveDirection(const glm::vec3& direction) { moveDirection = direction; }
    void SetDoubleJumpState(bool used) { doubleJumped = used; }
    void SetDoubleJump(bool allowed) { doubleJump = allowed; }
    void LevelForceArea() { isInForceArea = false; }
    void UpdateClimbTime();
    /// Sets the product of the factors on the forward speed (obstacles that divide their own
    /// factor out again; tests).
    void SetSpeedMultiplier(float value) { speedMultiplier = value; }
    /// Sets the base forward speed (tests).
    void SetMoveSpeed(float value) { moveSpeed = value; }
    /// Sets the time of the last jump as played (tests that must keep the trampoline's guard off).
    void SetLastJumpPlayTime(float value) { lastJumpPlayTime = value; }
    /// Sets the jump impulse (tests; obstacles scale it with UpdateJumpPower).
    void SetJumpPower(float value) { jumpPower = value; }
    /// Sets the free states' gravity and the wall slide's base gravity (tests).
    void SetGravity(float value) { gravity = value; }
    void SetClimbGravity(float value) { climbGravity = value; }
    /// Sets the factor of the jump in the air (tests).
    void SetDoubleJumpPower(float value) { doubleJumpPower = value; }
    /// The free states' gravity and the wall slide's base gravity.
    float Gravity() const { return gravity; }
    float ClimbGravity() const { return climbGravity; }
    /// The forward drive is suspended (DisableMoveForce), and the gravity that pulls meanwhile.
    bool IsMoveForceDisabled() const { return moveForceDisabled; }
    float GetDisabledGravity() const { return disabledGravity; }

    // --- motion (see PlayerController for each contract) ---------------------------------------
    void ResetYVelocity();
    void CheckStopped();
    void CheckFirstTouch();
    void ReverseMoveDirection() { moveDirection = -moveDirection; }
    void UpdateSpeedMultiplier(float multiplier);
    void ResetSpeed();
    void CheckSpeed();
    void UpdateJumpPower(float multiplier) { jumpPower *= multiplier; }
    void ResetJumpPower() { jumpPower = DefaultJumpPower; }
    void UpdateLastJumpTime();
    bool IsJumped() const;
    bool CanJump() const;
    void ApplyAreaForce(float multiplier, float jumpMultiplier, bool iswallDirectionUpdate,
                        bool isForceAnima);
    void ResetAreaForce();
    void DisableMoveForce(float newGravity);
    void DisableMoveForce() { DisableMoveForce(gravity); }

    // --- the jump rules ------------------------------------------------------------------------
    /// A tap. Returns true when it was taken (something happened or was meant to: a jump, letting
    /// go, a tap on a ramp that ignores taps), false when refused (not racing; in the air without
    /// an extra jump; under an area force in the air or within 1.1 s of the last jump; against a
    /// wall within 0.25 s of the last jump). PlayerController::Jump also refuses taps after the
    /// last lap.
    bool Jump();
    /// A plain jump with impulse `power` upward; in the air (extra jump not used) it uses up the
    /// extra jump with the turn-round animation and the jump effect, else "Jump Start".
    void NormalJump(float power);
    /// A trampoline launch with impulse `force` and the trick animation of `jumpType`. Ignored
    /// within 0.2 s of the last jump (a trampoline touched twice launches once). The extra jump is
    /// used up; an applied area force is removed.
    void TrampolineJump(const glm::vec3& force, TrampolineJumpType jumpType);
    /// Leaving a swing: velocity 0, impulse `force`, jump time updated, "Jump Start" from 0.
    void SwingJump(const glm::vec3& force);

  private:
    qv::Routine WaitGround();
    qv::Routine ForceAreaUpdate();
    void MissingController(const char* type) const;

    PlayerController& racer;
    // The obstacle controllers a tap lets go of, on the racer's object.
    qv::Ref<SwingControl> swingControl;
    qv::Ref<RopeControl> ropeControl;
    qv::Ref<PoleControl> poleControl;
    qv::Ref<LadderControl> ladderControl;
    qv::Ref<ZiplineControl> ziplineControl;

    // Downward force added each physics step in the free states.
    float gravity = DefaultGravity;
    // Base of the growing gravity while sliding down a wall.
    float climbGravity = DefaultClimbGravity;
    // Base forward speed, units per second.
    float moveSpeed = DefaultMoveSpeed;
    // Impulse of a jump (N·s); scaled by obstacles; raised back to at least 19.5 on landing outside
    // a force area.
    float jumpPower = DefaultJumpPower;
    // Factor on `jumpPower` for the jump in the air.
    float doubleJumpPower = DefaultDoubleJumpPower;
    // Whether a second jump in the air is allowed (opponents start without it).
    bool doubleJump = true;
    // Downward force while the forward drive is suspended.
    float disabledGravity = 0.0f;
    // Time the current wall slide began.
    float climbTime = 0.0f;
    // Time of the last jump; one second later when the jump was made under an area force. Starts
    // far in the past ("no jump yet"), so that nothing waits on a jump that never happened.
    float lastJumpTime = -100.0f;
    // Time of the last jump, always the real one (starts far in the past as well).
    float lastJumpPlayTime = -100.0f;
    // The factors of the applied force area.
    float areaSpeedMultiplier = 1.0f;
    float areaJumpMultiplier = 1.0f;
    // Inside a force area's volume.
    bool isInForceArea = false;
    // A force area's factors are currently applied.
    bool areaForceApplied = false;
    // The applied force area lets wall contact turn the racer round.
    bool wallDirectionUpdate = false;
    // Product of all factors currently on the forward speed.
    float speedMultiplier = 1.0f;
    // The forward drive is suspended (DisableMoveForce).
    bool moveForceDisabled = false;
    // The one extra jump in the air is used up.
    bool doubleJumped = false;
    // Direction of travel; normally (±1, 0, 0); obstacles set others (down a pole, along a ladder
    // or zipline).
    glm::vec3 moveDirection{1.0f, 0.0f, 0.0f};
    // The running WaitGround and ForceAreaUpdate routines (0: none).
    qv::RoutineId moveForceCoroutine = 0;
    qv::RoutineId forceAreaCoroutine = 0;
    // Time the forward drive was suspended.
    float moveDisabledTime = 0.0f;
};

}  // namespace quorvex
