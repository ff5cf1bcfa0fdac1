#pragma once
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/racer/TrampolineJumpType.h"
#include "game/shared/GameDefine.h"

namespace qv {
class Animator;
class RigidBody;
}  // namespace qv

namespace quorvex {

class IRacerBrain;
class IRacerVisual;
class IStopControl;
class JumpManager;
class Level;
class LevelFinish;
class PlatformBase;
class PlayerHeadInfo;
class StateManager;

/// One racer on the track, the human rider and every opponent alike: its physical motion (rigid
/// body, move direction, movement state, the factors obstacles put on speed and jump power, force
/// areas, suspension of the forward drive) and its life within a race (start, laps, finish, reset,
/// rank display, skins). Every other racer component, the opponent brain, the camera and the race
/// manager reach the racer through it. Racer template: assets/Prefabs/Players/Racer.json
/// (docs/racer.md).
///
/// Frame placement (docs/racer.md): the physics-step half runs in FixedUpdate (the state machine
/// looks at the physical state first, then the racer is driven); the frame half runs in Update
/// (tap, state machine, brain, smoke, facing, "YVelocity"). Both run only while `isGamePlaying`.
/// All "now" values are RacerClock::Now().
///
/// Units: scene units, seconds of scaled game time, degrees. Main thread only. Nothing here
/// throws; operations that need a missing part (no rigid body, no animator, no visual) do nothing.
class PlayerController : public qv::Component {
    QV_COMPONENT(PlayerController)
  public:
    using PlayerState = GameDefine::PlayerState;
    using GameMode = GameDefine::GameMode;

    // --- default values the reset goes back to ---------------------------------------------------
    static constexpr float DefaultGravity = 35.0f;
    static constexpr float DefaultClimbGravity = 12.0f;
    static constexpr float DefaultMoveSpeed = 9.5f;
    static constexpr float DefaultJumpPower = 19.5f;
    static constexpr float DefaultDoubleJumpPower = 0.65f;

