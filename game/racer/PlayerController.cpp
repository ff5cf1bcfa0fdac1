/*
 * Drives one racer through a race by joining its rigid body, motion object, state machine,
 * optional brain and visual rig. Awake finds these parts and subscribes to the race events, and
 * Start settles whether the player or a brain drives. A created level resets the racer and makes
 * its body kinematic; the start event frees the body and sets isGamePlaying, which gates physics
 * steps, frame updates and outside forces. During a race, a physics step checks the numbers,
 * updates the state and then moves the racer, while a frame takes the tap, updates the state, runs
 * the brain and feeds the visuals.
 */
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
#include "game/racer/PlatformBase.h"
#include "game/racer/PlayerHeadInfo.h"
#include "game/racer/RaceEvents.h"
#include "game/racer/RacerClock.h"
#include "game/racer/StateManager.h"
#include "game/racer/ToolsManager.h"
#include "game/shared/GameSettingManager.h"

namespace quorvex {

namespace {

// States in which Update turns the visual to the move direction each frame. In the other states it
// leaves the visual root alone, so angles given through UpdateRotationAngle are not overwritten
// there.
bool IsFreeState(GameDefine::PlayerState s) {
    using S = GameDefine::PlayerState;
    return s == S::OnGround || s == S::OnAir || s == S::ClimbingUp || s == S::ClimbingDown || s == S::OnRamp;
}

std::string VecText(const glm::vec3& v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

}  // namespace

void PlayerController::DescribeFields(qv::FieldTableBuilder<PlayerController>& b) {
    // The strings are the keys that templates use and differ in case from some members, as with
    // "ParentTransform" and parentTransform. A member can be renamed freely; a changed string no
    // longer matches existing templates.
    b.Name("PlayerController")
        .Field("ParentTransform", &PlayerController::parentTransform)
        .Field("NavPoint", &PlayerController::navPoint)
        .Field("playerName", &PlayerController::playerName)
        .Field("CamTarget", &PlayerController::camTarget)
        .Field("zOffset", &PlayerController::zOffset)
        .Field("TestCharacterId", &PlayerController::testCharacterId)
        .Field("isAIPlayer", &PlayerController::isAIPlayer)
        .Field("groundLayerMask", &PlayerController::groundLayerMask)
        .Field("playerID", &PlayerController::playerID);
}

// --- hooks -------------------------------------------------------------------------------------

void PlayerController::Awake() {
    rigid = GetComponent<qv::RigidBody>();
    stateManager = GetComponent<StateManager>();
    motion.Bind();
    controls = GetGameObject().GetComponents<IStopControl>();
    // Taken before any obstacle can reparent the racer. CheckFinite and ResetPlayer attach it here
    // again; null means it had no parent.
    homeParent = GetTransform().Parent() ? &GetTransform().Parent()->GetGameObject() : nullptr;

    // The visual lives below the visual root; a rig without one still has its animator there.
    const qv::GameObject& visualHost = parentTransform ? *parentTransform : GetGameObject();
    if (IRacerVisual* v = visualHost.GetComponentInChildren<IRacerVisual>(true)) {
        curPlayerBase = v;
        // The interface pointer cannot tell whether its object still exists, so the same object is
        // also held as a component reference, which Visual() tests before handing the pointer out.
        curPlayerBaseComponent = dynamic_cast<qv::Component*>(v);
    }
    // An animator that is already set wins, then the one the visual names, then the first one
    // found below the visual host.
    if (!currentAnim) {
        if (IRacerVisual* v = Visual(); v && v->GetAnim())
            currentAnim = v->GetAnim();
        else
            currentAnim = visualHost.GetComponentInChildren<qv::Animator>(true);
    }
    // Only the first brain counts. With none, both brain members stay empty, and Start takes that
    // to mean the racer has no opponent brain.
    for (IRacerBrain* brain : GetGameObject().GetComponents<IRacerBrain>()) {
        aiPlayer = brain;
        aiPlayerComponent = dynamic_cast<qv::Component*>(brain);
        break;
    }
    curPlayerState = PlayerState::OnGround;
    // Gives CheckFinite a place to put the racer back even if the very first checked step is
    // already bad.
    lastFinitePosition = GetTransform().Position();

    searchToken = RaceEvents::StartSearchingEvent.Subscribe([this] { OnSearchStarted(); });
    levelToken = RaceEvents::LevelCreatedEvent.Subscribe([this](Level* l) { OnLevelCreated(l); });
    startToken = RaceEvents::GameStartedEvent.Subscribe([this](Level* l) { OnGameStarted(l); });
    finishToken =
        RaceEvents::GameFinishedEvent.Subscribe([this](GameMode m, int score) { OnGameFinished(m, score); });
}

// Chooses the driver. A brain found by Awake makes an opponent without double jump; otherwise the
// TestAllAI setting asks for a test brain; otherwise the player drives with double jump.
void PlayerController::Start() {
    // Set before the routine starts, because ResetPlayer stops all routines and uses this flag to
    // know that the skin set-up still has to run.
    characterPending = true;
    StartRoutine(AfterFirstFrame());

    GameSettingManager* settings = GameSettingManager::Instance();
    if (Brain()) {
        motion.SetDoubleJump(false);
        isTestAI = false;
        isAIPlayer = true;
    } else if (settings && settings->TestAllAI) {
        SetTestBrain(true);
    } else {
        motion.SetDoubleJump(true);
        isTestAI = false;
        isAIPlayer = false;
    }
}

// Adds or removes a brain that drives the player's own racer. Switching on returns true if a test
// brain now runs or already did, and false for a real opponent or an unregistered type. Switching
// off returns false when there was no test brain to remove.
bool PlayerController::SetTestBrain(bool on) {
    if (!on) {
        if (!isTestAI)
            return false;
        if (qv::Component* brain = aiPlayerComponent.Get())
            qv::GameObject::Destroy(brain);  // deferred to the end of the frame
        // Cleared at once because the component itself lives until the end of the frame; Brain()
        // must answer null from here on.
        aiPlayer = nullptr;
        aiPlayerComponent = {};
        motion.SetDoubleJump(true);
        isTestAI = false;
        isAIPlayer = false;
        return true;
    }
    if (isAIPlayer)
        return isTestAI;  // an opponent keeps its own brain
    std::unique_ptr<qv::Component> made = qv::ComponentRegistry::Create("AIPlayerNew");
    // The interface is looked up while the unique_ptr still owns the component, so a failed cast
    // lets it be destroyed on return. After the move below, this pointer still refers to the same
    // object.
    auto* brain = dynamic_cast<IRacerBrain*>(made.get());
    if (!brain) {
        qv::Log::Warning("Racer '" + GetGameObject().Path() +
                         "': no opponent brain type \"AIPlayerNew\" is registered; the player drives");
        motion.SetDoubleJump(true);
        return false;
    }
    aiPlayerComponent = GetGameObject().AddComponent(std::move(made));
    aiPlayer = brain;
    motion.SetDoubleJump(false);
    isAIPlayer = true;
    isTestAI = true;
    return true;
}

// If the routine is stopped while it waits, characterPending stays true and ResetPlayer starts it
// again. Once past the wait the flag drops first, so a later reset does not repeat the set-up.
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
    // False means the racer was just put back at rest, so this step skips the state machine and
    // the motion; the next step goes on from the repaired values.
    if (!CheckFinite())
        return;
    // The state machine looks at every physical state before the racer is driven from it, however
    // many physics steps a frame holds (docs/racer.md).
    if (stateManager)
        stateManager->UpdatePlayerState();
    motion.Step();
}

// The tap comes before the state update, so the state machine sees its effect in the same frame,
// and the brain then decides on the updated state. Tutorial mode takes no tap here.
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
    // Read after the jump, the state update and the brain, so the smoke and the animator use the
    // velocity these left behind.
    qv::RigidBody* body = GetRigidbody();
    const glm::vec3 velocity = body ? body->Velocity() : glm::vec3(0.0f);
    // Smoke is asked for only on the ground and above 0.1 along x in either direction: -3 turns it
    // on, 0.05 turns it off. The call is repeated each frame, so leaving the ground also switches
    // it off.
    if (IRacerVisual* v = Visual())
        v->SetBikeSmokeState(curPlayerState == PlayerState::OnGround && std::fabs(velocity.x) > 0.1f);
    if (IsFreeState(curPlayerState))
        UpdateRotation();
    SetAnimFloat("YVelocity", velocity.y);
}

