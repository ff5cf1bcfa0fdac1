#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/shared/GameDefine.h"

namespace quorvex {

class Key;
class NavMeshManager;
class PlayerController;

/// The level of one race: the root component of a level template ("Prefabs/Levels/" + name). It
/// knows the start and finish markers, drives the level's live ranking (NavMeshManager) while an
/// elimination race runs, and owns the level's key: whether this race offers one (CheckShowKey),
/// showing and hiding it over the key point, and what happens when a racer reaches it (EatKey).
/// Field format for level authors: docs/level-objects.md.
///
/// A level lives from the race manager's CreateLevel of its race to CreateLevel of the next one.
/// The key object is created once, on first need, and reused. Stored progress (keys owned, the key
/// season, the stage-taken flags) goes through PlayerPrefsManager. Main thread only; nothing here
/// throws; a level without markers, ranking or key point does without them.
class Level : public qv::Component {
    QV_COMPONENT(Level)
  public:
    /// Resource path of the key object.
    static constexpr const char* KeyResource = "Prefabs/Items/Key";
    /// The key's offer follows the season table up to this many keys owned.
    static constexpr int MaxKeysOffered = 3;

    // --- fields, in the designer's order ----------------------------------------------------------
    /// Start marker: its position is the start of all racers, its forward direction theirs.
    qv::Ref<qv::GameObject> startPostion;
    /// Finish marker, target of the ranking paths.
    qv::Ref<qv::GameObject> finishPostion;
    /// The level's live ranking; may be absent.
    qv::Ref<NavMeshManager> navMesh;
    /// The race on this level is running (between GameStartedEvent and GameFinishedEvent).
    bool isGamePlaying = false;
    /// The racers of this race, taken from the race manager before the first frame.
    std::vector<qv::Ref<PlayerController>> players;
    /// Where the key floats; a level without it has no key.
    qv::Ref<qv::GameObject> keyPoint;
    /// The key object, created from KeyResource under `keyPoint` on first need.
    qv::Ref<qv::GameObject> KeyEnableObj;
    /// This race offers a key (decided by CheckShowKey).
    bool IsCanShowKey = false;
    /// A good rider's lap of this level in seconds (designer-set; the level checker compares bots'
    /// laps with it). 0: not stated.
    float parTime = 0.0f;

    /// Designer fields: startPostion, finishPostion, navMesh, keyPoint, parTime.
    static void DescribeFields(qv::FieldTableBuilder<Level>& b);

    // --- hooks ---------------------------------------------------------------------------------
    /// Subscribes to the race start and finish (the level is created before the start).
    void Awake() override;
    /// Takes the race manager's active racers and hands them to the ranking with the finish.
    void Start() override;
    /// While an elimination race runs: UpdateRanks.
    void Update() override;
    /// isGamePlaying = false; ends both subscriptions.
    void OnDestroy() override;

    // --- operations ----------------------------------------------------------------------------
    /// World position of `startPostion`; the level's own position without one.
    glm::vec3 GetStartPosition() const;
    /// Decides whether this race offers a key and sets IsCanShowKey to the answer: always with the
    /// ShowKey switch; never with MaxKeysOffered or more keys owned; otherwise only in an
    /// elimination race, by the season's KeyFlag of this stage (beyond the table: every KeyLevelDelta
    /// stages of the looped seasons), unless the stage's key was taken in this key season. Reaching
    /// a new season clears the stage-taken flags.
    bool CheckShowKey();
    /// Without an offer: hides the key object (if any) and the key effects. Otherwise, with a key
    /// point: creates the key object there on first need; `isEnable` false keeps it hidden (with the
    /// key effects), true shows it with its sparkle, bobbing over the point.
    void ShowKey(bool isEnable);
    /// Ends the offer and deactivates the key object.
    void HideKey();
    /// `mplayer` reached the key during its last lap: with an offer, the key goes (pick-up burst);
    /// the human racer also gets it — the stage is marked taken, the HUD's key panel opens and the
    /// count goes up by one; the key flies to the HUD unless MaxKeysOffered were already owned.
    /// An opponent only takes it away.
    void EatKey(PlayerController& mplayer, Key* curkey);
    /// Marks the current stage's key as taken in the current season's key season.
    void SetGetKey();
    /// The fly effect ended: the HUD adds the key.
    void FlyFinish();
    /// One pass of the live ranking (navMesh.UpdateRanks), when there is one.
    void UpdateRanks();

  private:
    void OnGameStarted();
    void OnGameFinished(GameDefine::GameMode mode);
    qv::EventToken startedToken;
    qv::EventToken finishedToken;
};

}  // namespace quorvex
