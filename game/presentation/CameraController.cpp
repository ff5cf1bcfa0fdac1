/*
 * Places the camera in one of two ways: LateUpdate eases it toward a point worked out from the
 * racer, or a routine moves it for the fly-in and the win glide. followPlayer picks between them,
 * so starting a routine clears it and FlyIn sets it again when it ends. SetPlayer has to come
 * before SetCamera or AnimateCamera for the jump or the flight to reach the racer, because
 * FollowPosition otherwise returns the camera's own place.
 */
#include "game/presentation/CameraController.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "game/racer/PlayerController.h"

namespace quorvex {

namespace {
constexpr float kFlyInBack = 15.0f;
constexpr float kFlyInWait = 0.8f;
constexpr float kFlyInMove = 1.0f;
constexpr float kFlyInSettle = 0.5f;
const glm::vec3 kWinOffset{0.0f, 3.0f, -12.0f};

// Starts fast and slows toward the end: t = 0.5 already gives 1 - 0.125 = 0.875 of the way.
float EaseOutCubic(float t) {
    const float u = 1.0f - t;
    return 1.0f - u * u * u;
}
}  // namespace

void CameraController::DescribeFields(qv::FieldTableBuilder<CameraController>& b) {
    b.Name("CameraController").Field("Cam", &CameraController::Cam);
}

void CameraController::Awake() {
    ComponentSingleton::Awake();
    if (!Cam)
        Cam = GetComponent<qv::Camera>();
    camDefultEuler = GetTransform().EulerAngles();
}

void CameraController::LateUpdate() {
    if (followPlayer)
        Follow();
}

void CameraController::SetPlayer(PlayerController* target) {
    player = target;
}

void CameraController::SetCamera() {
    if (Cam)
        Cam->SetEnabled(true);
    followPlayer = true;
    StopAllRoutines();
    // StopAllRoutines has ended the win glide too, so its id must not be kept for a later
    // StopRoutine.
    finishFx = 0;
    GetTransform().SetEulerAngles(camDefultEuler);
    if (player)
        GetTransform().SetPosition(FollowPosition());
}

void CameraController::AnimateCamera() {
    followPlayer = false;
    velocity = glm::vec3(0.0f);
    // Taken before the pull-back: without a racer this is the camera's own position, and the
    // flight then returns to where it began.
    const glm::vec3 to = FollowPosition();
    qv::Transform& t = GetTransform();
    // Forward is read under the present angles, before the next line restores the recorded ones.
    t.SetPosition(t.Position() - t.Forward() * kFlyInBack);
    t.SetEulerAngles(camDefultEuler);
    StartRoutine(FlyIn(t.Position(), to));
}

qv::Routine CameraController::FlyIn(glm::vec3 from, glm::vec3 to) {
    co_await qv::Seconds{kFlyInWait};
    float elapsed = 0.0f;
    while (elapsed < kFlyInMove) {
        // The cap makes the last step use exactly t = 1, so the flight ends on `to` whatever the
        // frame length.
        elapsed = std::min(kFlyInMove, elapsed + qv::Time::DeltaTime());
        GetTransform().SetPosition(from + (to - from) * EaseOutCubic(elapsed / kFlyInMove));
        if (elapsed < kFlyInMove)
            co_await qv::NextFrame{};
    }
    co_await qv::Seconds{kFlyInSettle};
    followPlayer = true;
}

void CameraController::WinCam(PlayerController* target, float dis) {
    if (!target)
        return;
    offset = kWinOffset;
    // The goal is computed once, so the glide does not track a racer who keeps moving.
    const glm::vec3 goal = target->GetCamTarget() + offset + target->GetCamDirection() * dis;
    if (finishFx)
        StopRoutine(finishFx);
    finishFx = StartRoutine(FinishFx(goal));
    followPlayer = false;
}

// Covers a share of the remaining distance each frame, 2 × 0.02 = 0.04 at 50 frames a second, so
// it slows as it nears the goal. The loop has no end of its own and runs until the routine is
// stopped.
qv::Routine CameraController::FinishFx(glm::vec3 target) {
    for (;;) {
        co_await qv::EndOfFrame{};
        qv::Transform& t = GetTransform();
        const float k = qv::Time::DeltaTime() * 2.0f;
        t.SetPosition(t.Position() + (target - t.Position()) * k);
    }
}

void CameraController::StopWinCam() {
    if (finishFx)
        StopRoutine(finishFx);
    finishFx = 0;
}

void CameraController::SetCamPos(const glm::vec3& pos) {
    followPlayer = false;
    GetTransform().SetPosition(pos);
    StopAllRoutines();
    finishFx = 0;
}

void CameraController::SetCamClearFlags(bool IsDepth) {
    // "Only depth, so that the background shows" means the sky too: our backgrounds carry no sky
    // mesh of their own, the renderer's sky dome (coloured by the background's environment) is
    // their sky. A depth-only clear would leave last frame's colour (or nothing) above the skyline.
    if (Cam)
        Cam->clearFlags = IsDepth ? qv::CameraClearFlags::Skybox : qv::CameraClearFlags::SolidColor;
}

glm::vec3 CameraController::FollowPosition() {
    if (!player)
        return GetTransform().Position();
    // Rewritten on each call with a racer, which replaces the offset WinCam left.
    offset = glm::vec3(0.0f, height, -zDistance);
    return player->GetCamTarget() + offset + player->GetCamDirection() * moveDistance;
}

float CameraController::SmoothTime(float distance) const {
    if (distance >= snapDistance)
        return snapSpeed;
    const float multiplier = player ? player->GetSpeedMultiplier() : 1.0f;
    // A stopped racer (multiplier 0) gets the slowest smoothing rather than a division by zero.
    if (!(multiplier > 0.0f))
        return 0.3f;
    // With speed 0.3, a multiplier of 2 gives 0.15, while 4 gives 0.075 and is raised to 0.1.
    return std::clamp(speed / multiplier, 0.1f, 0.3f);
}

void CameraController::Follow() {
    if (!player)
        return;
    qv::Transform& t = GetTransform();
    // Measured to the racer's camera target, not to the goal: the default offset alone is about
    // 33.6 long, so snapDistance 40 is passed once the camera lags by several units.
    const float d = glm::length(t.Position() - player->GetCamTarget());
    const glm::vec3 goal = FollowPosition();
    t.SetPosition(SmoothDamp(t.Position(), goal, velocity, SmoothTime(d), qv::Time::DeltaTime()));
}

glm::vec3 CameraController::SmoothDamp(const glm::vec3& current, const glm::vec3& target,
                                       glm::vec3& currentVelocity, float smoothTime, float deltaTime) {
    if (!(deltaTime > 0.0f))
        return current;
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Approximates exp(-x) without calling it: smoothTime 0.3 and a step of 0.02 give x = 0.133
    // and decay = 0.875.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const glm::vec3 change = current - target;
    const glm::vec3 temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    glm::vec3 output = target + (change + temp) * decay;
    // Past the target: stop on it instead of swinging back.
    if (glm::dot(target - current, output - target) > 0.0f) {
        output = target;
        // output equals target here, so the velocity becomes zero and the next step starts from
        // rest.
        currentVelocity = (output - target) / deltaTime;
    }
    return output;
}

}  // namespace quorvex
