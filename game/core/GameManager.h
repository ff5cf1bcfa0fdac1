#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/assets/FieldTable.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/core/GameDefine.h"
#include "game/core/SceneSingleton.h"
#include "game/core/UserActionOnFinish.h"
#include "game/data/DataReader.h"
#include "game/data/LevelData.h"
#include "game/racer/IRaceHost.h"
#include "game/racer/RaceEvents.h"

namespace qv {
class GameObject;
}

namespace quorvex {

class Key;
class Level;
class PlayerController;
class StartMarker;

/// The race manager of the game scene: it chooses the mode, racers and laps of each race, creates
/// the level from its template, places the racers, runs the start countdown, applies the finish
/// rule of the mode to every completed lap, stages the celebration or the defeat, and after the
/// result carries out the player's choice (next race, retry, menu) with the pacing of
/// interstitial adverts. It also answers the reward-screen and daily-bonus checks, owns the season
/// arithmetic on the level table, and forwards the key operations to the level.
///
/// Scene singleton; also the racers' race host (IRaceHost), installed in Awake and cleared in
/// OnDestroy. Racers are permanent scene objects listed in `players` (index 0 the human rider).
/// Timed steps are routines of this component (scaled game time); advert pacing uses real time
/// (qv::Time::RealtimeSinceStartup). Screens are reached through the thin interfaces of game/ui/.
/// Main thread only; nothing here throws (a missing level template or racer is logged and the
/// step is skipped). Doc: docs/race-flow.md.
class GameManager : public SceneSingleton<GameManager>, public IRaceHost {
    QV_COMPONENT(GameManager)
  public:
    using GameMode = GameDefine::GameMode;

    /// Seconds of real time that must pass after an advert before an interstitial may be shown.
    static constexpr float DelayInSecondsBetweenInterstitialAds = 30.0f;
    /// Where level templates live.
    static constexpr const char* LevelFolder = "Prefabs/Levels/";

    // --- the race events (declared beside the racers, RaceEvents.h) -------------------------------
    static inline auto& StartSearchingEvent = RaceEvents::StartSearchingEvent;
    static inline auto& LevelCreatedEvent = RaceEvents::LevelCreatedEvent;
    static inline auto& GameStartedEvent = RaceEvents::GameStartedEvent;
    static inline auto& GameFinishedEvent = RaceEvents::GameFinishedEvent;

    // --- fields, in declared order ---------------------------------------------------------------
    /// Mode of the current or last race.
    GameMode curGameMode = GameMode::battleRoyale;
    /// The level component of the current race, or null (no race yet, or a track without one).
    qv::Ref<Level> currentLevel;
    /// Set when the human racer's race has been decided; cleared when a race starts.
    bool levelComplated = false;
    /// Every racer of the scene (designer-set), index 0 the human rider, then the opponents.
    std::vector<qv::Ref<PlayerController>> players;
    /// Racers in the order their race ended: the eliminated first, the winner last.
    std::vector<qv::Ref<PlayerController>> finishedPlayers;
    /// The current race is a bonus level.
    bool isBonusMode = false;
    /// How many racers, from the front of `players`, take part.
    int activePlayerCount = 3;
    /// Laps of the current race.
    int lapCount = 2;
    /// The player's last choice on the result screen.
    ::quorvex::UserActionOnFinish UserActionOnFinish = ::quorvex::UserActionOnFinish::Nothing;
    /// False at creation, true once a race has started in this run of the app.
    bool GamePlayedFlag = false;
    /// The level table (file order), fetched from DataManager on first need.
    std::shared_ptr<const RecordList<LevelData>> LevelDataList;
    /// Level-table row of the current season, set when a season level is created.
    Record<LevelData> CurLevelData;
    /// Opponent difficulty level in force when the level was created.
    int currentAILevel = 0;
    /// Real time since start-up at which the last advert ended or a rewarded video began; 0 at start.
    float lastInterstitialTime = 0.0f;
    /// An interstitial was requested and has not yet been seen to end.
    bool IsShowInterstitial = false;

    /// Developer override of the level template's resource path (the command line's --race): when
    /// not empty every race builds this template instead of the stage's level.
    std::string LevelPathOverride;

    /// Designer fields ("players").
    static void DescribeFields(qv::FieldTableBuilder<GameManager>& b);

    // --- hooks ---------------------------------------------------------------------------------
    /// Registers the singleton and the race host; GamePlayedFlag false; fetches the level table;
    /// counts the run for the daily bonus (BonusFirstCheck 0 → 1 → 2).
    void Awake() override;
    /// Subscribes to the racers' laps and the interstitial-closed message; repairs a finished season
    /// (CheckSeasonState).
    void Start() override;
    /// Ends the subscriptions and the race-host registration.
    void OnDestroy() override;
    /// Focus back: reminders cleared, a pending interstitial counts as ended. Focus lost: the
    /// reminder is scheduled. Both: the store is flushed.
    void OnApplicationFocus(bool focused) override;
    /// Schedules the reminder.
    void OnApplicationQuit() override;

