/*
 * Switches the racer's ramp look on and off. Both calls are gated on the state OnRamp: StartRamp
 * leaves that state alone, so it may run again on the same ramp, while ExitRamp moves on to OnAir,
 * so a repeated exit does nothing.
 */
#include "game/racer/RampControl.h"

#include "game/racer/IRacerVisual.h"
#include "game/racer/PlayerController.h"
#include "game/racer/Ramp.h"

namespace quorvex {

void RampControl::DescribeFields(qv::FieldTableBuilder<RampControl>& b) {
    b.Name("RampControl");
}

void RampControl::Awake() {
    control = GetComponent<PlayerController>();
}

void RampControl::StartRamp() {
    PlayerController* racer = control.Get();
    if (!racer || racer->GetState() != GameDefine::PlayerState::OnRamp)
        return;
    racer->SetAnimBool("OnRamp", true);
    racer->SetAnimBool("OnGround", false);
    racer->SetAnimBool("OnAir", false);
    racer->SetAnimBool("OnWall", false);
    racer->SetAnimBool("isJumped", false);
    // The animator flags above are set even when the racer has no visual; only the smoke needs
    // one.
    if (IRacerVisual* visual = racer->curPlayerBase)
        visual->SetRampSmokeState(true);
}

void RampControl::ExitRamp() {
    PlayerController* racer = control.Get();
    if (!racer || racer->GetState() != GameDefine::PlayerState::OnRamp)
        return;
    StopAllRoutines();
    racer->SetAnimBool("OnRamp", false);
    racer->UpdateState(GameDefine::PlayerState::OnAir);
    if (IRacerVisual* visual = racer->curPlayerBase)
        visual->SetRampSmokeState(false);
}

void RampControl::StopControl() {
    StopAllRoutines();
}

}  // namespace quorvex