    // --- fields, in the order the racer's design lists them ---------------------------------------
    /// The racer's visual part (PlayerBase): found in the visual root's subtree at creation; null
    /// when the rig has none. Valid while `curPlayerBaseComponent` is.
    IRacerVisual* curPlayerBase = nullptr;
    /// Root of the visual model (designer-set): turned 180° about y when riding left, shifted in
    /// depth by `zOffset`.
    qv::Ref<qv::GameObject> ParentTransform;
    /// Point whose position the ranking measures (designer-set).
    qv::Ref<qv::GameObject> NavPoint;
    /// Current movement state.
    PlayerState curPlayerState = PlayerState::OnGround;
    /// Mode of the running race, copied from the race manager at the start.
    GameMode curGameMode = GameMode::battleRoyale;
    /// This racer's trigger handler (TriggerManager), registered by InitTrigger.
    qv::Ref<qv::Component> CurTrigger;
    /// Downward force added each physics step in the free states.
    float gravity = DefaultGravity;
    /// Base of the growing gravity while sliding down a wall.
    float climbGravity = DefaultClimbGravity;
    /// Base forward speed, units per second.
    float moveSpeed = DefaultMoveSpeed;
    /// Impulse of a jump (N·s); scaled by obstacles; raised back to at least 19.5 on landing outside
    /// a force area.
    float jumpPower = DefaultJumpPower;
    /// Factor on `jumpPower` for the jump in the air.
    float doubleJumpPower = DefaultDoubleJumpPower;
    /// Whether a second jump in the air is allowed (opponents start without it).
    bool doubleJump = true;
    /// Name shown above the head and in rank lists (designer-set for the human racer).
    std::string playerName;
    /// Point the camera follows (designer-set).
    qv::Ref<qv::GameObject> CamTarget;
    /// Depth offset of the visual model (designer-set), so racers side by side do not cover each
    /// other.
    float zOffset = 0.0f;
    /// Downward force while the forward drive is suspended.
    float disabledGravity = 0.0f;
    /// Time the current wall slide began.
    float climbTime = 0.0f;
    /// Time of the last jump; one second later when the jump was made under an area force. Starts
    /// far in the past ("no jump yet"), so that nothing waits on a jump that never happened.
    float lastJumpTime = -100.0f;
    /// Time of the last jump, always the real one (starts far in the past as well).
    float LastJumpPlayTime = -100.0f;
    /// Speed factor of the applied force area.
    float areaSpeedMultiplier = 1.0f;
    /// Jump factor of the applied force area.
    float areaJumpMultiplier = 1.0f;
    /// Inside a force area's volume.
    bool IsInForceArea = false;
    /// A force area's factors are currently applied.
    bool areaForceApplyed = false;
    /// The applied force area lets wall contact turn the racer round.
    bool wallDirectionUpdate = false;
    /// Obstacles may attach the racer (true after every reset; the race manager clears it at the
    /// finish).
    bool canInteraction = false;
    /// Product of all factors currently on the forward speed.
    float speedMultiplier = 1.0f;
    /// Laps completed.
    int currentLapCount = 0;
    /// Reset with the racer; not otherwise used.
    int currentCoinCout = 0;
    /// Character skin in use.
    std::string activeCharacterId;
    /// Fixed character skin for this racer, or "-1" for the normal choice (designer-set).
    std::string TestCharacterId = "-1";
    /// Bike skin in use.
    std::string activeBikeId;
    /// The racer's stoppable obstacle controllers on its root (found at creation, taken again at each
    /// reset).
    std::vector<IStopControl*> controls;
    /// The forward drive is suspended (DisableMoveForce).
    bool moveForceDisabled = false;
    /// The one extra jump in the air is used up.
    bool doubleJumped = false;
    /// The racer takes part in a running race; all motion runs only while this is set.
    bool isGamePlaying = false;
    /// The racer is one of the racers of the current race.
    bool isPlayerActive = false;
    /// Rank marks above the head are updated.
    bool IsUpdateRank = false;
    /// Direction of travel; normally (±1, 0, 0); obstacles set others (down a pole, along a ladder
    /// or zipline).
    glm::vec3 moveDirection{1.0f, 0.0f, 0.0f};
    /// The racer's body, found on the root at creation.
    qv::Ref<qv::RigidBody> rigid;
    /// Animator of the current character skin.
    qv::Ref<qv::Animator> currentAnim;
    /// Found on the root at creation.
    qv::Ref<StateManager> stateManager;
    /// Found on the root at creation.
    qv::Ref<JumpManager> jumpManager;
    /// The obstacle last attached to; the same one does not attach the racer again until cleared.
    qv::Ref<PlatformBase> lastPlatform;
    /// The running WaitGround routine (0: none).
    qv::RoutineId moveForceCoroutine = 0;
    /// Time the forward drive was suspended.
    float moveDisabledTime = 0.0f;
    /// Driven by an opponent brain (designer-set for opponents; also set when a brain is found).
    bool isAIPlayer = false;
    /// The opponent brain on this racer's root, or null for the human racer.
    IRacerBrain* aiPlayer = nullptr;
    /// Layers that count as ground and walls (designer-set; layer 10 by default).
    int groundLayerMask = 1 << 10;
    /// Racer number (designer-set).
    int playerID = 0;
    /// Raised after every completed lap with the racer (the race manager's finish rules listen).
    static inline qv::Event<PlayerController*> LapFinishedEvent;
    /// Current race position.
    int playerRank = 1;
    /// The racer's current navigation path (written by the ranking).
    std::vector<glm::vec3> path;
    /// Name and rank marks above the head; null when the scene ran out of head-info widgets.
    qv::Ref<PlayerHeadInfo> HeadInfo;
    /// The human racer is driven by an opponent brain for testing.
    bool IsTestAI = false;
    /// The head info is hidden during a back-flip trick.
    bool IsStopHeadinfo = false;