    // --- race start ------------------------------------------------------------------------------
    /// Begins a race of the current stage: a bonus race (the human alone over LapCountOnBonus laps)
    /// when ShouldGoBonusMode, else an elimination race of 3 racers and 2 laps (1 and 1 under the
    /// isOnePlayer or TestAI switch; not started while nobody listens to StartSearchingEvent).
    /// Raises StartSearchingEvent.
    void StartSearching();
    /// Begins the tutorial race: one racer, one lap, mode tutorial. Raises StartSearchingEvent.
    void StartTutorial();
    /// Creates the level, sends the stage analytics of an elimination race, and runs the countdown
    /// (the race starts 3.0 s plus one frame later; the tutorial waits for TutorialTapStart).
    /// False, after an error line and with nothing changed, when there is no level to race on (no
    /// level-table row for the season, or a template that does not load).
    bool StartGame();
    /// Tutorial only: the player's first tap starts the race.
    void TutorialTapStart();
    /// Activates the racers, replaces the level object with a new one from its template, prepares
    /// the key, raises LevelCreatedEvent, places every racer at the start and gives each opponent
    /// its hardness, and puts the camera in place.
    void CreateLevel();
    /// Gives every racer the start rank of its position + 1.
    void SetPlayerRanksForStart();
    /// Activates the first `activePlayerCount` racers and deactivates the rest (TestAI: only racer 1).
    void SetActivePlayers();

    // --- queries ---------------------------------------------------------------------------------
    /// The human racer (players[0]), or null when the scene lists none.
    PlayerController* GetPlayer() const;
    /// players[index]; null (with an error line) for an index outside the list.
    PlayerController* GetPlayer(int index) const;
    /// New list of the racers whose active flag is set, in `players` order.
    std::vector<PlayerController*> GetActivePlayers() const;
    /// Racers still in the race (their race-running flag set).
    int GetLivePlayerCount() const override;
    /// `finishedPlayers` (the racers still existing), in order.
    std::vector<PlayerController*> GetFinishedPlayers() const;
    /// `isBonusMode`: the current race is a bonus level.
    bool IsInBonusMode() const { return isBonusMode; }
    /// `currentLevel`, or null.
    Level* GetCurrentLevel() const;
    /// The level object of the current race (the instantiated template's root), or null.
    qv::GameObject* GetLevelObject() const { return levelObject.Get(); }
    /// `currentAILevel`.
    int GetCurPlayAILevel() const { return currentAILevel; }
    /// Resets, deactivates and hides the head marker of every racer (menu hides the race scenery).
    void ClearAllPlayer();
    /// Deactivates the level object, if there is one.
    void HideLevel();

    // --- finish rules ----------------------------------------------------------------------------
    /// A racer completed a lap: the rule of the current mode.
    void OnPlayerFinished(PlayerController* player);
    /// Elimination rule: the racer behind when the second-to-last live racer completes a lap is out.
    void BattleRoyaleFinish(PlayerController* CurFinishPlayer);
    /// Fixed-lap rule (bonus levels): the human completing the last lap wins with rank 1.
    void FixedLapFinish(PlayerController* collisionPlayer);
    /// Tutorial rule: as fixed-lap, and the tutorial is marked finished.
    void TutorialFinish(PlayerController* collisionPlayer);
    /// Appends `finishedPlayer` to `finishedPlayers` unless it is already listed.
    void UpdateFinishedPlayers(PlayerController* finishedPlayer);
    /// Starts the human racer's finish routine (celebration or defeat, then GameFinishedEvent).
    void FinishGame(PlayerController* player, bool winState, int rank);
    /// Starts the celebration of an opponent that won after the human was out (no event).
    void AIFinishGame(PlayerController* curplayer);

    // --- seasons (the level table's arithmetic) --------------------------------------------------
    /// The level-table row of season `curLevelnum` (from 1): row n − 1 inside the table, beyond it
    /// the rows from LevelLoopStartIndex on in a loop. Null when the table is empty.
    static Record<LevelData> CalSeasonLevelData(int curLevelnum);
    /// Stages of season `level`: its row's mSublevel_count inside the table, else 3.
    static int GetSubLevelCount(int level);
    /// Season `callevel` ends with a bonus level: callevel ≥ 2 and a multiple of BonusModeFrequency.
    static bool HaveBonusLevel(int callevel);
    /// A season whose stages are all done moves on to the next season, stage 0.
    void CheckSeasonState();

