#include "game/racer/StateManager.h"

#include <algorithm>
#include <cstring>

#include <glm/geometric.hpp>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "game/racer/IRacerEffects.h"
#include "game/racer/PlayerController.h"
#include "game/racer/RacerClock.h"
#include "game/shared/GameDefine.h"

namespace quorvex {

namespace {

using PlayerState = GameDefine::PlayerState;

constexpr float kOriginRaise = StateManager::ProbeRaise;
constexpr float kGroundDistance = StateManager::GroundProbeDistance;
constexpr float kSmokeRay = 0.5f;
// The ground probe starts a little above the feet: a ray that starts inside the floor does not see
// it, and a racer at rest sits within the contact margin of its floor. The reach stays 1.3 below the
// feet.
constexpr float kProbeLift = 0.1f;
// Contact push-out: with the feet within kContactBand of the ground, no jump for 0.2 s and a rise
// slower than kPushOutSpeed, the racer is not rising but being pushed out of the ground by the
// solver (a few hundredths per second at rest, a few tenths after a hard landing). Real rises are
// faster: the weakest one, the hop at a zipline's end, starts at 1.75.
constexpr float kContactBand = 0.05f;
constexpr float kPushOutSpeed = 1.0f;

// Track objects are recognised by the component they carry; the racer needs to know only that one
// is there, not what it does.
bool Carries(const qv::Collider* collider, const char* typeName) {
    if (!collider)
        return false;
    for (const auto& c : collider->GetGameObject().Components())
        if (std::strcmp(c->TypeName(), typeName) == 0)
            return true;
    return false;
}

bool IsAttachedState(PlayerState s) {
    return s == PlayerState::OnZipline || s == PlayerState::OnPole || s == PlayerState::OnLadder ||
           s == PlayerState::OnRope || s == PlayerState::OnSwing || s == PlayerState::OnRamp;
}

}  // namespace

void StateManager::DescribeFields(qv::FieldTableBuilder<StateManager>& b) {
    b.Name("StateManager")
        .Field("RayStartPos", &StateManager::RayStartPos)
        .Field("groundLayerMask", &StateManager::groundLayerMask);
}

// The two probes are flat boxes in shape (a segment swept down, one swept forward), traced as fans
// of parallel rays over the segment; see docs/racer.md for why rays and not box sweeps.
bool StateManager::ProbeSegment(const glm::vec3& origin, const glm::vec3& halfSegment,
                                const glm::vec3& direction, float distance, qv::LayerMask mask,
                                const qv::GameObject* self, qv::RaycastHit& nearest) {
    constexpr int kRays = 5;
    bool any = false;
    for (int i = 0; i < kRays; ++i) {
        const float t = -1.0f + 2.0f * float(i) / float(kRays - 1);
        qv::RaycastHit hit;
        if (qv::Physics::Raycast(origin + halfSegment * t, direction, distance, mask, &hit,
                                 qv::QueryTriggers::Ignore, self) &&
            (!any || hit.distance < nearest.distance)) {
            nearest = hit;
            any = true;
        }
    }
    return any;
}

glm::vec3 StateManager::ProbeOrigin() const {
    return (RayStartPos ? RayStartPos->GetTransform().Position() : GetTransform().Position()) +
           glm::vec3(0.0f, ProbeRaise, 0.0f);
}

void StateManager::Awake() {
    control = GetComponent<PlayerController>();
}

void StateManager::UpdatePlayerState() {
    PlayerController* racer = control.Get();
    qv::RigidBody* body = racer ? racer->GetRigidbody() : nullptr;
    if (!racer || !body)
        return;
    const PlayerState state = racer->GetState();
    if (IsAttachedState(state)) {
        minYVel = 0.0f;
        lastInputs = Inputs{};
        return;
    }
    if (ReadInputs() == lastInputs)
        return;
    Pass(*racer, *body, state);
    lastInputs = ReadInputs();
}

StateManager::Inputs StateManager::ReadInputs() const {
    const PlayerController* racer = control.Get();
    const qv::RigidBody* body = racer ? racer->GetRigidbody() : nullptr;
    if (!racer || !body)
        return Inputs{};
    return Inputs{RacerClock::Now(),
                  racer->GetTransform().Position(),
                  body->Velocity(),
                  racer->GetMoveDirection(),
                  int(racer->GetState()),
                  racer->GetLastJumpTime(),
                  racer->GetLastJumpPlayTime(),
                  racer->IsAreaForceApplied(),
                  racer->GetWallDirectionState(),
                  racer->GetInForceArea()};
}

void StateManager::Pass(PlayerController& racerRef, qv::RigidBody& bodyRef, GameDefine::PlayerState state) {
    PlayerController* racer = &racerRef;
    qv::RigidBody* body = &bodyRef;
    const qv::LayerMask mask = qv::LayerMask(groundLayerMask);
    const qv::GameObject* self = &racer->GetGameObject();
    const glm::vec3 origin = ProbeOrigin();
    const glm::quat orientation = GetTransform().Rotation();
    const float now = float(RacerClock::Now());

    qv::RaycastHit ground;
    const bool groundHit = ProbeSegment(origin, orientation * GroundProbeHalfExtents, {0.0f, -1.0f, 0.0f},
                                        kGroundDistance, mask, self, ground);
    float vy = body->Velocity().y;
    // Being pushed out of the ground is not a rise and must not read as flight (see kPushOutSpeed).
    if (groundHit && vy > 0.0f && vy < kPushOutSpeed && ground.distance <= kOriginRaise + kContactBand &&
        now - racer->GetLastJumpPlayTime() > 0.2f)
        vy = 0.0f;
    minYVel = std::min(minYVel, vy);

    if (vy <= 0.05f && groundHit && now - racer->GetLastJumpPlayTime() > 0.2f) {
        // A ramp's own volume sets the state.
        if (Carries(ground.collider, "Ramp"))
            return;
        if (state != PlayerState::OnGround && IRacerEffects::Get().WillShowFx() && minYVel < -1.0f) {
            const bool big = minYVel < -30.0f;
            const glm::vec3 smoke = racer->AttachPointPosition(0);
            if (qv::Physics::Raycast(smoke, {0.0f, -1.0f, 0.0f}, kSmokeRay, mask, nullptr,
                                     qv::QueryTriggers::Ignore, self))
                IRacerEffects::Get().ShowFallSmoke(smoke, big);
        }
        // At the foot of a wall the racer turns round, unless the floor or the applied area says not.
        if ((state == PlayerState::ClimbingDown || state == PlayerState::ClimbingUp) &&
            (!racer->IsAreaForceApplied() || racer->GetWallDirectionState()) &&
            !Carries(ground.collider, "DirectionCheck"))
            racer->ReverseMoveDirection();
        minYVel = 0.0f;
        racer->UpdateState(PlayerState::OnGround);
        racer->SetAnimBool("OnWall", false);
        racer->SetAnimBool("OnGround", true);
        racer->SetAnimBool("OnAir", false);
        racer->SetDoubleJumpState(false);
        racer->ResetLastPlatform();
        if (!Carries(ground.collider, "ForceArea") && !racer->GetInForceArea()) {
            racer->ResetAreaForce();
            racer->CheckSpeed();
        }
        return;
    }

    glm::vec3 direction = racer->GetMoveDirection();
    const float length = glm::length(direction);
    qv::RaycastHit wall;
    const bool wallHit =
        length > 1e-6f && ProbeSegment(origin, orientation * WallProbeHalfExtents, direction / length,
                                       WallProbeDistance, mask, self, wall);
    if (wallHit) {
        if (Carries(wall.collider, "Ramp") || Carries(wall.collider, "FlipPlatform"))
            return;
        racer->CheckFirstTouch();
        racer->ResetLastPlatform();
        if (racer->IsAreaForceApplied() && racer->GetWallDirectionState() &&
            now - racer->GetLastJumpTime() < 0.2f)
            racer->ResetAreaForce();
        racer->SetDoubleJumpState(true);
        racer->SetAnimBool("OnAir", false);
        racer->SetAnimBool("isJumped", false);
        if (vy > 0.0f) {
            racer->UpdateState(PlayerState::ClimbingUp);
            racer->SetAnimBool("OnGround", false);
            racer->SetAnimBool("OnWall", false);
        } else {
            if (state != PlayerState::ClimbingDown)
                racer->UpdateClimbTime();
            racer->UpdateState(PlayerState::ClimbingDown);
            racer->SetAnimBool("OnGround", false);
            const bool sliding = vy < -0.35f;
            racer->SetAnimBool("OnWall", sliding);
            if (sliding)
                racer->SetAnimInt("Hand", 0);
        }
        return;
    }

    if (state == PlayerState::OnAir) {
        racer->SetAnimBool("OnAir", true);
        for (const char* name : {"OnLadder", "OnPole", "OnRope", "OnSwing", "OnRamp"})
            racer->SetAnimBool(name, false);
    } else {
        racer->UpdateState(PlayerState::OnAir);
        racer->SetAnimBool("OnAir", true);
        racer->SetAnimBool("OnGround", false);
        racer->SetAnimBool("OnWall", false);
    }
}

bool StateManager::CheckGround() const {
    const PlayerController* racer = control.Get();
    const qv::RigidBody* body = racer ? racer->GetRigidbody() : nullptr;
    if (!body || !(body->Velocity().y < 0.1f))
        return false;
    const glm::vec3 origin = GetTransform().Position() + glm::vec3(0.0f, kProbeLift, 0.0f);
    return qv::Physics::Raycast(origin, {0.0f, -1.0f, 0.0f}, kGroundDistance + kProbeLift,
                                qv::LayerMask(groundLayerMask), nullptr, qv::QueryTriggers::Ignore,
                                &racer->GetGameObject());
}

}  // namespace quorvex