void PlayerController::OnDestroy() {
    // The subscribed lambdas hold a raw this, so they must be dropped before the racer is gone.
    searchToken.Reset();
    levelToken.Reset();
    startToken.Reset();
    finishToken.Reset();
}

// Guards the physics step against NaN and infinity, which would spread into every value computed
// from them. While position, velocity and motion numbers are all finite, the position is stored as
// the return point; otherwise the racer goes back to the last stored one and false is returned.
bool PlayerController::CheckFinite() {
    qv::RigidBody* body = GetRigidbody();
    const glm::vec3 position = GetTransform().Position();
    const glm::vec3 velocity = body ? body->Velocity() : glm::vec3(0.0f);
    const bool numbersOk = motion.NumbersFinite();
    if (qv::IsFinite(position) && qv::IsFinite(velocity) && numbersOk) {
        lastFinitePosition = position;
        return true;
    }
    qv::Log::Error(
        "Racer '" + GetGameObject().Path() + "': non-finite motion (position " + VecText(position) +
        ", velocity " + VecText(velocity) + ", move direction " + VecText(motion.GetMoveDirection()) +
        ", speed multiplier " + std::to_string(motion.GetSpeedMultiplier()) + ", jump power " +
        std::to_string(motion.GetJumpPower()) + "); put back at " + VecText(lastFinitePosition) + " at rest");
    // Let go of any obstacle first: a controller that keeps moving the racer would undo the repair.
    StopControls();
    // The pose is written after the parent change, so whatever the bad transform carried over is
    // replaced by a finite position and no rotation.
    GetTransform().SetParent(homeParent ? &homeParent->GetTransform() : nullptr, true);
    GetTransform().SetPosition(lastFinitePosition);
    GetTransform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (body)
        body->SetVelocity(glm::vec3(0.0f));
    // Has to come after the log message, which prints the faulty motion values.
    motion.RepairNumbers();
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
    return camTarget ? camTarget->GetTransform().Position() : GetTransform().Position();
}