    /// Designer fields for templates.
    static void DescribeFields(qv::FieldTableBuilder<PlayerController>& b);

    // --- hooks ---------------------------------------------------------------------------------
    /// Finds the body, state machine, jump logic, stoppable controllers, visual and brain; state
    /// OnGround; subscribes to the race manager's events.
    void Awake() override;
    /// Decides who drives (brain, test brain or the player) and arranges the skin set-up at the
    /// end of the first frame.
    void Start() override;
    /// The physics-step half: finite check, state machine, motion (see class comment).
    void FixedUpdate() override;
    /// The frame half: tap, state machine, brain, bike smoke, facing, "YVelocity".
    void Update() override;
    /// Ends the event subscriptions.
    void OnDestroy() override;

    // --- queries -------------------------------------------------------------------------------
    PlayerState GetState() const { return curPlayerState; }
    float GetJumpPower() const { return jumpPower; }
    bool IsDoubleJumped() const { return doubleJumped; }
    bool GetDoubleJump() const { return doubleJump; }
    float GetDoubleJumpPower() const { return doubleJumpPower; }
    float GetLastJumpTime() const { return lastJumpTime; }
    float GetLastJumpPlayTime() const { return LastJumpPlayTime; }
    glm::vec3 GetMoveDirection() const { return moveDirection; }
    float GetMoveSpeed() const { return moveSpeed; }
    float GetSpeedMultiplier() const { return speedMultiplier; }
    /// `wallDirectionUpdate`.
    bool GetWallDirectionState() const { return wallDirectionUpdate; }
    /// `canInteraction`.
    bool GetInteractionState() const { return canInteraction; }
    /// `IsInForceArea`.
    bool GetInForceArea() const { return IsInForceArea; }
    bool IsAreaForceApplyed() const { return areaForceApplyed; }
    /// The obstacle last attached to, or null.
    PlatformBase* GetLastPlatform() const;
    /// The racer's body, or null.
    qv::RigidBody* GetRigidbody() const;
    int GetLapCount() const { return currentLapCount; }
    /// `isGamePlaying`.
    bool IsPlayerAlive() const { return isGamePlaying; }
    /// `isPlayerActive`.
    bool PlayerIsActive() const { return isPlayerActive; }
    /// World position of `CamTarget` (the racer's position when it has none).
    glm::vec3 GetCamTarget() const;
    /// The gravity of this physics step: `gravity` in every state but ClimbingDown; there
    /// `climbGravity` + (now − `climbTime`) × `climbGravity` × 2, so a wall slide accelerates.
    float GetGravity() const;
    /// The racer's trigger handler (TriggerManager) registered by InitTrigger, or null.
    qv::Component* GetTrigger() const { return CurTrigger.Get(); }

    // --- setters -------------------------------------------------------------------------------
    /// Sets the movement state (obstacle controllers, the state machine, the trigger handler).
    void UpdateState(PlayerState state) { curPlayerState = state; }
    /// Sets the move direction (not normalized here; keep it a unit vector).
    void SetMoveDirection(const glm::vec3& direction) { moveDirection = direction; }
    /// Sets `doubleJumped` (true: the extra jump is used up).
    void SetDoubleJumpState(bool used) { doubleJumped = used; }
    /// Sets `doubleJump` (whether the extra jump is allowed at all).
    void SetDoubleJump(bool allowed) { doubleJump = allowed; }
    void SetInteractionState(bool value) { canInteraction = value; }
    /// Remembers the obstacle the racer attached to (null allowed).
    void SetLastPlatform(PlatformBase* platform);
    /// Forgets the last obstacle, so that it may attach the racer again.
    void ResetLastPlatform();
    /// The racer left a force area's volume (`IsInForceArea` = false); the factors stay applied.
    void LevelForceArea() { IsInForceArea = false; }
    /// `climbTime` = now: the growing wall-slide gravity starts from its base.
    void UpdateClimbTime();
    /// Stores the racer's navigation path.
    void UpdatePlayerPath(const std::vector<glm::vec3>& points) { path = points; }
    void SetPlayerRank(int rank) { playerRank = rank; }
    /// Sets `playerName`.
    void SetPlayer(const std::string& name) { playerName = name; }
    /// Registers the racer's trigger handler (TriggerManager calls it with itself at creation);
    /// reset and finish move its object.
    void InitTrigger(qv::Component* trigger);

