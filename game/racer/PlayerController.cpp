#include "game/racer/PlayerController.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/anim/Animator.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Finite.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/UIEventSystem.h"
#include "game/data/DataManager.h"
#include "game/data/PlayerPrefsManager.h"
#include "game/racer/IAIDirector.h"
#include "game/racer/IRaceHost.h"
#include "game/racer/IRaceHud.h"
#include "game/racer/IRacerBrain.h"
#include "game/racer/IRacerEffects.h"
#include "game/racer/IRacerVisual.h"
#include "game/racer/IStopControl.h"
#include "game/racer/JumpManager.h"
#include "game/racer/LapJudge.h"
#include "game/racer/PlatformBase.h"
#include "game/racer/PlayerHeadInfo.h"
#include "game/racer/RaceEvents.h"
#include "game/racer/RacerClock.h"
#include "game/racer/StateManager.h"
#include "game/racer/ToolsManager.h"
#include "game/shared/GameSettingManager.h"

namespace quorvex {

namespace {

float Now() {
    return float(RacerClock::Now());
}

bool IsFreeState(GameDefine::PlayerState s) {
    using S = GameDefine::PlayerState;
    return s == S::OnGround || s == S::OnAir || s == S::ClimbingUp || s == S::ClimbingDown || s == S::OnRamp;
}

std::string VecText(const glm::vec3& v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

}  // namespace

void PlayerController::DescribeFields(qv::FieldTableBuilder<PlayerController>& b) {
    b.Name("PlayerController")
        .Field("ParentTransform", &PlayerController::ParentTransform)
        .Field("NavPoint", &PlayerController::NavPoint)
        .Field("playerName", &PlayerController::playerName)
        .Field("CamTarget", &PlayerController::CamTarget)
        .Field("zOffset", &PlayerController::zOffset)
        .Field("TestCharacterId", &PlayerController::TestCharacterId)
        .Field("isAIPlayer", &PlayerController::isAIPlayer)
        .Field("groundLayerMask", &PlayerController::groundLayerMask)
        .Field("playerID", &PlayerController::playerID);
}

// --- hooks -------------------------------------------------------------------------------------

void PlayerController::Awake() {
    rigid = GetComponent<qv::RigidBody>();
    stateManager = GetComponent<StateManager>();
    jumpManager = GetComponent<JumpManager>();
    controls = GetGameObject().GetComponents<IStopControl>();
    homeParent = GetTransform().Parent() ? &GetTransform().Parent()->GetGameObject() : nullptr;

    // The visual lives below the visual root; a rig without one still has its animator there.
    const qv::GameObject& visualHost = ParentTransform ? *ParentTransform : GetGameObject();
    if (IRacerVisual* v = visualHost.GetComponentInChildren<IRacerVisual>(true)) {
        curPlayerBase = v;
        curPlayerBaseComponent = dynamic_cast<qv::Component*>(v);
    }
    if (!currentAnim) {
        if (IRacerVisual* v = Visual(); v && v->GetAnim())
            currentAnim = v->GetAnim();
        else
            currentAnim = visualHost.GetComponentInChildren<qv::Animator>(true);
    }
    for (IRacerBrain* brain : GetGameObject().GetComponents<IRacerBrain>()) {
        aiPlayer = brain;
        aiPlayerComponent = dynamic_cast<qv::Component*>(brain);
        break;
    }
    curPlayerState = PlayerState::OnGround;
    lastFinitePosition = GetTransform().Position();

    searchToken = RaceEvents::StartSearchingEvent.Subscribe([this] { OnSearchStarted(); });
    levelToken = RaceEvents::LevelCreatedEvent.Subscribe([this](Level* l) { OnLevelCreated(l); });
    startToken = RaceEvents::GameStartedEvent.Subscribe([this](Level* l) { OnGameStarted(l); });
    finishToken =
        RaceEvents::GameFinishedEvent.Subscribe([this](GameMode m, int score) { OnGameFinished(m, score); });
}

void PlayerController::Start() {
    characterPending = true;
    StartRoutine(AfterFirstFrame());

    GameSettingManager* settings = GameSettingManager::Instance();
    if (Brain()) {
        doubleJump = false;
        IsTestAI = false;
        isAIPlayer = true;
    } else if (settings && settings->TestAllAI) {
        std::unique_ptr<qv::Component> made = qv::ComponentRegistry::Create("AIPlayerNew");
        auto* brain = dynamic_cast<IRacerBrain*>(made.get());
        if (brain) {
            qv::Component* added = GetGameObject().AddComponent(std::move(made));
            aiPlayer = brain;
            aiPlayerComponent = added;
            doubleJump = false;
            isAIPlayer = true;
            IsTestAI = true;
        } else {
            qv::Log::Warning(
                "Racer '" + GetGameObject().Path() +
                "': TestAllAI is on but no opponent brain type \"AIPlayerNew\" is registered; the "
                "player drives");
            doubleJump = true;
            IsTestAI = false;
            isAIPlayer = false;
        }
    } else {
        doubleJump = true;
        IsTestAI = false;
        isAIPlayer = false;
    }
}

qv::Routine PlayerController::AfterFirstFrame() {
    co_await qv::EndOfFrame{};
    characterPending = false;
    UpdateCharacter();
    UpdatePlayerPosition();
}

void PlayerController::FixedUpdate() {
    if (!isGamePlaying) {
        // Out of the race the racer holds still. It has no gravity of its own then, so the solver's
        // push out of the ground would otherwise set it drifting upward for good.
        if (qv::RigidBody* body = GetRigidbody();
            body && !body->IsKinematic() && body->Velocity() != glm::vec3(0.0f))
            body->SetVelocity(glm::vec3(0.0f));
        return;
    }
    if (!CheckFinite())
        return;
    // The state machine looks at every physical state before the racer is driven from it, however
    // many physics steps a frame holds (docs/racer.md).
    if (stateManager)
        stateManager->UpdatePlayerState();
    MotionStep();
}

void PlayerController::Update() {
    if (!isGamePlaying)
        return;
    // The race tap: a press no widget took (a HUD button is no jump), or Space.
    if (!isAIPlayer && curGameMode != GameMode::tutorial &&
        qv::UIEventSystem::FreePressThisFrame(GetGameObject().GetWorld()))
        Jump();
    if (stateManager)
        stateManager->UpdatePlayerState();
    if (isAIPlayer)
        if (IRacerBrain* brain = Brain())
            brain->MyUpdate();
    qv::RigidBody* body = GetRigidbody();
    const glm::vec3 velocity = body ? body->Velocity() : glm::vec3(0.0f);
    if (IRacerVisual* v = Visual())
        v->SetBikeSmokeState(curPlayerState == PlayerState::OnGround && std::fabs(velocity.x) > 0.1f);
    if (IsFreeState(curPlayerState))
        UpdateRotation();
    SetAnimFloat("YVelocity", velocity.y);
}

void PlayerController::OnDestroy() {
    searchToken.Reset();
    levelToken.Reset();
    startToken.Reset();
    finishToken.Reset();
}

void PlayerController::MotionStep() {
    qv::RigidBody* body = GetRigidbody();
    if (!body)
        return;
    if (moveForceDisabled) {
        // Only the fall: the launch that suspended the drive keeps its horizontal momentum.
        AddForce({0.0f, -disabledGravity, 0.0f}, qv::ForceMode::Force);
        return;
    }
    if (IsFreeState(curPlayerState)) {
        AddForce({0.0f, -GetGravity(), 0.0f}, qv::ForceMode::Force);
        const glm::vec3 target = moveDirection * moveSpeed * speedMultiplier;
        const glm::vec3 v = body->Velocity();
        const float t = std::clamp(qv::Time::FixedDeltaTime() * 3.3f, 0.0f, 1.0f);
        const float x = v.x + (target.x - v.x) * t;
        body->SetVelocity({x, v.y, 0.0f});
    } else if (curPlayerState == PlayerState::OnZipline || curPlayerState == PlayerState::OnLadder) {
        body->SetVelocity(moveDirection * moveSpeed * speedMultiplier);
    }
    // On a pole, rope or swing the obstacle controller moves the racer.
}

bool PlayerController::CheckFinite() {
    qv::RigidBody* body = GetRigidbody();
    const glm::vec3 position = GetTransform().Position();
    const glm::vec3 velocity = body ? body->Velocity() : glm::vec3(0.0f);
    const bool numbersOk = std::isfinite(speedMultiplier) && std::isfinite(jumpPower) &&
                           std::isfinite(gravity) && std::isfinite(disabledGravity) &&
                           qv::IsFinite(moveDirection);
    if (qv::IsFinite(position) && qv::IsFinite(velocity) && numbersOk) {
        lastFinitePosition = position;
        return true;
    }
    qv::Log::Error("Racer '" + GetGameObject().Path() + "': non-finite motion (position " +
                   VecText(position) + ", velocity " + VecText(velocity) + ", move direction " +
                   VecText(moveDirection) + ", speed multiplier " + std::to_string(speedMultiplier) +
                   ", jump power " + std::to_string(jumpPower) + "); put back at " +
                   VecText(lastFinitePosition) + " at rest");
    // Let go of any obstacle first: a controller that keeps moving the racer would undo the repair.
    StopControls();
    GetTransform().SetParent(homeParent ? &homeParent->GetTransform() : nullptr, true);
    GetTransform().SetPosition(lastFinitePosition);
    GetTransform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (body)
        body->SetVelocity(glm::vec3(0.0f));
    if (!qv::IsFinite(moveDirection) || glm::length(moveDirection) < 1e-6f)
        moveDirection = {1.0f, 0.0f, 0.0f};
    if (!std::isfinite(speedMultiplier))
        speedMultiplier = 1.0f;
    if (!std::isfinite(jumpPower))
        jumpPower = DefaultJumpPower;
    if (!std::isfinite(gravity))
        gravity = DefaultGravity;
    if (!std::isfinite(disabledGravity))
        disabledGravity = gravity;
    if (!std::isfinite(areaSpeedMultiplier) || areaSpeedMultiplier == 0.0f)
        areaSpeedMultiplier = 1.0f;
    if (!std::isfinite(areaJumpMultiplier) || areaJumpMultiplier == 0.0f)
        areaJumpMultiplier = 1.0f;
    // The state machine finds the ground again from here.
    curPlayerState = PlayerState::OnAir;
    return false;
}

// --- queries -----------------------------------------------------------------------------------

PlatformBase* PlayerController::GetLastPlatform() const {
    return lastPlatform.Get();
}

qv::RigidBody* PlayerController::GetRigidbody() const {
    return rigid.Get();
}

glm::vec3 PlayerController::GetCamTarget() const {
    return CamTarget ? CamTarget->GetTransform().Position() : GetTransform().Position();
}

float PlayerController::GetGravity() const {
    if (curPlayerState == PlayerState::ClimbingDown)
        return climbGravity + (Now() - climbTime) * climbGravity * 2.0f;
    return gravity;
}

IRacerVisual* PlayerController::Visual() const {
    return curPlayerBaseComponent ? curPlayerBase : nullptr;
}

IRacerBrain* PlayerController::Brain() const {
    return aiPlayerComponent ? aiPlayer : nullptr;
}

bool PlayerController::IsHumanRacer() const {
    return !isAIPlayer || IsTestAI;
}

qv::Transform* PlayerController::VisualRoot() const {
    return ParentTransform ? &ParentTransform->GetTransform() : nullptr;
}

glm::vec3 PlayerController::AttachPointPosition(int which) const {
    qv::Transform* point = nullptr;
    if (IRacerVisual* v = Visual()) {
        switch (which) {
            case 0:
                point = v->BikeSmokePos();
                break;
            case 1:
                point = v->BikeCenterPoint();
                break;
            case 2:
                point = v->SuccessPoint();
                break;
            case 3:
                point = v->HeadPoint();
                break;
            default:
                break;
        }
    }
    if (!point)
        point = VisualRoot();
    return point ? point->Position() : GetTransform().Position();
}

// --- setters -----------------------------------------------------------------------------------

void PlayerController::SetLastPlatform(PlatformBase* platform) {
    lastPlatform = platform;
}

void PlayerController::ResetLastPlatform() {
    lastPlatform.Reset();
}

void PlayerController::UpdateClimbTime() {
    climbTime = Now();
}

void PlayerController::InitTrigger(qv::Component* trigger) {
    CurTrigger = trigger;
}

// --- motion ------------------------------------------------------------------------------------

void PlayerController::AddForce(const glm::vec3& force, qv::ForceMode mode) {
    if (isGamePlaying)
        AddSimulationForce(force, mode);
}

void PlayerController::AddSimulationForce(const glm::vec3& force, qv::ForceMode mode) {
    if (qv::RigidBody* body = GetRigidbody())
        body->AddForce(force, mode);
}

void PlayerController::ResetVelocity() {
    if (qv::RigidBody* body = GetRigidbody())
        body->SetVelocity(glm::vec3(0.0f));
}

void PlayerController::ResetYVelocity() {
    if (qv::RigidBody* body = GetRigidbody())
        body->SetVelocity({moveSpeed * moveDirection.x, 0.0f, body->Velocity().z});
}

void PlayerController::ResetYVelocityZero() {
    if (qv::RigidBody* body = GetRigidbody()) {
        glm::vec3 v = body->Velocity();
        v.y = 0.0f;
        body->SetVelocity(v);
    }
}

void PlayerController::CheckStopped() {
    const float length = glm::length(moveDirection);
    if (!(length > 1e-6f))
        return;
    const glm::vec3 origin = GetTransform().Position() + glm::vec3(0.0f, GameDefine::CollHeight * 0.5f, 0.0f);
    const float distance = GetTransform().LocalScale().x * 0.5f + 0.1f;
    const bool hit =
        qv::Physics::Raycast(origin, moveDirection / length, distance, qv::LayerMask(groundLayerMask),
                             nullptr, qv::QueryTriggers::Ignore, &GetGameObject());
    if (hit && curPlayerState == PlayerState::OnGround)
        ResetVelocity();
}

void PlayerController::CheckFirstTouch() {
    if (curPlayerState != PlayerState::OnAir || !(Now() - lastJumpTime > 0.2f))
        return;
    if (qv::RigidBody* body = GetRigidbody()) {
        glm::vec3 v = body->Velocity();
        v.y *= 0.4f;
        body->SetVelocity(v);
    }
}

void PlayerController::UpdateRotation() {
    if (qv::Transform* root = VisualRoot())
        root->SetLocalEulerAngles(moveDirection.x < 0.0f ? glm::vec3(0.0f, 180.0f, 0.0f) : glm::vec3(0.0f));
}

void PlayerController::SetStartDirection(const glm::vec3& direction) {
    moveDirection = direction;
    UpdateRotation();
}

void PlayerController::UpdateRotationAngle(const glm::vec3& angles) {
    if (qv::Transform* root = VisualRoot())
        root->SetLocalEulerAngles(angles);
}

void PlayerController::UpdateSpeedMultiplier(float multiplier) {
    if (areaForceApplyed)
        ResetAreaForce();
    speedMultiplier *= multiplier;
}

void PlayerController::ResetSpeed() {
    if (areaForceApplyed)
        ResetAreaForce();
    speedMultiplier = 1.0f;
}

void PlayerController::CheckSpeed() {
    speedMultiplier = std::max(speedMultiplier, 1.0f);
    jumpPower = std::max(jumpPower, DefaultJumpPower);
}

void PlayerController::UpdateLastJumpTime() {
    const float now = Now();
    lastJumpTime = areaForceApplyed ? now + 1.0f : now;
    LastJumpPlayTime = now;
}

bool PlayerController::IsJumped() const {
    return Now() - lastJumpTime > 0.1f;
}

bool PlayerController::CanJump() const {
    if (curPlayerState == PlayerState::OnZipline)
        return false;
    if (curPlayerState == PlayerState::OnAir && (!doubleJump || doubleJumped))
        return false;
    return true;
}

bool PlayerController::Jump() {
    if (currentLapCount < IRaceHost::Get().LapCount() && jumpManager)
        return jumpManager->Jump();
    return false;
}

void PlayerController::TrampolineJump(const glm::vec3& force, TrampolineJumpType jumpType) {
    if (isGamePlaying && jumpManager)
        jumpManager->TrampolineJump(force, jumpType);
}

void PlayerController::ApplyAreaForce(float multiplier, float jumpMultiplier, bool iswallDirectionUpdate,
                                      bool isForceAnima) {
    if (areaForceApplyed)
        return;
    if (IRacerVisual* v = Visual())
        v->SetHanFxState(true);
    if (isForceAnima) {
        SetAnimInt("RunType", 1);
        if (forceAreaCoroutine)
            StopRoutine(forceAreaCoroutine);
        forceAreaCoroutine = StartRoutine(ForceAreaUpdate());
    }
    doubleJumped = true;
    areaSpeedMultiplier = multiplier;
    areaJumpMultiplier = jumpMultiplier;
    IsInForceArea = true;
    areaForceApplyed = true;
    wallDirectionUpdate = iswallDirectionUpdate;
    speedMultiplier *= multiplier;
    jumpPower *= jumpMultiplier;
}

qv::Routine PlayerController::ForceAreaUpdate() {
    co_await qv::Seconds{1.0f};
    for (;;) {
        SetAnimTrigger("CaHan");
        SetAnimInt("Hand", moveDirection.x > 0.0f ? 1 : -1);
        co_await qv::Seconds{3.0f};
    }
}

void PlayerController::ResetAreaForce() {
    if (!areaForceApplyed)
        return;
    areaForceApplyed = false;
    // A zero factor cannot be divided out; such an area would have stopped the racer for good.
    if (areaSpeedMultiplier != 0.0f)
        speedMultiplier /= areaSpeedMultiplier;
    if (areaJumpMultiplier != 0.0f)
        jumpPower /= areaJumpMultiplier;
    if (forceAreaCoroutine) {
        StopRoutine(forceAreaCoroutine);
        forceAreaCoroutine = 0;
    }
    wallDirectionUpdate = false;
    IsInForceArea = false;
    if (IRacerVisual* v = Visual())
        v->SetHanFxState(false);
    SetAnimInt("RunType", 0);
    SetAnimInt("Hand", 0);
}

void PlayerController::DisableMoveForce(float newGravity) {
    disabledGravity = newGravity;
    moveForceDisabled = true;
    moveDisabledTime = Now();
    if (moveForceCoroutine)
        StopRoutine(moveForceCoroutine);
    moveForceCoroutine = StartRoutine(WaitGround());
}

void PlayerController::DisableMoveForce() {
    DisableMoveForce(gravity);
}

qv::Routine PlayerController::WaitGround() {
    // Checked once per physics step (not per frame), so that the suspension lasts the same number
    // of steps at every frame rate.
    for (;;) {
        co_await qv::FixedStep{};
        if (curPlayerState != PlayerState::OnAir && Now() - moveDisabledTime > 0.1f)
            break;
    }
    moveForceDisabled = false;
    moveForceCoroutine = 0;
}

glm::vec3 PlayerController::GetCamDirection() const {
    if (curPlayerState == PlayerState::ClimbingUp || curPlayerState == PlayerState::ClimbingDown)
        return -moveDirection;
    if (curPlayerState == PlayerState::OnPole)
        return moveDirection * 1.5f;
    return moveDirection;
}

void PlayerController::UpdatePlayerPosition() {
    if (qv::Transform* root = VisualRoot()) {
        glm::vec3 p = root->LocalPosition();
        root->SetLocalPosition({p.x, p.y, zOffset});
    }
}

void PlayerController::ResetAnimOffset() {
    if (qv::Transform* root = VisualRoot()) {
        glm::vec3 p = root->LocalPosition();
        root->SetLocalPosition({p.x, p.y, zOffset * 0.2f});
    }
}

void PlayerController::ResetAnimaPos() {
    if (IRacerVisual* v = Visual())
        v->SetEnableCharacter();
    if (qv::Transform* root = VisualRoot())
        root->SetLocalPosition(glm::vec3(0.0f));
}

void PlayerController::ShowJumpFx() {
    IRacerEffects::Get().ShowJumpFx(AttachPointPosition(2));
}

// --- animator ----------------------------------------------------------------------------------

void PlayerController::PlayAnim(std::string_view name, int layer, float time) {
    if (qv::Animator* a = currentAnim.Get())
        a->Play(name, layer, time);
}

void PlayerController::SetAnimBool(std::string_view name, bool value) {
    if (qv::Animator* a = currentAnim.Get())
        a->SetBool(name, value);
}

void PlayerController::SetAnimInt(std::string_view name, int value) {
    if (qv::Animator* a = currentAnim.Get())
        a->SetInteger(name, value);
}

void PlayerController::SetAnimFloat(std::string_view name, float value) {
    if (qv::Animator* a = currentAnim.Get())
        a->SetFloat(name, value);
}

void PlayerController::SetAnimTrigger(std::string_view name) {
    if (qv::Animator* a = currentAnim.Get())
        a->SetTrigger(name);
}

bool PlayerController::GetAnimBool(std::string_view name) const {
    const qv::Animator* a = currentAnim.Get();
    return a ? a->GetBool(name) : false;
}

void PlayerController::SetAnimaSpeed(std::string_view name, float speed) {
    if (name != "Rope")
        return;
    if (qv::Animator* a = currentAnim.Get())
        a->SetSpeed(speed > 0.5f ? (speed - 0.5f) * 2.0f + 1.0f : 1.0f);
}

void PlayerController::ResetAnimaSpeed() {
    if (qv::Animator* a = currentAnim.Get())
        a->SetSpeed(1.0f);
}

void PlayerController::SetAnimRotation(const glm::vec3& angles) {
    if (qv::Animator* a = currentAnim.Get())
        a->GetTransform().SetLocalEulerAngles(angles);
}

void PlayerController::SetAnimaRotationZ(float angle) {
    if (qv::Animator* a = currentAnim.Get()) {
        glm::vec3 e = a->GetTransform().LocalEulerAngles();
        e.z = angle;
        a->GetTransform().SetLocalEulerAngles(e);
    }
}

float PlayerController::GetAnimaRotationZ() const {
    const qv::Animator* a = currentAnim.Get();
    return a ? a->GetTransform().LocalEulerAngles().z : 0.0f;
}

void PlayerController::ReSetAnimaRotationZ() {
    SetAnimaRotationZ(0.0f);
}

// --- lifecycle ---------------------------------------------------------------------------------

void PlayerController::OnSearchStarted() {
    UpdateCharacter();
}

void PlayerController::OnLevelCreated(Level* currentLevel) {
    if (!isPlayerActive)
        return;
    ResetPlayer();
    if (qv::RigidBody* body = GetRigidbody()) {
        body->SetKinematic(true);
        body->SetCollisionDetection(qv::CollisionDetectionMode::Discrete);
    }
    moveDirection = IRaceHost::Get().GetStartDirection(currentLevel);
    PlayAnim("Idle", 0, 0.0f);
}

void PlayerController::OnGameStarted(Level* currentLevel) {
    if (!isPlayerActive)
        return;
    if (qv::RigidBody* body = GetRigidbody()) {
        body->SetKinematic(false);
        body->SetCollisionDetection(qv::CollisionDetectionMode::Continuous);
    }
    isGamePlaying = true;
    curGameMode = IRaceHost::Get().CurGameMode();
    SetAnimTrigger("Start");
    const glm::vec3 start = IRaceHost::Get().GetStartDirection(currentLevel);
    if (start != moveDirection)
        moveDirection = start;
    lastFinitePosition = GetTransform().Position();
}

void PlayerController::OnGameFinished(GameMode gameMode, int userScore) {
    (void)gameMode;
    if (isPlayerActive && IsHumanRacer() && IRaceHost::Get().CurGameMode() == GameMode::battleRoyale)
        IAIDirector::Get().RaceFinished(userScore);
}

void PlayerController::SetActivePlayer() {
    isPlayerActive = true;
    if (IRacerVisual* v = Visual())
        v->SetEnableCharacter();
}

void PlayerController::DeActivePlayer() {
    isGamePlaying = false;
    isPlayerActive = false;
    if (IRacerVisual* v = Visual())
        v->SetDisableCharacter();
}

void PlayerController::StopControls() {
    // Taken afresh: a controller removed since the racer woke must not be called.
    controls = GetGameObject().GetComponents<IStopControl>();
    for (IStopControl* c : controls)
        c->StopControl();
}

void PlayerController::ResetPlayer() {
    StopControls();
    StopAllRoutines();
    moveForceCoroutine = 0;
    forceAreaCoroutine = 0;
    if (characterPending)
        StartRoutine(AfterFirstFrame());  // a reset in the first frame must not lose the skin set-up

    ResetTrigger();
    ResetAnimation();

    // A swing parents the racer to its hang point; the racer goes back where it lived.
    GetTransform().SetParent(homeParent ? &homeParent->GetTransform() : nullptr, true);
    ResetVelocity();
    GetTransform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    curPlayerState = PlayerState::OnGround;

    ResetAreaForce();
    if (IRacerVisual* v = Visual())
        v->HideParticleEffect();
    UpdatePlayerPosition();

    gravity = DefaultGravity;
    climbGravity = DefaultClimbGravity;
    moveSpeed = DefaultMoveSpeed;
    jumpPower = DefaultJumpPower;
    speedMultiplier = 1.0f;
    currentLapCount = 0;
    currentCoinCout = 0;
    doubleJumpPower = DefaultDoubleJumpPower;
    isGamePlaying = false;
    moveForceDisabled = false;
    doubleJumped = false;
    wallDirectionUpdate = false;
    canInteraction = true;
    IsUpdateRank = true;
    lastFinitePosition = GetTransform().Position();
}

void PlayerController::ResetAnimation() {
    qv::Animator* a = currentAnim.Get();
    if (!a)
        return;
    a->SetSpeed(1.0f);
    for (const char* name :
         {"OnGround", "OnWall", "isJumped", "OnZipline", "OnPole", "OnLadder", "OnRope", "OnSwing"})
        a->SetBool(name, false);
    a->SetInteger("RunType", 0);
    a->SetInteger("Hand", 0);
    a->SetBool("OnRamp", false);
    a->SetBool("OnAir", false);
    a->SetTrigger("Finish");
}

void PlayerController::ResetTrigger() {
    qv::Component* trigger = CurTrigger.Get();
    if (!trigger)
        return;
    qv::Transform& t = trigger->GetTransform();
    t.SetParent(&GetTransform(), false);
    t.SetLocalPosition(glm::vec3(0.0f));
    t.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    t.SetLocalScale(glm::vec3(1.0f));
}

void PlayerController::FinishSetTrigger() {
    qv::Component* trigger = CurTrigger.Get();
    if (!trigger)
        return;
    qv::Transform* center = nullptr;
    if (IRacerVisual* v = Visual())
        center = v->BikeCenterPoint();
    if (!center)
        center = VisualRoot() ? VisualRoot() : &GetTransform();
    qv::Transform& t = trigger->GetTransform();
    t.SetParent(center, true);
    t.SetLocalPosition(glm::vec3(0.0f));
}

void PlayerController::FinishRace(bool winState) {
    if (!winState) {
        ResetPlayer();
        return;
    }
    IRaceHud::Get().HideEliminate();
    // The racer's own copy of the mode: ResetPlayer leaves it alone.
    ResetPlayer();
    ResetAnimOffset();
    if (curGameMode == GameMode::fixedLap)
        FinishSetTrigger();
    const std::string trick = PlayerPrefsManager::GetCurTrick();
    Record<TricksData> record = DataManager::GetTricksDataById(trick);
    int danceType = 0;
    if (record)
        danceType = record->DanceType;
    else
        qv::Log::Warning("Racer '" + GetGameObject().Path() + "': no trick record \"" + trick +
                         "\" for the victory dance; dancing type 0");
    SetAnimFloat("DanceType", moveDirection.x > 0.0f ? float(danceType) : -float(danceType));
    SetAnimTrigger("Dance");
}

void PlayerController::FinishGame(bool isWin) {
    ResetPlayer();
    if (!isWin)
        return;
    ResetAnimOffset();
    int danceType = 0;
    auto list = DataManager::GetTricksDataList();
    if (list && !list->empty()) {
        const Record<TricksData>& record = (*list)[std::size_t(qv::Random::Range(0, int(list->size())))];
        if (record)
            danceType = record->DanceType;
    } else {
        qv::Log::Warning("Racer '" + GetGameObject().Path() + "': no trick records for the victory dance");
    }
    SetAnimFloat("DanceType", moveDirection.x > 0.0f ? float(danceType) : -float(danceType));
    SetAnimTrigger("Dance");
}

void PlayerController::Die() {
    ResetPlayer();
    if (IRacerVisual* v = Visual())
        v->SetDisableCharacter();
    IRacerEffects::Get().PlayDieFx(VisualRoot() ? VisualRoot()->Position() : GetTransform().Position());
    HideHeadInfo();
    IRaceHud::Get().SetDie(*this, playerRank);
}

void PlayerController::OnLapFinished(LevelFinish* levelFinish) {
    LapJudge::Report(*this, levelFinish);
}

void PlayerController::CompleteLap() {
    if (GameSettingManager* s = GameSettingManager::Instance(); s && (s->TestAI || s->TestAllAI))
        return;
    currentLapCount += 1;
    const int lapCount = IRaceHost::Get().LapCount();
    if (currentLapCount >= lapCount)
        if (IRacerVisual* v = Visual())
            v->SetBikeColliderState(false);
    if (curGameMode == GameMode::battleRoyale)
        UpdateKey();
    LapFinishedEvent.Invoke(this);
    if (IsHumanRacer() && curGameMode == GameMode::fixedLap)
        IRaceHud::Get().SetLapCount(currentLapCount, lapCount);
}

void PlayerController::UpdateKey() {
    if (IRaceHost::Get().LapCount() == currentLapCount + 1 && IsHumanRacer())
        IRaceHost::Get().ShowKey();
}

void PlayerController::EatKey(qv::Component* curkey) {
    if (IRaceHost::Get().LapCount() == currentLapCount + 1)
        IRaceHost::Get().EatKey(*this, curkey);
}

void PlayerController::UpdateRank(int rank) {
    if (!isGamePlaying) {
        IRaceHud::Get().UpdateRank(*this, playerRank);
        return;
    }
    playerRank = rank;
    if (curGameMode != GameMode::battleRoyale)
        return;
    if (IsUpdateRank) {
        const int live = IRaceHost::Get().GetLivePlayerCount();
        if (PlayerHeadInfo* head = HeadInfo.Get()) {
            if (curPlayerState != PlayerState::OnAir)
                HeadInfoReset();
            if (rank == 1)
                head->SetCrown();
            else if (rank == live)
                head->SetSkull();
            else
                head->DisableRankMarks();
        }
        GameSettingManager* settings = GameSettingManager::Instance();
        if (rank == live && settings && settings->showEliminatePlayer)
            IRaceHud::Get().SetEliminatePlayer(playerName);
    }
    IRaceHud::Get().UpdateRank(*this, rank);
}

void PlayerController::ShowHeadName() {
    if (PlayerHeadInfo* head = HeadInfo.Get())
        head->ShowName(playerName, isAIPlayer);
}

void PlayerController::HideHeadName() {
    if (PlayerHeadInfo* head = HeadInfo.Get())
        head->HideName();
}

void PlayerController::HideHeadInfo() {
    IsUpdateRank = false;
    if (PlayerHeadInfo* head = HeadInfo.Get())
        head->Hide();
}

void PlayerController::HeadInfoStop() {
    IsStopHeadinfo = true;
    if (PlayerHeadInfo* head = HeadInfo.Get())
        head->Hide();
}

void PlayerController::HeadInfoReset() {
    if (!IsStopHeadinfo)
        return;
    IsStopHeadinfo = false;
    if (PlayerHeadInfo* head = HeadInfo.Get())
        head->Reset();
}

void PlayerController::SetShowState() {
    if (qv::Transform* root = VisualRoot())
        root->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (!currentAnim)
        if (IRacerVisual* v = Visual())
            currentAnim = v->GetAnim();
    PlayAnim("Idle", 0, 0.0f);
}

void PlayerController::SetRunState() {
    if (qv::Transform* root = VisualRoot())
        root->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (!currentAnim)
        if (IRacerVisual* v = Visual())
            currentAnim = v->GetAnim();
    PlayAnim(GameDefine::RunName, 0, 0.0f);
}

void PlayerController::SetAIHardness(int value) {
    if (IRacerBrain* brain = Brain())
        brain->SetAIHardnessLevel(value);
    else
        qv::Log::Warning("ai player script is null");
}

std::string PlayerController::GetCharacterId(const std::string& testId) const {
    if (testId != "-1")
        return testId;
    if (isAIPlayer && !IsTestAI)
        return IAIDirector::Get().GetCharacterId();
    return PlayerPrefsManager::GetCurPlayerSkin();
}

std::string PlayerController::GetBikeId() const {
    if (isAIPlayer && !IsTestAI)
        return IAIDirector::Get().GetBikeId();
    return PlayerPrefsManager::GetCurBikeSkin();
}

void PlayerController::UpdateCharacter() {
    activeCharacterId = GetCharacterId(TestCharacterId);
    activeBikeId = GetBikeId();
    if (IRacerVisual* v = Visual()) {
        v->ShowPlayerCharacter(activeCharacterId);
        v->ShowBikeSkin(activeBikeId);
        if (qv::Animator* a = v->GetAnim())
            currentAnim = a;
        v->SetEnableCharacter();
    }
    if (!HeadInfo) {
        if (ToolsManager* tools = ToolsManager::Instance())
            HeadInfo = tools->GetHeadInfo();
        if (PlayerHeadInfo* head = HeadInfo.Get()) {
            qv::Transform* point = nullptr;
            if (IRacerVisual* v = Visual())
                point = v->HeadPoint();
            head->BindTo(point ? point : (VisualRoot() ? VisualRoot() : &GetTransform()), 1.0f);
            head->Reset();
        }
    } else {
        HeadInfo->Reset();
    }
    if (IRacerVisual* v = Visual())
        v->SetBikeColliderState(true);
}

}  // namespace quorvex