// Null when no visual was found or its component is gone, so callers have to test the result.
// curPlayerBase itself should not be used without this check.
IRacerVisual* PlayerController::Visual() const {
    return curPlayerBaseComponent ? curPlayerBase : nullptr;
}

IRacerBrain* PlayerController::Brain() const {
    return aiPlayerComponent ? aiPlayer : nullptr;
}

// A racer under a test brain still counts as the human's, since isTestAI is then true. Only
// isAIPlayer without isTestAI, a real opponent, gives false.
bool PlayerController::IsHumanRacer() const {
    return !isAIPlayer || isTestAI;
}

qv::Transform* PlayerController::VisualRoot() const {
    return parentTransform ? &parentTransform->GetTransform() : nullptr;
}

// Numbers 0 to 3 stand for bike smoke, bike centre, success and head point. Any other number, a
// missing visual or an unset point falls back to the visual root, and without that to the racer's
// own position, so there is always a result.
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

// Only remembers the trigger; ResetTrigger and FinishSetTrigger do the moving and do nothing while
// none is set.
void PlayerController::InitTrigger(qv::Component* trigger) {
    curTrigger = trigger;
}

// --- motion ------------------------------------------------------------------------------------

void PlayerController::AddForce(const glm::vec3& force, qv::ForceMode mode) {
    if (isGamePlaying)
        AddSimulationForce(force, mode);
}

// Has no isGamePlaying check, unlike AddForce, so it also acts outside a race. FixedUpdate then
// zeroes the velocity of a body that is not kinematic.
void PlayerController::AddSimulationForce(const glm::vec3& force, qv::ForceMode mode) {
    if (qv::RigidBody* body = GetRigidbody())
        body->AddForce(force, mode);
}

void PlayerController::ResetVelocity() {
    if (qv::RigidBody* body = GetRigidbody())
        body->SetVelocity(glm::vec3(0.0f));
}

void PlayerController::ResetYVelocityZero() {
    if (qv::RigidBody* body = GetRigidbody()) {
        glm::vec3 v = body->Velocity();
        v.y = 0.0f;
        body->SetVelocity(v);
    }
}

