/*
 * Moves the racer and decides what a tap does. Step applies gravity and steers the velocity
 * towards moveDirection, moveSpeed and speedMultiplier, while Jump turns a tap into a jump or into
 * a release from the obstacle being ridden. Two temporary conditions change this: ApplyAreaForce
 * scales speed and jump power until ResetAreaForce divides the factors out, and DisableMoveForce
 * suspends the drive until WaitGround sees the racer out of the air. Bind has to run before a tap
 * can release an obstacle, because it looks up the controllers.
 */
#include "game/racer/RacerMotion.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Finite.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "game/racer/IRacerVisual.h"
#include "game/racer/LadderControl.h"
#include "game/racer/PlatformBase.h"
#include "game/racer/PlayerController.h"
#include "game/racer/PoleControl.h"
#include "game/racer/RacerClock.h"
#include "game/racer/RopeControl.h"
#include "game/racer/SwingControl.h"
#include "game/racer/ZiplineControl.h"

namespace quorvex {

namespace {

float Now() {
    return float(RacerClock::Now());
}

// The states in which Step applies gravity and steers x; in the others it either sets the whole
// velocity or leaves the racer to an obstacle controller.
bool IsFreeState(GameDefine::PlayerState s) {
    using S = GameDefine::PlayerState;
    return s == S::OnGround || s == S::OnAir || s == S::ClimbingUp || s == S::ClimbingDown || s == S::OnRamp;
}

}  // namespace

void RacerMotion::Bind() {
    swingControl = racer.GetComponent<SwingControl>();
    ropeControl = racer.GetComponent<RopeControl>();
    poleControl = racer.GetComponent<PoleControl>();
    ladderControl = racer.GetComponent<LadderControl>();
    ziplineControl = racer.GetComponent<ZiplineControl>();
}

void RacerMotion::Step() {
    qv::RigidBody* body = racer.GetRigidbody();
    if (!body)
        return;
    const PlayerState state = racer.GetState();
    // Tested before the state, so a suspended drive overrides the steering of every state.
    if (moveForceDisabled) {
        // Only the fall: the launch that suspended the drive keeps its horizontal momentum.
        racer.AddForce({0.0f, -disabledGravity, 0.0f}, qv::ForceMode::Force);
        return;
    }
    if (IsFreeState(state)) {
        racer.AddForce({0.0f, -GetGravity(), 0.0f}, qv::ForceMode::Force);
        const glm::vec3 target = moveDirection * moveSpeed * speedMultiplier;
        const glm::vec3 v = body->Velocity();
        // Each step closes a fixed share of the gap to the target speed. With a step of 0.02 s the
        // share is 0.066, so from 0 towards 10 the first step gives 0.66. The clamp keeps a long
        // step from overshooting.
        const float t = std::clamp(qv::Time::FixedDeltaTime() * 3.3f, 0.0f, 1.0f);
        const float x = v.x + (target.x - v.x) * t;
        // y is passed through so that gravity and jump impulses keep working; z is forced to 0 to
        // hold the racer in its plane.
        body->SetVelocity({x, v.y, 0.0f});
    } else if (state == PlayerState::OnZipline || state == PlayerState::OnLadder) {
        // Set outright on all axes, without gravity or blending, so the racer follows
        // moveDirection exactly.
        body->SetVelocity(moveDirection * moveSpeed * speedMultiplier);
    }
    // On a pole, rope or swing the obstacle controller moves the racer.
}

void RacerMotion::ResetValues() {
    gravity = DefaultGravity;
    climbGravity = DefaultClimbGravity;
    moveSpeed = DefaultMoveSpeed;
    jumpPower = DefaultJumpPower;
    speedMultiplier = 1.0f;
    doubleJumpPower = DefaultDoubleJumpPower;
    moveForceDisabled = false;
    doubleJumped = false;
    wallDirectionUpdate = false;
}

void RacerMotion::ForgetRoutines() {
    // Only the handles are dropped. The routines must already have been stopped, since afterwards
    // nothing here could stop them.
    moveForceCoroutine = 0;
    forceAreaCoroutine = 0;
}

bool RacerMotion::NumbersFinite() const {
    return std::isfinite(speedMultiplier) && std::isfinite(jumpPower) && std::isfinite(gravity) &&
           std::isfinite(disabledGravity) && qv::IsFinite(moveDirection);
}

void RacerMotion::RepairNumbers() {
    // A zero direction is replaced too, because it would leave the racer with no way to ride.
    if (!qv::IsFinite(moveDirection) || glm::length(moveDirection) < 1e-6f)
        moveDirection = {1.0f, 0.0f, 0.0f};
    if (!std::isfinite(speedMultiplier))
        speedMultiplier = 1.0f;
    if (!std::isfinite(jumpPower))
        jumpPower = DefaultJumpPower;
    if (!std::isfinite(gravity))
        gravity = DefaultGravity;
    // Comes after the repair of gravity, which serves as the fallback here.
    if (!std::isfinite(disabledGravity))
        disabledGravity = gravity;
    // A factor of 1 makes the later division in ResetAreaForce harmless.
    if (!std::isfinite(areaSpeedMultiplier) || areaSpeedMultiplier == 0.0f)
        areaSpeedMultiplier = 1.0f;
    if (!std::isfinite(areaJumpMultiplier) || areaJumpMultiplier == 0.0f)
        areaJumpMultiplier = 1.0f;
}

// --- queries and setters -----------------------------------------------------------------------

float RacerMotion::GetGravity() const {
    // The pull grows the longer the racer slides down the wall: from climbGravity at climbTime to
    // twice that after 0.5 s and three times after 1 s.
    if (racer.GetState() == PlayerState::ClimbingDown)
        return climbGravity + (Now() - climbTime) * climbGravity * 2.0f;
    return gravity;
}

glm::vec3 RacerMotion::GetCamDirection() const {
    const PlayerState state = racer.GetState();
    // On a wall the camera direction is opposite to moveDirection, which is also the way a wall
    // jump leaves.
    if (state == PlayerState::ClimbingUp || state == PlayerState::ClimbingDown)
        return -moveDirection;
    if (state == PlayerState::OnPole)
        return moveDirection * 1.5f;
    return moveDirection;
}

void RacerMotion::UpdateClimbTime() {
    climbTime = Now();
}

// --- motion ------------------------------------------------------------------------------------

void RacerMotion::ResetYVelocity() {
    // x is set as well, to the plain riding speed without speedMultiplier; Step then blends it
    // back towards the multiplied speed.
    if (qv::RigidBody* body = racer.GetRigidbody())
        body->SetVelocity({moveSpeed * moveDirection.x, 0.0f, body->Velocity().z});
}

void RacerMotion::CheckStopped() {
    const float length = glm::length(moveDirection);
    // Written as a negated comparison so that a NaN length is rejected too, before the division
    // below.
    if (!(length > 1e-6f))
        return;
    const qv::Transform& t = racer.GetTransform();
    const glm::vec3 origin = t.Position() + glm::vec3(0.0f, GameDefine::CollHeight * 0.5f, 0.0f);
    // Reaches from the racer's centre to just past its front: with an x scale of 1 the ray is 0.6
    // long.
    const float distance = t.LocalScale().x * 0.5f + 0.1f;
    const bool hit =
        qv::Physics::Raycast(origin, moveDirection / length, distance, qv::LayerMask(racer.groundLayerMask),
                             nullptr, qv::QueryTriggers::Ignore, &racer.GetGameObject());
    // A grounded racer right against an obstacle loses its speed, so a following jump goes
    // straight up.
    if (hit && racer.GetState() == PlayerState::OnGround)
        racer.ResetVelocity();
}

void RacerMotion::CheckFirstTouch() {
    // The first 0.2 s after a jump are left out, so that touching something at take-off does not
    // cut the jump short. After that, a vertical speed of 10 becomes 4.
    if (racer.GetState() != PlayerState::OnAir || !(Now() - lastJumpTime > 0.2f))
        return;
    if (qv::RigidBody* body = racer.GetRigidbody()) {
        glm::vec3 v = body->Velocity();
        v.y *= 0.4f;
        body->SetVelocity(v);
    }
}

void RacerMotion::UpdateSpeedMultiplier(float multiplier) {
    if (areaForceApplied)
        ResetAreaForce();
    speedMultiplier *= multiplier;
}

void RacerMotion::ResetSpeed() {
    // The area's factor must go first. If speedMultiplier were just set to 1, leaving an area with
    // factor 2 would later divide it down to 0.5.
    if (areaForceApplied)
        ResetAreaForce();
    speedMultiplier = 1.0f;
}

void RacerMotion::CheckSpeed() {
    // Sets lower limits only: slowdowns are undone, while boosts above the defaults stay.
    speedMultiplier = std::max(speedMultiplier, 1.0f);
    jumpPower = std::max(jumpPower, DefaultJumpPower);
}

void RacerMotion::UpdateLastJumpTime() {
    const float now = Now();
    // Inside an area force the stamp lies 1 s ahead, so checks that wait 0.1 s after a jump pass
    // only after 1.1 s. lastJumpPlayTime keeps the true time for checks that must not be delayed.
    lastJumpTime = areaForceApplied ? now + 1.0f : now;
    lastJumpPlayTime = now;
}

bool RacerMotion::IsJumped() const {
    return Now() - lastJumpTime > 0.1f;
}

bool RacerMotion::CanJump() const {
    const PlayerState state = racer.GetState();
    if (state == PlayerState::OnZipline)
        return false;
    if (state == PlayerState::OnAir && (!doubleJump || doubleJumped))
        return false;
    return true;
}

void RacerMotion::ApplyAreaForce(float multiplier, float jumpMultiplier, bool iswallDirectionUpdate,
                                 bool isForceAnima) {
    // Areas do not stack: while one is applied, another is ignored until ResetAreaForce has run.
    if (areaForceApplied)
        return;
    if (IRacerVisual* v = racer.Visual())
        v->SetHanFxState(true);
    if (isForceAnima) {
        racer.SetAnimInt("RunType", 1);
        if (forceAreaCoroutine)
            racer.StopRoutine(forceAreaCoroutine);
        forceAreaCoroutine = racer.StartRoutine(ForceAreaUpdate());
    }
    // Marks the double jump as used.
    doubleJumped = true;
    areaSpeedMultiplier = multiplier;
    areaJumpMultiplier = jumpMultiplier;
    isInForceArea = true;
    areaForceApplied = true;
    wallDirectionUpdate = iswallDirectionUpdate;
    speedMultiplier *= multiplier;
    jumpPower *= jumpMultiplier;
}

qv::Routine RacerMotion::ForceAreaUpdate() {
    // The first gesture comes after 1 s, the next ones 3 s apart. The loop has no end of its own;
    // ResetAreaForce stops it.
    co_await qv::Seconds{1.0f};
    for (;;) {
        racer.SetAnimTrigger("CaHan");
        racer.SetAnimInt("Hand", moveDirection.x > 0.0f ? 1 : -1);
        co_await qv::Seconds{3.0f};
    }
}

// Divides the factors out again: a speedMultiplier of 1.5 doubled to 3 on entry returns to 1.5.
// Without an applied area it does nothing, so callers may use it freely.
void RacerMotion::ResetAreaForce() {
    if (!areaForceApplied)
        return;
    areaForceApplied = false;
    // A zero factor cannot be divided out; such an area would have stopped the racer for good.
    if (areaSpeedMultiplier != 0.0f)
        speedMultiplier /= areaSpeedMultiplier;
    if (areaJumpMultiplier != 0.0f)
        jumpPower /= areaJumpMultiplier;
    if (forceAreaCoroutine) {
        racer.StopRoutine(forceAreaCoroutine);
        forceAreaCoroutine = 0;
    }
    wallDirectionUpdate = false;
    isInForceArea = false;
    if (IRacerVisual* v = racer.Visual())
        v->SetHanFxState(false);
    racer.SetAnimInt("RunType", 0);
    racer.SetAnimInt("Hand", 0);
}

void RacerMotion::DisableMoveForce(float newGravity) {
    disabledGravity = newGravity;
    moveForceDisabled = true;
    moveDisabledTime = Now();
    // A second launch during a suspension replaces the running wait, so only one routine decides
    // when the drive returns.
    if (moveForceCoroutine)
        racer.StopRoutine(moveForceCoroutine);
    moveForceCoroutine = racer.StartRoutine(WaitGround());
}

qv::Routine RacerMotion::WaitGround() {
    // Checked once per physics step (not per frame), so that the suspension lasts the same number
    // of steps at every frame rate.
    for (;;) {
        co_await qv::FixedStep{};
        // The 0.1 s delay covers the moment after launch when the state may not have changed to
        // OnAir yet; without it the suspension could end at once.
        if (racer.GetState() != PlayerState::OnAir && Now() - moveDisabledTime > 0.1f)
            break;
    }
    moveForceDisabled = false;
    // Cleared so that a later DisableMoveForce does not try to stop a routine that has finished.
    moveForceCoroutine = 0;
}

// --- the jump rules ----------------------------------------------------------------------------

void RacerMotion::MissingController(const char* type) const {
    qv::Log::Warning("Racer '" + racer.GetGameObject().Path() +
                     "': a tap should let go of an obstacle but the racer has no " + type);
}

// Returns true when the tap was used up, which includes cases without a jump, and false when it
// was refused. The refusals come before any change to velocity or direction.
bool RacerMotion::Jump() {
    if (!racer.isGamePlaying)
        return false;
    const PlayerState state = racer.GetState();

    if (state == PlayerState::OnLadder) {
        if (LadderControl* ladder = ladderControl.Get())
            ladder->ExitLadder();
        else
            MissingController("LadderControl");
        return true;
    }
    if (state == PlayerState::OnRamp) {
        // On a ramp that disables x velocity the tap is swallowed: it counts as handled but
        // nothing moves.
        if (PlatformBase* ramp = racer.GetLastPlatform(); ramp && ramp->disabledXVelocity)
            return true;
    }

    const float now = Now();
    // In an area force there is no jumping in the air, and because lastJumpTime is set ahead
    // there, jumps are more than 1.1 s apart.
    if (areaForceApplied && (state == PlayerState::OnAir || !(now - lastJumpTime > 0.1f)))
        return false;
    if (state == PlayerState::OnAir && !doubleJump)
        return false;
    if (state == PlayerState::OnAir && doubleJumped)
        return false;

    if (state == PlayerState::ClimbingUp || state == PlayerState::ClimbingDown) {
        // Measured from lastJumpPlayTime, the unshifted stamp: a tap 0.2 s after the last jump is
        // refused, one after 0.3 s is taken.
        if (now - lastJumpPlayTime < 0.25f)
            return false;
        // The wall jump leaves the wall the way the racer came.
        ReverseMoveDirection();
    }

    float power = jumpPower;
    if (state == PlayerState::OnAir && !doubleJumped)
        power = jumpPower * doubleJumpPower;

    // Clearing y first gives the impulse the same effect whether the racer was rising or falling.
    // CheckStopped must follow, because this call sets x anew and would undo its stop.
    ResetYVelocity();
    CheckStopped();

    switch (state) {
        case PlayerState::OnSwing:
            if (SwingControl* swing = swingControl.Get()) {
                swing->ExitSwing();
                SwingJump(swing->GetExitForce());
            } else {
                MissingController("SwingControl");
            }
            break;
        case PlayerState::OnRope:
            if (RopeControl* rope = ropeControl.Get())
                rope->ExitRope();
            else
                MissingController("RopeControl");
            break;
        case PlayerState::OnPole:
            if (PoleControl* pole = poleControl.Get())
                pole->JumpOnPole();
            else
                MissingController("PoleControl");
            break;
        case PlayerState::OnZipline:
            if (ZiplineControl* zipline = ziplineControl.Get())
                zipline->JumpOnZipline();
            else
                MissingController("ZiplineControl");
            break;
        default:
            NormalJump(power);
            break;
    }
    return true;
}

void RacerMotion::NormalJump(float power) {
    // Applied before the state and flags change; the power already includes the double jump factor
    // where it applies.
    racer.AddForce({0.0f, power, 0.0f}, qv::ForceMode::Impulse);
    UpdateLastJumpTime();
    // Jumps from a ramp or a wall also take this branch, not just those in mid-air, and so use up
    // the double jump.
    if (racer.GetState() != PlayerState::OnGround && !doubleJumped) {
        doubleJumped = true;
        racer.ShowJumpFx();
        racer.PlayAnim(GameDefine::JumpTurnRoundName, 0, 0.5f);
        racer.SetAnimBool("OnWall", false);
    } else {
        racer.PlayAnim(GameDefine::JumpName, 0, 0.0f);
    }
    racer.SetAnimBool("isJumped", true);
    racer.SetAnimBool("OnGround", false);
}

void RacerMotion::TrampolineJump(const glm::vec3& force, TrampolineJumpType jumpType) {
    // Keeps repeated contacts with the trampoline within 0.2 s from adding up to several launches.
    if (Now() - lastJumpPlayTime < 0.2f)
        return;
    switch (jumpType) {
        case TrampolineJumpType::Normal:
            racer.PlayAnim(GameDefine::JumpName, 0, 0.0f);
            racer.HeadInfoReset();
            break;
        case TrampolineJumpType::TrunRound:
            racer.PlayAnim(GameDefine::JumpTurnRoundName, 0, 0.0f);
            racer.HeadInfoReset();
            break;
        case TrampolineJumpType::BcakFlip:
            racer.PlayAnim(GameDefine::JumpBackFlipName, 0, 0.0f);
            // The back flip hides the head display; the other named jump types bring it back if it
            // was hidden.
            racer.HeadInfoStop();
            break;
        case TrampolineJumpType::Fly:
            racer.PlayAnim(GameDefine::JumpFlyName, 0, 0.0f);
            racer.HeadInfoReset();
            break;
        case TrampolineJumpType::OneHand:
            racer.PlayAnim(GameDefine::JumpOneHandName, 0, 0.0f);
            racer.HeadInfoReset();
            break;
        default:
            break;  // Random is resolved by the trampoline before it gets here
    }
    racer.SetAnimBool("OnWall", false);
    racer.SetAnimBool("isJumped", true);
    racer.SetAnimBool("OnGround", false);
    // Removes the falling speed, so the launch height does not depend on how far the racer
    // dropped.
    ResetYVelocity();
    // Has to come before UpdateLastJumpTime, which would otherwise set lastJumpTime 1 s ahead.
    if (areaForceApplied)
        ResetAreaForce();
    racer.AddForce(force, qv::ForceMode::Impulse);
    UpdateLastJumpTime();
    // A trampoline launch counts as the double jump, so a tap during the flight is refused.
    doubleJumped = true;
}

void RacerMotion::SwingJump(const glm::vec3& force) {
    // Clears the whole velocity, unlike ResetYVelocity, so the swing's exit force alone sets the
    // launch.
    racer.ResetVelocity();
    racer.AddForce(force, qv::ForceMode::Impulse);
    UpdateLastJumpTime();
    racer.PlayAnim(GameDefine::JumpName, 0, 0.0f);
}

}  // namespace quorvex