    // --- motion ----------------------------------------------------------------------------------
    /// Adds `force` to the body in `mode` (Force, Impulse or VelocityChange; Δv = J/m for an
    /// impulse), only while `isGamePlaying`.
    void AddForce(const glm::vec3& force, qv::ForceMode mode);
    /// The same without the `isGamePlaying` check.
    void AddSimulationForce(const glm::vec3& force, qv::ForceMode mode);
    /// Velocity = 0.
    void ResetVelocity();
    /// Velocity = (`moveSpeed` × `moveDirection`.x, 0, current z); the speed multiplier is not
    /// applied.
    void ResetYVelocity();
    /// Vertical velocity = 0, the rest kept.
    void ResetYVelocityZero();
    /// Before every tap jump: a ray from the position raised by 1.2 along `moveDirection`, of
    /// length (local scale x × 0.5 + 0.1), against `groundLayerMask`; when it hits and the racer is
    /// OnGround, the velocity becomes 0, so a racer pressed against a step jumps straight up.
    void CheckStopped();
    /// First wall touch: only OnAir and more than 0.2 s after `lastJumpTime`: vertical velocity ×
    /// 0.4.
    void CheckFirstTouch();
    /// `moveDirection` = −`moveDirection`.
    void ReverseMoveDirection() { moveDirection = -moveDirection; }
    /// Facing: the visual root's local rotation (0, 180, 0) when `moveDirection`.x < 0, else zero.
    void UpdateRotation();
    /// `moveDirection` = `direction`, then UpdateRotation (the race manager places racers with it).
    void SetStartDirection(const glm::vec3& direction);
    /// Sets the visual root's local rotation angles (degrees; the zipline uses it).
    void UpdateRotationAngle(const glm::vec3& angles);
    /// Removes an applied area force first, then `speedMultiplier` ×= `multiplier`.
    void UpdateSpeedMultiplier(float multiplier);
    /// Removes an applied area force first, then `speedMultiplier` = 1.
    void ResetSpeed();
    /// `speedMultiplier` = max(it, 1); `jumpPower` = max(it, 19.5).
    void CheckSpeed();
    /// `jumpPower` ×= `multiplier`.
    void UpdateJumpPower(float multiplier) { jumpPower *= multiplier; }
    /// `jumpPower` = 19.5.
    void ResetJumpPower() { jumpPower = DefaultJumpPower; }
    /// `lastJumpTime` = now (now + 1 under an applied area force); `LastJumpPlayTime` = now.
    void UpdateLastJumpTime();
    /// True when more than 0.1 s have passed since `lastJumpTime`.
    bool IsJumped() const;
    /// Whether a tap could jump now (the opponent brain asks before it taps): false on a zipline,
    /// false in the air without an extra jump left, true otherwise.
    bool CanJump() const;
    /// The tap. Only while the lap count is below the race's lap count it goes to JumpManager::Jump
    /// and returns whether the tap was taken; false otherwise.
    bool Jump();
    /// A trampoline launch with impulse `force` and trick `jumpType`, only while `isGamePlaying`.
    void TrampolineJump(const glm::vec3& force, TrampolineJumpType jumpType);
    /// Applies a force area's factors once (ignored while one is applied): hand effect, optional
    /// hand-over-hand animation, no extra jump, `speedMultiplier` ×= `multiplier`, `jumpPower` ×=
    /// `jumpMultiplier`.
    void ApplyAreaForce(float multiplier, float jumpMultiplier, bool iswallDirectionUpdate,
                        bool isForceAnima);
    /// Removes the applied area force (nothing when none is applied): divides its factors out,
    /// stops the hand animation, clears the area flags, resets "RunType" and "Hand".
    void ResetAreaForce();
    /// Suspends the forward drive until the racer is off the air and 0.1 s have passed; meanwhile
    /// only (0, −`newGravity`, 0) pulls it and its horizontal velocity is kept.
    void DisableMoveForce(float newGravity);
    /// DisableMoveForce with the current `gravity`.
    void DisableMoveForce();
    /// Camera look-ahead: −`moveDirection` while climbing a wall, `moveDirection` × 1.5 on a pole,
    /// else `moveDirection`.
    glm::vec3 GetCamDirection() const;
    /// Visual root local position = (its x, its y, `zOffset`).
    void UpdatePlayerPosition();
    /// Visual root local position = (its x, its y, `zOffset` × 0.2) (swing, rope and finish pose).
    void ResetAnimOffset();
    /// Shows the character model and puts the visual root at local (0, 0, 0) (zipline, previews).
    void ResetAnimaPos();
    /// Plays the jump effect at the world position of the visual's SuccessPoint.
    void ShowJumpFx();

