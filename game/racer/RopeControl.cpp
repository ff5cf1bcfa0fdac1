/*
 * Carries the racer up a swinging rope. StartRope copies the caught segment's values, places the
 * racer and starts UpdateRopePosition, which moves the transform each frame and picks the held
 * segment anew. ExitRope ends the climb and launches the racer with the values copied at the
 * catch, whichever segment it holds by then.
 */
#include "game/racer/RopeControl.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "game/racer/PlayerController.h"
#include "game/racer/Rope.h"
#include "game/shared/GameDefine.h"

namespace quorvex {

namespace {

using PlayerState = GameDefine::PlayerState;

// How far past the segment the racer is put when it catches the rope.
constexpr float kCatchShift = 0.3f;
// The climb starts at this share of the full climbing speed.
constexpr float kStartShare = 0.2f;
constexpr float kFollowRate = 20.0f;  // per second, toward the rope's x
constexpr float kSpeedUpRate = 2.0f;  // per second, toward the full climbing speed

float Lerp(float a, float b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

}  // namespace

void RopeControl::DescribeFields(qv::FieldTableBuilder<RopeControl>& b) {
    b.Name("RopeControl").Field("ropeOffset", &RopeControl::ropeOffset);
}

void RopeControl::Awake() {
    control = GetComponent<PlayerController>();
}

bool RopeControl::StartRope(Rope* rope) {
    PlayerController* racer = control.Get();
    if (!racer || !rope)
        return false;
    // The shared parent is compared, not the segment, so a racer that has just let go cannot catch
    // another segment of the same rope while that rope is still its last platform.
    if (!racer->GetInteractionState() || racer->GetLastPlatform() == rope->parentRope.Get())
        return false;

    // Must be set before the routine starts, because the climb loop runs only while a segment is
    // held.
    activeRope = rope;
    rope->AddForce(racer->GetMoveDirection() * 2.0f);

    speedMultiplier = rope->ropeMultiplier;
    exitDirection = rope->GetExitDirection();
    exitForce = rope->exitForce;
    moveForceState = rope->disabledXVelocity;

    racer->ResetVelocity();
    racer->UpdateState(PlayerState::OnRope);
    racer->ResetAreaForce();
    racer->SetDoubleJumpState(true);

    qv::Transform& t = racer->GetTransform();
    glm::vec3 p = t.Position();
    // Works out to the segment's x plus 0.3: from x = 4 with the segment at 10, 4 + 6 + 0.3 =
    // 10.3.
    p.x += rope->GetTransform().Position().x - p.x + kCatchShift;
    p.z = 0.0f;
    t.SetPosition(p);

    racer->SetAnimBool("OnRope", true);
    racer->SetAnimBool("OnWall", false);
    racer->SetAnimBool("OnGround", false);
    racer->SetLastPlatform(rope->parentRope.Get());
    racer->ResetAnimOffset();
    racer->SetAnimaSpeed("Rope", speedMultiplier);

    // Two climbs running at once would each raise the racer every frame, so an earlier one is
    // stopped first.
    StopAllRoutines();
    StartRoutine(UpdateRopePosition());
    return true;
}

qv::Routine RopeControl::UpdateRopePosition() {
    PlayerController* racer = control.Get();
    if (!racer)
        co_return;
    // With a factor of 0.5 the share starts at 0.1 and eases toward 0.5; at move speed 9.5 that is
    // 0.95 rising toward 4.75 units per second.
    float share = speedMultiplier * kStartShare;
    float climbSpeed = racer->GetMoveSpeed() * share;
    // Taken once, before the loop, so the racer stays on the same side for the whole climb: moving
    // toward +x gives -1, which puts a positive x offset on the rope's -x side.
    const float side = racer->GetMoveDirection().x > 0.0f ? -1.0f : 1.0f;
    while (Rope* segment = activeRope.Get()) {
        const float dt = qv::Time::DeltaTime();
        const glm::vec3 ropeAt = segment->GetTransform().Position();
        const glm::vec3 target = glm::vec3(ropeAt.x, 0.0f, ropeAt.z) + ropeOffset * side;
        qv::Transform& t = racer->GetTransform();
        const glm::vec3 p = t.Position();
        // Lerp clamps its factor, so a frame of 0.05 s or longer lands on the target x instead of
        // overshooting it.
        t.SetPosition({Lerp(p.x, target.x, dt * kFollowRate), p.y + climbSpeed * dt, target.z});

        share = Lerp(share, speedMultiplier, dt * kSpeedUpRate);
        climbSpeed = racer->GetMoveSpeed() * share;
        // Chosen after the move, so the next frame follows the segment nearest to the new height;
        // null ends the loop.
        activeRope = segment->GetClosestRope(racer);
        co_await qv::EndOfFrame{};
    }
}

void RopeControl::ExitRope() {
    PlayerController* racer = control.Get();
    if (!racer || racer->GetState() != PlayerState::OnRope)
        return;
    StopAllRoutines();
    activeRope.Reset();
    racer->SetAnimBool("OnRope", false);
    racer->SetAnimBool("isJumped", true);
    racer->PlayAnim(GameDefine::JumpName, 0, 0.5f);
    // Cleared before the impulse below, so the launch does not depend on any speed left from the
    // climb.
    racer->ResetVelocity();
    racer->SetMoveDirection(exitDirection);
    racer->UpdateState(PlayerState::OnAir);
    racer->UpdatePlayerPosition();
    racer->AddForce(exitForce, qv::ForceMode::Impulse);
    if (moveForceState)
        racer->DisableMoveForce();
    racer->ResetAnimaSpeed();
}

void RopeControl::StopControl() {
    StopAllRoutines();
    activeRope.Reset();
}

}  // namespace quorvex
