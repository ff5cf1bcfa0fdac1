/*
 * Hangs the racer on a ladder and releases it again, with the ladder's speed factor as the state
 * that links the two. StartLadder makes all its refusals before it changes anything, then stores
 * the factor and multiplies it in. ExitLadder divides the stored value out, so other factors on
 * the racer's speed survive the ride.
 */
#include "game/racer/LadderControl.h"

#include <glm/geometric.hpp>

#include "game/racer/LadderPlatform.h"
#include "game/racer/PlayerController.h"
#include "game/shared/GameDefine.h"

namespace quorvex {

namespace {

using PlayerState = GameDefine::PlayerState;

// A racer closer to the line than this would be pulled up into the bar.
constexpr float kMinCatchDistance = 1.5f;

}  // namespace

void LadderControl::DescribeFields(qv::FieldTableBuilder<LadderControl>& b) {
    b.Name("LadderControl").Field("offSet", &LadderControl::offSet);
}

void LadderControl::Awake() {
    control = GetComponent<PlayerController>();
}

bool LadderControl::StartLadder(LadderPlatform* ladder) {
    PlayerController* racer = control.Get();
    if (!racer || !ladder)
        return false;
    if (!racer->GetInteractionState() || racer->GetLastPlatform() == ladder)
        return false;
    if (!ladder->IsUsable())
        return false;

    qv::Transform& t = racer->GetTransform();
    const glm::vec3 position = t.Position();
    const glm::vec3 closest = ladder->GetClosestPoint(position);
    const glm::vec3 offset = position - closest;
    // The minimum distance also keeps the normalize below away from a zero-length vector.
    if (offset.y > 0.0f || glm::length(offset) < kMinCatchDistance)
        return false;

    // Kept for ExitLadder: a racer at 1.2 on a ladder of factor 1.5 rides at 1.8 and leaves at 1.8
    // / 1.5 = 1.2.
    multiplier = ladder->ladderMultiplier;
    racer->ResetVelocity();
    racer->Motion().SetSpeedMultiplier(racer->GetSpeedMultiplier() * multiplier);
    racer->UpdateState(PlayerState::OnLadder);
    racer->SetMoveDirection(ladder->GetLadderDirection());
    racer->UpdateRotation();
    racer->SetAnimBool("OnLadder", true);
    racer->SetLastPlatform(ladder);
    racer->ResetAreaForce();

    glm::vec3 hang = closest + glm::normalize(offset) * offSet;
    hang.z = 0.0f;
    t.SetPosition(hang);
    return true;
}

void LadderControl::ExitLadder() {
    PlayerController* racer = control.Get();
    // Since the state changes at once below, a second call finds another state and cannot divide
    // the factor out twice.
    if (!racer || racer->GetState() != PlayerState::OnLadder)
        return;
    racer->UpdateState(PlayerState::OnAir);
    racer->SetAnimBool("OnLadder", false);
    racer->Motion().SetSpeedMultiplier(racer->GetSpeedMultiplier() * (1.0f / multiplier));
    racer->SetAnimBool("isJumped", true);
    racer->PlayAnim(GameDefine::JumpName, 0, 0.5f);
}

}  // namespace quorvex