    // --- level and key -----------------------------------------------------------------------------
    /// Prepares the level's key for the coming race (hidden), or hides the key effects.
    void InitLevelKey();
    /// Shows the level's key (the human racer started the last lap).
    void ShowKey() override;
    /// A racer reached the key in its last lap.
    void EatKey(PlayerController& playercon, Key* key) override;
    /// The coming race is a bonus race: the TestBonusLevel switch, or every race of a season with a
    /// bonus level won (stage = stage count).
    bool ShouldGoBonusMode() const;

    // --- between races ---------------------------------------------------------------------------
    /// Carries out the player's choice on the result screen (may show an interstitial first).
    void SetUserActionOnFinish(::quorvex::UserActionOnFinish userAction);
    /// Closes the result screen and starts a new search.
    void TryAgain();
    /// Closes the result screen and opens the menu.
    void NextLevel();
    /// Closes the result screen and opens the menu.
    void ActionExit();
    /// The bonus result screen's replay: StartSearching.
    void RestartBonusLevel();
    /// The bonus result screen's back button: nothing.
    void ExitOnBonus() {}
    /// Quits the application (a quit request to the frame loop).
    void QuitGame();
    /// Shows an interstitial when 30 s of real time have passed since the last advert and the bridge
    /// has one ready; returns whether it was asked for.
    bool ShowInterstitialAds();
    /// An interstitial closed: pacing restarts from now.
    void InterstitialDisplayed();
    /// Starts a rewarded video when one is ready (pacing restarts from now).
    void ShowRewardVideo();
    /// A rewarded video ended (watched or not): pacing restarts from now.
    void RewardedVideoDisplayed(bool completed);
    /// Replaces the pending reminder with one new one (Platform::SetNotification).
    void SetNotification();
    /// The gift box is due after a won elimination race.
    bool CheckShowBoxReward() const;
    /// The chest room is due (3 keys held); re-aims the stored skin target first.
    bool CheckShowChestRoom();
    /// The level-reward bar is due; re-aims the stored bike target first.
    bool CheckShowRewardProgress();
    /// The menu may offer today's daily bonus.
    bool CheckBonusShow() const;
    /// Records that today's daily bonus was taken.
    void GetTodayBonus();

    // --- race host (IRaceHost) -----------------------------------------------------------------
    /// `lapCount`: laps of the race being run.
    int LapCount() const override { return lapCount; }
    /// `curGameMode`: mode of the race being prepared or run.
    GameMode CurGameMode() const override { return curGameMode; }
    /// The start direction of `level` (the current level when null): its start marker's direction,
    /// or the start object's forward in the riding plane; (1, 0, 0) without a level.
    glm::vec3 GetStartDirection(const Level* level) const override;

    /// World position where the racers' feet stand at the start of the current level (the level's
    /// start marker; the origin without a level).
    glm::vec3 GetStartPosition() const;
    /// Stage code of the current position: season × 10 + stage.
    static int StageNumber();
    /// Real time since start-up, the clock of the advert pacing.
    static float RealTimeNow();

  private:
    /// The fixed-lap and tutorial rule: a racer on its last lap is listed as finished; the human
    /// then wins with rank 1. True when the human's race was decided.
    bool FinishOnLastLap(PlayerController* P);
    qv::Routine CountdownToStart();
    qv::Routine FinishGameRoutine(qv::Ref<PlayerController> player, bool winState, int rank);
    qv::Routine AIFinishGameRoutine(qv::Ref<PlayerController> curplayer);
    qv::Routine DelayShowRoutine(void (GameManager::*callback)());
    void DelayShow(void (GameManager::*callback)());
    /// Resource path of the coming race's level template (sets CurLevelData for a season level).
    std::string LevelPathForRace();
    /// The start marker of the level object (or null), for tracks without a Level component.
    const StartMarker* FindStartMarker() const;
    /// Height of the level's start marker (the celebration waits for the racer to be down there).
    float StartHeight() const;
    bool IsHuman(const PlayerController* player) const;

    // The other managers of the scene, each call skipped while its manager is absent.
    void ClearOpponentChoices();
    int CurrentOpponentLevel() const;
    void AttachLevel(qv::GameObject& root);
    void ShowTutorialScenery();
    void ShowTutorialTapStart();
    void FinishTutorialLevel();
    void LayOutBonusCoins();
    void ClearTrackCoins();
    void FollowWithCamera(PlayerController* player);
    void PlaceCamera();
    void StartCameraIntro();
    void StartWinCamera(PlayerController& player, float xOffset);
    void ShowSuccessEffect(PlayerController& player);

    qv::Ref<qv::GameObject> levelObject;
    // The running countdown and finish routines; a new level stops those of the race before it.
    qv::RoutineId countdownRoutine = 0;
    std::vector<qv::RoutineId> finishRoutines;
    qv::EventToken lapToken, interstitialToken;
    bool hostInstalled = false;
};

}  // namespace quorvex
