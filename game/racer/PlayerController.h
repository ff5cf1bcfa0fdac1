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
#include "game/racer/RacerLifecycle.h"
#include "game/racer/RacerMotion.h"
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
class Level;
class LevelFinish;
class PlatformBase;
class PlayerHeadInfo;
class StateManager;

/// One racer on the track, the human rider and every opponent alike: its physical motion (rigid
/// body, move direction, movement state, the factors obstacles put on speed and jump power, force
/// areas, suspension of the forward drive, the jump rules — the work is RacerMotion's) and its life
/// within a race (start, laps, finish, reset, rank display, skins). Every other racer component, the opponent
/// brain, the camera and the race manager reach the racer through it. Racer template:
/// assets/Prefabs/Players/Racer.json (docs/racer.md).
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
    static constexpr float DefaultGravity = RacerMotion::DefaultGravity;
    static constexpr float DefaultClimbGravity = RacerMotion::DefaultClimbGravity;
    static constexpr float DefaultMoveSpeed = RacerMotion::DefaultMoveSpeed;
    static constexpr float DefaultJumpPower = RacerMotion::DefaultJumpPower;
    static constexpr float DefaultDoubleJumpPower = RacerMotion::DefaultDoubleJumpPower;

    // --- fields others read or set -----------------------------------------------------------------
    /// The racer's visual part (PlayerBase): found in the visual root's subtree at creation; null
    /// when the rig has none. Valid while the racer exists; prefer Visual(), which also checks that
    /// the part has not been destroyed.
    IRacerVisual* curPlayerBase = nullptr;
    /// Root of the visual model (designer-set "ParentTransform"): turned 180° about y when riding
    /// left, shifted in depth by `zOffset`.
    qv::Ref<qv::GameObject> parentTransform;
    /// Point whose position the ranking measures (designer-set "NavPoint").
    qv::Ref<qv::GameObject> navPoint;
    /// Mode of the running race, copied from the race manager at the start.
    GameMode curGameMode = GameMode::battleRoyale;
    /// Name shown above the head and in rank lists (designer-set for the human racer).
    std::string playerName;
    /// Laps completed.
    int currentLapCount = 0;
    /// Character skin in use.
    std::string activeCharacterId;
    /// Fixed character skin for this racer, or "-1" for the normal choice (designer-set
    /// "TestCharacterId").
    std::string testCharacterId = "-1";
    /// Bike skin in use.
    std::string activeBikeId;
    /// The racer's stoppable obstacle controllers on its root (found at creation, taken again at each
    /// reset).
    std::vector<IStopControl*> controls;
    /// The racer takes part in a running race; all motion runs only while this is set.
    bool isGamePlaying = false;
    /// Rank marks above the head are updated.
    bool isUpdateRank = false;
    /// Animator of the current character skin.
    qv::Ref<qv::Animator> currentAnim;
    /// Found on the root at creation.
    qv::Ref<StateManager> stateManager;
    /// Driven by an opponent brain (designer-set for opponents; also set when a brain is found).
    bool isAIPlayer = false;
    /// Layers that count as ground and walls (designer-set; layer 10 by default).
    int groundLayerMask = 1 << 10;
    /// Raised after every completed lap with the racer (the race manager's finish rules listen).
    static inline qv::Event<PlayerController*> LapFinishedEvent;
    /// Current race position.
    int playerRank = 1;
    /// The racer's current navigation path (written by the ranking).
    std::vector<glm::vec3> path;
    /// Name and rank marks above the head; null when the scene ran out of head-info widgets.
    qv::Ref<PlayerHeadInfo> headInfo;
    /// The head info is hidden during a back-flip trick.
    bool isStopHeadInfo = false;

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

    // --- queries (the motion's values are RacerMotion's) ----------------------------------------------
    PlayerState GetState() const { return curPlayerState; }
    float GetJumpPower() const { return motion.GetJumpPower(); }
    bool IsDoubleJumped() const { return motion.IsDoubleJumped(); }
    bool GetDoubleJump() const { return motion.GetDoubleJump(); }
    float GetDoubleJumpPower() const { return motion.GetDoubleJumpPower(); }
    float GetLastJumpTime() const { return motion.GetLastJumpTime(); }
    float GetLastJumpPlayTime() const { return motion.GetLastJumpPlayTime(); }
    glm::vec3 GetMoveDirection() const { return motion.GetMoveDirection(); }
    float GetMoveSpeed() const { return motion.GetMoveSpeed(); }
    float GetSpeedMultiplier() const { return motion.GetSpeedMultiplier(); }
    /// The applied force area lets wall contact turn the racer round.
    bool GetWallDirectionState() const { return motion.GetWallDirectionState(); }
    /// `canInteraction`: obstacles may attach the racer.
    bool GetInteractionState() const { return canInteraction; }
    /// Inside a force area's volume.
    bool GetInForceArea() const { return motion.GetInForceArea(); }
    /// A force area's factors are currently applied.
    bool IsAreaForceApplied() const { return motion.IsAreaForceApplied(); }
    /// The obstacle last attached to, or null.
    PlatformBase* GetLastPlatform() const;
    /// The racer's body, or null.
    qv::RigidBody* GetRigidbody() const;
    int GetLapCount() const { return currentLapCount; }
    /// `isGamePlaying`.
    bool IsPlayerAlive() const { return isGamePlaying; }
    /// `isPlayerActive`.
    bool PlayerIsActive() const { return isPlayerActive; }
    /// World position of `camTarget` (the racer's position when it has none).
    glm::vec3 GetCamTarget() const;
    /// The gravity of this physics step: `gravity` in every state but ClimbingDown; there
    /// `climbGravity` + (now − `climbTime`) × `climbGravity` × 2, so a wall slide accelerates.
    float GetGravity() const { return motion.GetGravity(); }
    /// The racer's trigger handler (TriggerManager) registered by InitTrigger, or null.
    qv::Component* GetTrigger() const { return curTrigger.Get(); }
    /// The racer's visual part, or null when the rig has none (or it was destroyed).
    IRacerVisual* Visual() const;
    /// The root of the visual model (`parentTransform`), or null when the rig has none.
    qv::Transform* VisualRoot() const;
    /// The racer's motion and jump rules (obstacle controllers, the tap handler, tests). Lives as
    /// long as the racer.
    RacerMotion& Motion() { return motion; }
    const RacerMotion& Motion() const { return motion; }

    // --- setters -------------------------------------------------------------------------------
    /// Sets the movement state (obstacle controllers, the state machine, the trigger handler).
    void UpdateState(PlayerState state) { curPlayerState = state; }
    /// Sets the move direction (not normalized here; keep it a unit vector).
    void SetMoveDirection(const glm::vec3& direction) { motion.SetMoveDirection(direction); }
    /// Sets `doubleJumped` (true: the extra jump is used up).
    void SetDoubleJumpState(bool used) { motion.SetDoubleJumpState(used); }
    /// Sets `doubleJump` (whether the extra jump is allowed at all).
    void SetDoubleJump(bool allowed) { motion.SetDoubleJump(allowed); }
    void SetInteractionState(bool value) { canInteraction = value; }
    /// Remembers the obstacle the racer attached to (null allowed).
    void SetLastPlatform(PlatformBase* platform);
    /// Forgets the last obstacle, so that it may attach the racer again.
    void ResetLastPlatform();
    /// The racer left a force area's volume (`isInForceArea` = false); the factors stay applied.
    void LevelForceArea() { motion.LevelForceArea(); }
    /// `climbTime` = now: the growing wall-slide gravity starts from its base.
    void UpdateClimbTime() { motion.UpdateClimbTime(); }
    /// Stores the racer's navigation path.
    void UpdatePlayerPath(const std::vector<glm::vec3>& points) { path = points; }
    void SetPlayerRank(int rank) { playerRank = rank; }
    /// Sets `playerName`.
    void SetPlayer(const std::string& name) { playerName = name; }
    /// Registers the racer's trigger handler (TriggerManager calls it with itself at creation);
    /// reset and finish move its object.
    void InitTrigger(qv::Component* trigger);

    // --- motion (RacerMotion does the work) ------------------------------------------------------
    /// Adds `force` to the body in `mode` (Force, Impulse or VelocityChange; Δv = J/m for an
    /// impulse), only while `isGamePlaying`.
    void AddForce(const glm::vec3& force, qv::ForceMode mode);
    /// The same without the `isGamePlaying` check.
    void AddSimulationForce(const glm::vec3& force, qv::ForceMode mode);
    /// Velocity = 0.
    void ResetVelocity();
    /// Velocity = (`moveSpeed` × `moveDirection`.x, 0, current z); the speed multiplier is not
    /// applied.
    void ResetYVelocity() { motion.ResetYVelocity(); }
    /// Vertical velocity = 0, the rest kept.
    void ResetYVelocityZero();
    /// Before every tap jump: a ray from the position raised by 1.2 along `moveDirection`, of
    /// length (local scale x × 0.5 + 0.1), against `groundLayerMask`; when it hits and the racer is
    /// OnGround, the velocity becomes 0, so a racer pressed against a step jumps straight up.
    void CheckStopped() { motion.CheckStopped(); }
    /// First wall touch: only OnAir and more than 0.2 s after `lastJumpTime`: vertical velocity ×
    /// 0.4.
    void CheckFirstTouch() { motion.CheckFirstTouch(); }
    /// `moveDirection` = −`moveDirection`.
    void ReverseMoveDirection() { motion.ReverseMoveDirection(); }
    /// Facing: the visual root's local rotation (0, 180, 0) when `moveDirection`.x < 0, else zero.
    void UpdateRotation();
    /// `moveDirection` = `direction`, then UpdateRotation (the race manager places racers with it).
    void SetStartDirection(const glm::vec3& direction);
    /// Sets the visual root's local rotation angles (degrees; the zipline uses it).
    void UpdateRotationAngle(const glm::vec3& angles);
    /// Removes an applied area force first, then `speedMultiplier` ×= `multiplier`.
    void UpdateSpeedMultiplier(float multiplier) { motion.UpdateSpeedMultiplier(multiplier); }
    /// Removes an applied area force first, then `speedMultiplier` = 1.
    void ResetSpeed() { motion.ResetSpeed(); }
    /// `speedMultiplier` = max(it, 1); `jumpPower` = max(it, 19.5).
    void CheckSpeed() { motion.CheckSpeed(); }
    /// `jumpPower` ×= `multiplier`.
    void UpdateJumpPower(float multiplier) { motion.UpdateJumpPower(multiplier); }
    /// `jumpPower` = 19.5.
    void ResetJumpPower() { motion.ResetJumpPower(); }
    /// `lastJumpTime` = now (now + 1 under an applied area force); `lastJumpPlayTime` = now.
    void UpdateLastJumpTime() { motion.UpdateLastJumpTime(); }
    /// True when more than 0.1 s have passed since `lastJumpTime`.
    bool IsJumped() const { return motion.IsJumped(); }
    /// Whether a tap could jump now (the opponent brain asks before it taps): false on a zipline,
    /// false in the air without an extra jump left, true otherwise.
    bool CanJump() const { return motion.CanJump(); }
    /// The tap. Only while the lap count is below the race's lap count it goes to the jump rules
    /// (RacerMotion::Jump) and returns whether the tap was taken; false otherwise.
    bool Jump();
    /// A trampoline launch with impulse `force` and trick `jumpType`, only while `isGamePlaying`.
    void TrampolineJump(const glm::vec3& force, TrampolineJumpType jumpType);
    /// Applies a force area's factors once (ignored while one is applied): hand effect, optional
    /// hand-over-hand animation, no extra jump, `speedMultiplier` ×= `multiplier`, `jumpPower` ×=
    /// `jumpMultiplier`.
    void ApplyAreaForce(float multiplier, float jumpMultiplier, bool iswallDirectionUpdate,
                        bool isForceAnima) {
        motion.ApplyAreaForce(multiplier, jumpMultiplier, iswallDirectionUpdate, isForceAnima);
    }
    /// Removes the applied area force (nothing when none is applied): divides its factors out,
    /// stops the hand animation, clears the area flags, resets "RunType" and "Hand".
    void ResetAreaForce() { motion.ResetAreaForce(); }
    /// Suspends the forward drive until the racer is off the air and 0.1 s have passed; meanwhile
    /// only (0, −`newGravity`, 0) pulls it and its horizontal velocity is kept.
    void DisableMoveForce(float newGravity) { motion.DisableMoveForce(newGravity); }
    /// DisableMoveForce with the current `gravity`.
    void DisableMoveForce() { motion.DisableMoveForce(); }
    /// Camera look-ahead: −`moveDirection` while climbing a wall, `moveDirection` × 1.5 on a pole,
    /// else `moveDirection`.
    glm::vec3 GetCamDirection() const { return motion.GetCamDirection(); }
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

    // --- lifecycle (race manager, screens, trigger handler; RacerLifecycle does most of the work) -----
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
    /// default, not riding (`isGamePlaying` false), `canInteraction` and `isUpdateRank` true.
    void ResetPlayer();
    /// End of the race for the human racer: reset; when `winState`, also the winner's pose and the
    /// dance of the chosen trick.
    void FinishRace(bool winState) { life.FinishRace(winState); }
    /// End of the race for an opponent: reset; when `isWin`, the dance of a random trick.
    void FinishGame(bool isWin) { life.FinishGame(isWin); }
    /// Elimination: reset, model hidden, burst effect, head info hidden, HUD told.
    void Die() { life.Die(); }
    /// Puts the trigger handler's object back under the root at zero local pose, scale 1.
    void ResetTrigger();
    /// Puts the trigger handler's object under the bike centre (the finish pose).
    void FinishSetTrigger();
    /// The racer crossed the finish line forward (the trigger handler, during the physics step's
    /// callbacks): the crossing goes to the LapJudge, which completes the laps of one step in
    /// crossing order once the step's callbacks have all run. Without a line (or physics) the lap
    /// completes at once.
    void OnLapFinished(LevelFinish* levelFinish) { life.OnLapFinished(levelFinish); }
    /// Counts the lap and raises LapFinishedEvent (the LapJudge calls it; see OnLapFinished).
    void CompleteLap() { life.CompleteLap(); }
    /// The racer touched the key (the component of type name "Key" on the touched object; the key
    /// belongs to the race flow, so the racer knows it by name only): passed to the race manager
    /// only in the last lap.
    void EatKey(qv::Component* curkey) { life.EatKey(curkey); }
    /// A new race position from the ranking: stored; in an elimination race the crown, skull and
    /// HUD follow.
    void UpdateRank(int rank) { life.UpdateRank(rank); }
    /// Shows the racer's name above its head (search screen); nothing without a head info.
    void ShowHeadName() { life.ShowHeadName(); }
    /// Hides the name label; nothing without a head info.
    void HideHeadName() { life.HideHeadName(); }
    /// Stops rank updates of the head info and hides it.
    void HideHeadInfo() { life.HideHeadInfo(); }
    /// Hides the head info while a back flip plays.
    void HeadInfoStop() { life.HeadInfoStop(); }
    /// Shows the head info again if HeadInfoStop hid it.
    void HeadInfoReset() { life.HeadInfoReset(); }
    /// Preview pose: unrotated, animator taken from the visual if none is set, "Idle" from 0.
    void SetShowState();
    /// As SetShowState with "run".
    void SetRunState();
    /// Hands the human racer to an opponent brain ("AIPlayerNew", the brain --autoplay uses) or
    /// gives it back to the player. On: adds the brain (it arms itself from the next frame's
    /// Start) and turns the double jump off, as for any brain; does nothing to an opponent. Off:
    /// removes a brain this call or the all-brains switch gave the human (deferred to the end of
    /// the frame). Returns true when the human is (on) or was (off) driven by such a brain.
    bool SetTestBrain(bool on);
    /// Passes the opponent hardness to the brain; without a brain logs "ai player script is null".
    void SetAIHardness(int value);
    /// Skins (character and bike) from the test id, the opponent director or the progress store;
    /// animator from the visual; head info taken and reset; bike collider on.
    void UpdateCharacter() { life.UpdateCharacter(); }
    /// Animator back to its race-start values (speed 1, every state bool false, "RunType" and "Hand"
    /// 0, trigger "Finish").
    void ResetAnimation();
    /// The character skin to wear: `testId` unless it is "-1"; else the opponent director's choice
    /// for an opponent or the player's chosen skin.
    std::string GetCharacterId(const std::string& testId) const { return life.GetCharacterId(testId); }
    /// The bike skin to wear: the opponent director's choice or the player's chosen bike.
    std::string GetBikeId() const { return life.GetBikeId(); }
    /// In an elimination race, once the human racer starts its last lap: the race manager shows the
    /// key.
    void UpdateKey() { life.UpdateKey(); }

    /// World position of an attachment point of the visual, or of the visual root (or the racer)
    /// when the rig lacks it. `which`: 0 BikeSmokePos, 1 BikeCenterPoint, 2 SuccessPoint, 3
    /// HeadPoint.
    glm::vec3 AttachPointPosition(int which) const;
    /// The human racer's own racer: not an opponent, or the human racer under a test brain.
    bool IsHumanRacer() const;

  private:
    qv::Routine AfterFirstFrame();
    void StopControls();
    /// True when the body and the racer's numbers are finite; otherwise logs, recovers and false.
    bool CheckFinite();
    IRacerBrain* Brain() const;

    RacerMotion motion{*this};
    RacerLifecycle life{*this};
    // Current movement state.
    PlayerState curPlayerState = PlayerState::OnGround;
    // This racer's trigger handler (TriggerManager), registered by InitTrigger.
    qv::Ref<qv::Component> curTrigger;
    // Point the camera follows (designer-set "CamTarget").
    qv::Ref<qv::GameObject> camTarget;
    // Depth offset of the visual model (designer-set), so racers side by side do not cover each
    // other.
    float zOffset = 0.0f;
    // Obstacles may attach the racer (true after every reset; the race manager clears it at the
    // finish).
    bool canInteraction = false;
    // The racer is one of the racers of the current race.
    bool isPlayerActive = false;
    // The racer's body, found on the root at creation.
    qv::Ref<qv::RigidBody> rigid;
    // The obstacle last attached to; the same one does not attach the racer again until cleared.
    qv::Ref<PlatformBase> lastPlatform;
    // The opponent brain on this racer's root, or null for the human racer.
    IRacerBrain* aiPlayer = nullptr;
    // Racer number (designer-set).
    int playerID = 0;
    // The human racer is driven by an opponent brain for testing.
    bool isTestAI = false;

    qv::Ref<qv::Component> curPlayerBaseComponent;  // keeps `curPlayerBase` honest
    qv::Ref<qv::Component> aiPlayerComponent;       // keeps `aiPlayer` honest
    qv::Ref<qv::GameObject> homeParent;             // the parent the racer woke under
    glm::vec3 lastFinitePosition{0.0f};
    bool characterPending = false;  // the end-of-first-frame skin set-up has not run yet
    qv::EventToken searchToken, levelToken, startToken, finishToken;
};

}  // namespace quorvex