    // --- animator (all act on `currentAnim`; nothing happens without one) -----------------------------
    /// Starts state `name` on `layer` at normalized time `time`.
    void PlayAnim(std::string_view name, int layer, float time);
    /// The same as PlayAnim.
    void SetAnimPlay(std::string_view name, int layer, float time) { PlayAnim(name, layer, time); }
    void SetAnimBool(std::string_view name, bool value);
    void SetAnimInt(std::string_view name, int value);
    void SetAnimFloat(std::string_view name, float value);
    void SetAnimTrigger(std::string_view name);
    /// A bool parameter (false without an animator).
    bool GetAnimBool(std::string_view name) const;
    /// Only for `name` "Rope": playback speed (speed − 0.5) × 2 + 1 when speed > 0.5, else 1.
    void SetAnimaSpeed(std::string_view name, float speed);
    /// Playback speed 1.
    void ResetAnimaSpeed();
    /// Sets the model's local rotation angles (the animator's object).
    void SetAnimRotation(const glm::vec3& angles);
    /// Sets only the model's z angle.
    void SetAnimaRotationZ(float angle);
    /// The model's z angle (0 without an animator).
    float GetAnimaRotationZ() const;
    /// Zeroes the model's z angle.
    void ReSetAnimaRotationZ();

    // --- lifecycle (race manager, screens, trigger handler) ------------------------------------------
    /// StartSearchingEvent: UpdateCharacter.
    void OnSearchStarted();
    /// LevelCreatedEvent (active racers only): reset, body kinematic and discrete, start
    /// direction, "Idle".
    void OnLevelCreated(Level* currentLevel);
    /// GameStartedEvent (active racers only): body dynamic and continuous, riding, mode from the
    /// race manager, trigger "Start", start direction.
    void OnGameStarted(Level* currentLevel);
    /// GameFinishedEvent: for the active human racer of an elimination race, tells the opponent
    /// director the rank.
    void OnGameFinished(GameMode gameMode, int userScore);
    /// Makes the racer one of the race (`isPlayerActive`) and shows its model.
    void SetActivePlayer();
    /// Takes the racer out of the race and hides its model.
    void DeActivePlayer();
    /// Full reset: obstacle controllers and routines stopped, trigger and animator reset, detached,
    /// at rest, unrotated, OnGround, area force removed, effects hidden, every value back to its
    /// default, not riding (`isGamePlaying` false), `canInteraction` and `IsUpdateRank` true.
    void ResetPlayer();
    /// End of the race for the human racer: reset; when `winState`, also the winner's pose and the
    /// dance of the chosen trick.
    void FinishRace(bool winState);
    /// End of the race for an opponent: reset; when `isWin`, the dance of a random trick.
    void FinishGame(bool isWin);
    /// Elimination: reset, model hidden, burst effect, head info hidden, HUD told.
    void Die();
    /// Puts the trigger handler's object back under the root at zero local pose, scale 1.
    void ResetTrigger();
    /// Puts the trigger handler's object under the bike centre (the finish pose).
    void FinishSetTrigger();
    /// The racer crossed the finish line forward (the trigger handler, during the physics step's
    /// callbacks): the crossing goes to the LapJudge, which completes the laps of one step in
    /// crossing order once the step's callbacks have all run. Without a line (or physics) the lap
    /// completes at once.
    void OnLapFinished(LevelFinish* levelFinish);
    /// Counts the lap and raises LapFinishedEvent (the LapJudge calls it; see OnLapFinished).
    void CompleteLap();
    /// The racer touched the key (the component of type name "Key" on the touched object; the key
    /// belongs to the race flow, so the racer knows it by name only): passed to the race manager
    /// only in the last lap.
    void EatKey(qv::Component* curkey);
    /// A new race position from the ranking: stored; in an elimination race the crown, skull and
    /// HUD follow.
    void UpdateRank(int rank);
    /// Shows the racer's name above its head (search screen); nothing without a head info.
    void ShowHeadName();
    /// Hides the name label; nothing without a head info.
    void HideHeadName();
    /// Stops rank updates of the head info and hides it.
    void HideHeadInfo();
    /// Hides the head info while a back flip plays.
    void HeadInfoStop();
    /// Shows the head info again if HeadInfoStop hid it.
    void HeadInfoReset();
    /// Preview pose: unrotated, animator taken from the visual if none is set, "Idle" from 0.
    void SetShowState();
    /// As SetShowState with "run".
    void SetRunState();
    /// Passes the opponent hardness to the brain; without a brain logs "ai player script is null".
    void SetAIHardness(int value);
    /// Skins (character and bike) from the test id, the opponent director or the progress store;
    /// animator from the visual; head info taken and reset; bike collider on.
    void UpdateCharacter();
    /// Animator back to its race-start values (speed 1, every state bool false, "RunType" and "Hand"
    /// 0, trigger "Finish").
    void ResetAnimation();
    /// The character skin to wear: `testId` unless it is "-1"; else the opponent director's choice
    /// for an opponent or the player's chosen skin.
    std::string GetCharacterId(const std::string& testId) const;
    /// The bike skin to wear: the opponent director's choice or the player's chosen bike.
    std::string GetBikeId() const;
    /// In an elimination race, once the human racer starts its last lap: the race manager shows the
    /// key.
    void UpdateKey();