// Turns the visual root only, never the racer's transform, so physics is unaffected. A move
// direction with x = -1 gives a yaw of 180 degrees; zero or positive x gives none.
void PlayerController::UpdateRotation() {
    if (qv::Transform* root = VisualRoot())
        root->SetLocalEulerAngles(motion.GetMoveDirection().x < 0.0f ? glm::vec3(0.0f, 180.0f, 0.0f)
                                                                     : glm::vec3(0.0f));
}

// Turns the visual immediately, because Update does so only during a race and in the free states.
void PlayerController::SetStartDirection(const glm::vec3& direction) {
    motion.SetMoveDirection(direction);
    UpdateRotation();
}

void PlayerController::UpdateRotationAngle(const glm::vec3& angles) {
    if (qv::Transform* root = VisualRoot())
        root->SetLocalEulerAngles(angles);
}

// Refuses once the laps are done: with a lap count of 3, completed counts 0 to 2 may jump and 3
// may not. Otherwise the motion object decides, and its answer is returned.
bool PlayerController::Jump() {
    if (currentLapCount < IRaceHost::Get().LapCount())
        return motion.Jump();
    return false;
}

void PlayerController::TrampolineJump(const glm::vec3& force, TrampolineJumpType jumpType) {
    if (isGamePlaying)
        motion.TrampolineJump(force, jumpType);
}

// Changes only the local z, so the x and y that others gave the visual root survive.
void PlayerController::UpdatePlayerPosition() {
    if (qv::Transform* root = VisualRoot()) {
        glm::vec3 p = root->LocalPosition();
        root->SetLocalPosition({p.x, p.y, zOffset});
    }
}

// Pulls the visual in to a fifth of its usual depth offset: a zOffset of 2 puts it at 0.4.
// UpdatePlayerPosition restores the full offset.
void PlayerController::ResetAnimOffset() {
    if (qv::Transform* root = VisualRoot()) {
        glm::vec3 p = root->LocalPosition();
        root->SetLocalPosition({p.x, p.y, zOffset * 0.2f});
    }
}

// Clears the depth offset as well as x and y, so UpdatePlayerPosition is needed afterwards where
// zOffset should apply again.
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
    // Without an animator, this and the setters below do nothing and GetAnimBool answers false, so
    // callers need no check of their own.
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

// Acts for "Rope" alone. Up to 0.5 the clip plays at normal speed, then the rate climbs without a
// jump: 0.75 gives 1.5 and 1.0 gives 2.0. The rate applies to the whole animator, so it lasts
// until ResetAnimaSpeed or ResetAnimation.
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

// Tilts the animator's own transform and keeps its x and y angles. When that object is not the
// visual root, the left or right facing set by UpdateRotation stays independent of it.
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

// Inactive racers ignore the event. The reset comes first, so velocity is cleared before the body
// turns kinematic, and a kinematic body then ignores forces until OnGameStarted.
void PlayerController::OnLevelCreated(Level* currentLevel) {
    if (!isPlayerActive)
        return;
    ResetPlayer();
    if (qv::RigidBody* body = GetRigidbody()) {
        body->SetKinematic(true);
        body->SetCollisionDetection(qv::CollisionDetectionMode::Discrete);
    }
    // Set after ResetPlayer, so that resetting the motion values cannot replace the level's
    // direction.
    motion.SetMoveDirection(IRaceHost::Get().GetStartDirection(currentLevel));
    PlayAnim("Idle", 0, 0.0f);
}

void PlayerController::OnGameStarted(Level* currentLevel) {
    if (!isPlayerActive)
        return;
    if (qv::RigidBody* body = GetRigidbody()) {
        body->SetKinematic(false);
        // Continuous detection considers the path between two steps, so a fast racer does not pass
        // through thin colliders; a waiting kinematic body can do with the cheaper discrete test.
        body->SetCollisionDetection(qv::CollisionDetectionMode::Continuous);
    }
    // From here Update and FixedUpdate drive the racer. ResetPlayer and DeActivePlayer clear the
    // flag; OnGameFinished does not touch it.
    isGamePlaying = true;
    curGameMode = IRaceHost::Get().CurGameMode();
    SetAnimTrigger("Start");
    const glm::vec3 start = IRaceHost::Get().GetStartDirection(currentLevel);
    if (start != motion.GetMoveDirection())
        motion.SetMoveDirection(start);
    // The racer may have been moved since ResetPlayer stored its position, and a repair must not
    // take it back to the old place.
    lastFinitePosition = GetTransform().Position();
}

