/*
 * Catches a falling racer on a zipline, times the ride and throws the racer back into the air at
 * its end. StartZipline tests the catch, switches the racer to OnZipline and starts ZiplineExit,
 * which waits out the ride in physics steps. The timer and a tap both finish in EndRide, which
 * acts only in state OnZipline and then leaves that state, so a ride ends once. `multiplier`
 * carries the line's factor from attach to end, because EndRide is given no zipline to ask.
 */
#include "game/racer/ZiplineControl.h"

#include <glm/geometric.hpp>

#include "engine/physics/RigidBody.h"
#include "game/racer/IRacerVisual.h"
#include "game/racer/PlayerController.h"
#include "game/racer/RacerClock.h"
#include "game/racer/Zipline.h"
#include "game/shared/GameDefine.h"

namespace quorvex {

namespace {

using PlayerState = GameDefine::PlayerState;

// A racer's feet must be within this of the line to catch it.
constexpr float kCatchReach = 1.0f;

void SetSparks(PlayerController& racer, bool on) {
    if (IRacerVisual* visual = racer.curPlayerBase)
        visual->SetZipLineFxState(on);
}

}  // namespace

void ZiplineControl::DescribeFields(qv::FieldTableBuilder<ZiplineControl>& b) {
    b.Name("ZiplineControl").Field("Offset", &ZiplineControl::Offset);
}

void ZiplineControl::Awake() {
    control = GetComponent<PlayerController>();
}

bool ZiplineControl::StartZipline(Zipline* zipline) {
    PlayerController* racer = control.Get();
    // EndRide does not clear the last platform, so the hop off a line is not caught by the same
    // line again while the trigger handler keeps calling.
    if (!racer || !zipline || racer->GetLastPlatform() == zipline)
        return false;
    if (!zipline->IsUsable())
        return false;
    const qv::RigidBody* body = racer->GetRigidbody();
    if (!body)
        return false;

    qv::Transform& t = racer->GetTransform();
    const glm::vec3 position = t.Position();
    const glm::vec3 closest = zipline->GetClosestPoint(position);
    const glm::vec3 offset = position - closest;
    if (offset.y < 0.0f || glm::length(offset) > kCatchReach || body->Velocity().y > 0.0f)
        return false;

    const float factor = zipline->speedMultiplier;
    racer->UpdateSpeedMultiplier(factor);
    racer->UpdateState(PlayerState::OnZipline);
    const glm::vec3 direction = zipline->GetZiplineDirection();
    racer->SetMoveDirection(direction);
    racer->UpdateRotationAngle(direction.x > 0.0f ? glm::vec3(0.0f, 15.0f, 0.0f)
                                                  : glm::vec3(0.0f, -165.0f, 0.0f));
    racer->SetAnimBool("OnZipline", true);
    racer->SetAnimBool("isJumped", false);
    racer->SetLastPlatform(zipline);

    // What is left of the line over the riding speed: 12 units at move speed 8 and factor 1.5 take
    // 12 / 12 = 1 second.
    const double rideTime =
        double(glm::length(zipline->GetFinishPosition() - closest)) / double(racer->GetMoveSpeed() * factor);
    multiplier = factor;
    StopAllRoutines();
    StartRoutine(ZiplineExit(rideTime));

    t.SetPosition(closest + glm::vec3(0.0f, Offset, 0.0f));
    racer->ResetAnimaPos();
    SetSparks(*racer, true);
    return true;
}

qv::Routine ZiplineControl::ZiplineExit(double rideTime) {
    const double end = RacerClock::Now() + rideTime;
    // The slack keeps a clock value that misses the end by rounding alone from costing one more
    // physics step.
    while (RacerClock::Now() < end - 1e-9)
        co_await qv::FixedStep{};
    EndRide();
}

void ZiplineControl::JumpOnZipline() {
    PlayerController* racer = control.Get();
    if (!racer || racer->GetState() != PlayerState::OnZipline)
        return;
    StopAllRoutines();
    EndRide();
}

void ZiplineControl::EndRide() {
    PlayerController* racer = control.Get();
    if (!racer || racer->GetState() != PlayerState::OnZipline)
        return;
    SetSparks(*racer, false);
    // Takes out only this line's factor, so 1.5 becomes 1 again and other changes made during the
    // ride survive. IsUsable let only factors above 0 through, so the division holds.
    racer->Motion().SetSpeedMultiplier(racer->GetSpeedMultiplier() * (1.0f / multiplier));
    racer->AddForce({0.0f, HopImpulse, 0.0f}, qv::ForceMode::Impulse);
    const bool right = glm::dot(racer->GetMoveDirection(), glm::vec3(1.0f, 0.0f, 0.0f)) > 0.0f;
    racer->SetMoveDirection(right ? glm::vec3(1.0f, 0.0f, 0.0f) : glm::vec3(-1.0f, 0.0f, 0.0f));
    racer->SetAnimBool("OnZipline", false);
    racer->SetAnimBool("isJumped", false);
    racer->UpdateState(PlayerState::OnAir);
    racer->UpdatePlayerPosition();
    qv::Transform& t = racer->GetTransform();
    glm::vec3 p = t.Position();
    // The attach put the racer on a point of the line, which may lie at another depth.
    p.z = 0.0f;
    t.SetPosition(p);
}

void ZiplineControl::StopControl() {
    StopAllRoutines();
}

}  // namespace quorvex