    /// World position of an attachment point of the visual, or of the visual root (or the racer)
    /// when the rig lacks it. `which`: 0 BikeSmokePos, 1 BikeCenterPoint, 2 SuccessPoint, 3
    /// HeadPoint.
    glm::vec3 AttachPointPosition(int which) const;
    /// The human racer's own racer: not an opponent, or the human racer under a test brain.
    bool IsHumanRacer() const;

  private:
    qv::Routine WaitGround();
    qv::Routine ForceAreaUpdate();
    qv::Routine AfterFirstFrame();
    void MotionStep();
    void StopControls();
    /// True when the body and the racer's numbers are finite; otherwise logs, recovers and false.
    bool CheckFinite();
    IRacerVisual* Visual() const;
    IRacerBrain* Brain() const;
    qv::Transform* VisualRoot() const;

    qv::Ref<qv::Component> curPlayerBaseComponent;  // keeps `curPlayerBase` honest
    qv::Ref<qv::Component> aiPlayerComponent;       // keeps `aiPlayer` honest
    qv::Ref<qv::GameObject> homeParent;             // the parent the racer woke under
    qv::RoutineId forceAreaCoroutine = 0;
    glm::vec3 lastFinitePosition{0.0f};
    bool characterPending = false;  // the end-of-first-frame skin set-up has not run yet
    qv::EventToken searchToken, levelToken, startToken, finishToken;
};

}  // namespace quorvex
