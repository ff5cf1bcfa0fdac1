#include "game/racer/JumpManager.h"

#include "engine/core/Log.h"
#include "engine/physics/RigidBody.h"
#include "game/racer/LadderControl.h"
#include "game/racer/PlatformBase.h"
#include "game/racer/PlayerController.h"
#include "game/racer/PoleControl.h"
#include "game/racer/RacerClock.h"
#include "game/racer/RampControl.h"
#include "game/racer/RopeControl.h"
#include "game/racer/SwingControl.h"
#include "game/racer/ZiplineControl.h"
#include "game/shared/GameDefine.h"

namespace quorvex {

namespace {

using PlayerState = GameDefine::PlayerState;

float Now() {
    return float(RacerClock::Now());
}

void MissingController(const PlayerController& racer, const char* type) {
    qv::Log::Warning("Racer '" + racer.GetGameObject().Path() +
                     "': a tap should let go of an obstacle but the racer has no " + type);
}

}  // namespace

void JumpManager::Awake() {
    control = GetComponent<PlayerController>();
    swingControl = GetComponent<SwingControl>();
    ropeControl = GetComponent<RopeControl>();
    poleControl = GetComponent<PoleControl>();
    ladderControl = GetComponent<LadderControl>();
    ziplineControl = GetComponent<ZiplineControl>();
    rampcontrol = GetComponent<RampControl>();
}

bool JumpManager::Jump() {
    PlayerController* racer = control.Get();
    if (!racer || !racer->isGamePlaying)
        return false;
    const PlayerState state = racer->GetState();

    if (state == PlayerState::OnLadder) {
        if (LadderControl* ladder = ladderControl.Get())
            ladder->ExitLadder();
        else
            MissingController(*racer, "LadderControl");
        return true;
    }
    if (state == PlayerState::OnRamp) {
        if (PlatformBase* ramp = racer->GetLastPlatform(); ramp && ramp->disabledXVelocity)
            return true;
    }

    const float now = Now();
    if (racer->IsAreaForceApplyed() &&
        (state == PlayerState::OnAir || !(now - racer->GetLastJumpTime() > 0.1f)))
        return false;
    if (state == PlayerState::OnAir && !racer->GetDoubleJump())
        return false;
    if (state == PlayerState::OnAir && racer->IsDoubleJumped())
        return false;

    if (state == PlayerState::ClimbingUp || state == PlayerState::ClimbingDown) {
        if (now - racer->GetLastJumpPlayTime() < 0.25f)
            return false;
        // The wall jump leaves the wall the way the racer came.
        racer->ReverseMoveDirection();
    }

    float power = racer->GetJumpPower();
    if (state == PlayerState::OnAir && !racer->IsDoubleJumped())
        power = racer->GetJumpPower() * racer->GetDoubleJumpPower();

    racer->ResetYVelocity();
    racer->CheckStopped();

    switch (state) {
        case PlayerState::OnSwing:
            if (SwingControl* swing = swingControl.Get()) {
                swing->ExitSwing();
                SwingJump(swing->GetExitForce());
            } else {
                MissingController(*racer, "SwingControl");
            }
            break;
        case PlayerState::OnRope:
            if (RopeControl* rope = ropeControl.Get())
                rope->ExitRope();
            else
                MissingController(*racer, "RopeControl");
            break;
        case PlayerState::OnPole:
            if (PoleControl* pole = poleControl.Get())
                pole->JumpOnPole();
            else
                MissingController(*racer, "PoleControl");
            break;
        case PlayerState::OnZipline:
            if (ZiplineControl* zipline = ziplineControl.Get())
                zipline->JumpOnZipline();
            else
                MissingController(*racer, "ZiplineControl");
            break;
        default:
            NomalJump(power);
            break;
    }
    return true;
}

void JumpManager::NomalJump(float power) {
    PlayerController* racer = control.Get();
    if (!racer)
        return;
    racer->AddForce({0.0f, power, 0.0f}, qv::ForceMode::Impulse);
    racer->UpdateLastJumpTime();
    if (racer->GetState() != PlayerState::OnGround && !racer->IsDoubleJumped()) {
        racer->SetDoubleJumpState(true);
        racer->ShowJumpFx();
        racer->PlayAnim(GameDefine::JumpTurnRoundName, 0, 0.5f);
        racer->SetAnimBool("OnWall", false);
    } else {
        racer->PlayAnim(GameDefine::JumpName, 0, 0.0f);
    }
    racer->SetAnimBool("isJumped", true);
    racer->SetAnimBool("OnGround", false);
}

void JumpManager::TrampolineJump(const glm::vec3& force, TrampolineJumpType jumpType) {
    PlayerController* racer = control.Get();
    if (!racer)
        return;
    if (Now() - racer->GetLastJumpPlayTime() < 0.2f)
        return;
    switch (jumpType) {
        case TrampolineJumpType::Normal:
            racer->PlayAnim(GameDefine::JumpName, 0, 0.0f);
            racer->HeadInfoReset();
            break;
        case TrampolineJumpType::TrunRound:
            racer->PlayAnim(GameDefine::JumpTurnRoundName, 0, 0.0f);
            racer->HeadInfoReset();
            break;
        case TrampolineJumpType::BcakFlip:
            racer->PlayAnim(GameDefine::JumpBackFlipName, 0, 0.0f);
            racer->HeadInfoStop();
            break;
        case TrampolineJumpType::Fly:
            racer->PlayAnim(GameDefine::JumpFlyName, 0, 0.0f);
            racer->HeadInfoReset();
            break;
        case TrampolineJumpType::OneHand:
            racer->PlayAnim(GameDefine::JumpOneHandName, 0, 0.0f);
            racer->HeadInfoReset();
            break;
        default:
            break;  // Random is resolved by the trampoline before it gets here
    }
    racer->SetAnimBool("OnWall", false);
    racer->SetAnimBool("isJumped", true);
    racer->SetAnimBool("OnGround", false);
    racer->ResetYVelocity();
    if (racer->IsAreaForceApplyed())
        racer->ResetAreaForce();
    racer->AddForce(force, qv::ForceMode::Impulse);
    racer->UpdateLastJumpTime();
    racer->SetDoubleJumpState(true);
}

void JumpManager::SwingJump(const glm::vec3& force) {
    PlayerController* racer = control.Get();
    if (!racer)
        return;
    racer->ResetVelocity();
    racer->AddForce(force, qv::ForceMode::Impulse);
    racer->UpdateLastJumpTime();
    racer->PlayAnim(GameDefine::JumpName, 0, 0.0f);
}

}  // namespace quorvex
