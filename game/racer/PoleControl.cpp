/*
 * Holds the racer on a pole. StartPole copies the pole's values and starts a routine that runs
 * SlideStep once per physics step until the ground probe succeeds. Landing ends that routine from
 * within, while JumpOnPole and StopControl end it from outside. The slide and both exits work from
 * the copied values, so the pole itself is not read again after attaching.
 */
#include "game/racer/PoleControl.h"

#include "game/racer/PlayerController.h"
#include "game/racer/PolePlatform.h"
#include "game/racer/StateManager.h"
#include "game/shared/GameDefine.h"

namespace quorvex {

namespace {

using PlayerState = GameDefine::PlayerState;

void FlattenZ(qv::Transform& t) {
    glm::vec3 p = t.Position();
    p.z = 0.0f;
    t.SetPosition(p);
}

}  // namespace

void PoleControl::Awake() {
    control = GetComponent<PlayerController>();
    stateManager = GetComponent<StateManager>();
}

bool PoleControl::StartPole(PolePlatform* pole) {
    PlayerController* racer = control.Get();
    if (!racer || !pole)
        return false;
    if (!racer->GetInteractionState() || racer->GetLastPlatform() == pole)
        return false;

    exitDirection = pole->GetExitDirection();
    exitForce = pole->exitForce;
    downSpeed = pole->downGravity;
    moveForceState = pole->disabledXVelocity;

    racer->SetAnimInt("PoleType", int(pole->poleType));
    racer->SetAnimBool("OnPole", true);
    racer->UpdateState(PlayerState::OnPole);
    racer->ResetVelocity();
    racer->SetMoveDirection({0.0f, -1.0f, 0.0f});
    racer->SetLastPlatform(pole);
    racer->ResetAreaForce();

    qv::Transform& t = racer->GetTransform();
    glm::vec3 p = t.Position();
    p.x = pole->GetTransform().Position().x;
    t.SetPosition(p);

    // A slide still running from an earlier pole would add its own force to the new one's.
    StopAllRoutines();
    StartRoutine(MoveOnPole());
    return true;
}

bool PoleControl::SlideStep() {
    PlayerController* racer = control.Get();
    if (!racer)
        return true;
    // The probe comes before the force, so a racer that attaches at ground level leaves without a
    // push.
    if (StateManager* sm = stateManager.Get(); sm && sm->CheckGround()) {
        racer->SetAnimBool("OnPole", false);
        racer->ResetVelocity();
        racer->SetMoveDirection(exitDirection);
        racer->UpdateState(PlayerState::OnGround);
        FlattenZ(racer->GetTransform());
        return true;
    }
    racer->AddForce({0.0f, -downSpeed, 0.0f}, qv::ForceMode::Force);
    return false;
}

qv::Routine PoleControl::MoveOnPole() {
    while (!SlideStep())
        co_await qv::FixedStep{};
}

void PoleControl::JumpOnPole() {
    PlayerController* racer = control.Get();
    if (!racer || racer->GetState() != PlayerState::OnPole)
        return;
    StopAllRoutines();
    racer->SetAnimBool("isJumped", true);
    racer->SetAnimBool("OnPole", false);
    // Cleared before the impulse below, so the slide's downward speed does not eat into exitForce.
    racer->ResetVelocity();
    racer->SetMoveDirection(exitDirection);
    racer->UpdateState(PlayerState::OnAir);
    FlattenZ(racer->GetTransform());
    racer->AddForce(exitForce, qv::ForceMode::Impulse);
    // In the air the normal drive would pull x velocity towards riding speed; suspending it keeps
    // the sideways part of exitForce.
    if (moveForceState)
        racer->DisableMoveForce();
    racer->PlayAnim(GameDefine::JumpName, 0, 0.5f);
}

void PoleControl::StopControl() {
    StopAllRoutines();
}

}  // namespace quorvex