// Each subscribed racer gets this event, so the checks keep inactive racers and real opponents
// from reporting the score. The mode is asked of the host; the parameter is ignored.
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

// Besides hiding the visual, this makes the racer ignore level and start events until
// SetActivePlayer is called.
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

// Returns the racer to its state before a race, at its current position. Obstacle controllers have
// to let go first: one that still held the racer could undo the parent, velocity and state set
// further down.
void PlayerController::ResetPlayer() {
    StopControls();
    StopAllRoutines();
    motion.ForgetRoutines();
    if (characterPending)
        StartRoutine(AfterFirstFrame());  // a reset in the first frame must not lose the skin set-up

    ResetTrigger();
    ResetAnimation();

    // A swing parents the racer to its hang point; the racer goes back where it lived.
    GetTransform().SetParent(homeParent ? &homeParent->GetTransform() : nullptr, true);
    ResetVelocity();
    GetTransform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // A reset takes the racer to be standing, whereas CheckFinite chooses OnAir because its stored
    // position may be above the ground.
    curPlayerState = PlayerState::OnGround;

    ResetAreaForce();
    if (IRacerVisual* v = Visual())
        v->HideParticleEffect();
    UpdatePlayerPosition();

    motion.ResetValues();
    currentLapCount = 0;
    isGamePlaying = false;
    canInteraction = true;
    isUpdateRank = true;
    lastFinitePosition = GetTransform().Position();
}

// Undoes what obstacles and SetAnimaSpeed may have left in the animator: a raised speed, set flags
// and run or hand numbers. A flag left true could carry an obstacle pose into the next race, so a
// new obstacle flag belongs in this list too.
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

// Brings the trigger back to the racer's origin, unrotated and at scale 1. FinishSetTrigger may
// have hung it below the visual, where it would otherwise remain.
void PlayerController::ResetTrigger() {
    qv::Component* trigger = curTrigger.Get();
    if (!trigger)
        return;
    qv::Transform& t = trigger->GetTransform();
    t.SetParent(&GetTransform(), false);
    t.SetLocalPosition(glm::vec3(0.0f));
    t.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    t.SetLocalScale(glm::vec3(1.0f));
}

void PlayerController::FinishSetTrigger() {
    qv::Component* trigger = curTrigger.Get();
    if (!trigger)
        return;
    qv::Transform* center = nullptr;
    if (IRacerVisual* v = Visual())
        center = v->BikeCenterPoint();
    // Without a bike centre, the trigger hangs on the visual root, or on the racer itself if there
    // is none.
    if (!center)
        center = VisualRoot() ? VisualRoot() : &GetTransform();
    qv::Transform& t = trigger->GetTransform();
    t.SetParent(center, true);
    // Only the position is overwritten; rotation and scale stay as the parent change leaves them,
    // unlike in ResetTrigger.
    t.SetLocalPosition(glm::vec3(0.0f));
}

void PlayerController::SetShowState() {
    if (qv::Transform* root = VisualRoot())
        root->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // Awake may have found no animator, so the visual is asked again before playing; if it has
    // none either, PlayAnim does nothing.
    if (!currentAnim)
        if (IRacerVisual* v = Visual())
            currentAnim = v->GetAnim();
    PlayAnim("Idle", 0, 0.0f);
}

// Same steps as SetShowState but with the run clip. It changes only the look: isGamePlaying stays
// as it is, so the racer does not start to move.
void PlayerController::SetRunState() {
    if (qv::Transform* root = VisualRoot())
        root->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (!currentAnim)
        if (IRacerVisual* v = Visual())
            currentAnim = v->GetAnim();
    PlayAnim(GameDefine::RunName, 0, 0.0f);
}

// Reaches a test brain as well as an opponent's own. Without a brain the value is only warned
// about and not kept, so it has to be set again once a brain is added.
void PlayerController::SetAIHardness(int value) {
    if (IRacerBrain* brain = Brain())
        brain->SetAIHardnessLevel(value);
    else
        qv::Log::Warning("ai player script is null");
}

}  // namespace quorvex
