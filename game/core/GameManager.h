#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/assets/FieldTable.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/core/AdvertPacing.h"
#include "game/core/AfterRaceScreen.h"
#include "game/core/BetweenRaces.h"
#include "game/core/FinishRules.h"
#include "game/core/RaceStart.h"
#include "game/core/SeasonManager.h"
#include "game/data/DataReader.h"
#include "game/data/LevelData.h"
#include "game/racer/IRaceHost.h"
#include "game/racer/RaceEvents.h"
#include "game/shared/GameDefine.h"
#include "game/shared/ComponentSingleton.h"
#include "game/shared/UserActionOnFinish.h"

namespace qv {
class GameObject;
}

namespace quorvex {

class Key;
class Level;
class PlayerController;
class StartMarker;

/// The race manager of the game scene. It owns the race's state — mode, racers, laps, level,
/// finished racers — and the operations on it, each of which forwards to the one-job part
/// that does the work:
///   RaceStart     mode, racers and laps of a race, the level from its template, the countdown;
///   FinishRules   the finish rule of the mode for every completed lap, the celebration, the result;
///   BetweenRaces  the after-race step (reward screens, the season's outcome), the reward and
///                 daily-bonus decisions, the player's choice on the result screen;
///   AdvertPacing  interstitials against rewarded videos, the app's focus and the reminder.
/// The season arithmetic on the level table is SeasonManager's; the operations of that name here
/// forward to it. The level's key operations forward to the level.
///
/// Scene singleton; also the racers' race host (IRaceHost), installed in Awake and cleared in
/// OnDestroy. Racers are permanent scene objects listed in `players` (index 0 the human rider).
/// Timed steps are routines of this component (scaled game time); advert pacing uses real time.
/// Screens are reached through the thin interfaces IUI* (game/core), which they install. Main
/// thread only; nothing here throws (a missing level template or racer is logged and the step is
/// skipped). Doc: docs/race-flow.md.
class GameManager : public SceneSingleton<GameManager>, public IRaceHost {
    QV_COMPONENT(GameManager)
  public:
    using GameMode = GameDefine::GameMode;

    /// Seconds of real time that must pass after an advert before an interstitial may be shown.
    static constexpr float DelayInSecondsBetweenInterstitialAds =
        AdvertPacing::DelayInSecondsBetweenInterstitialAds;
    /// Where level templates live.
    static constexpr const char* LevelFolder = "Prefabs/Levels/";

    // --- the race events (declared beside the racers, RaceEvents.h) -------------------------------
    static inline auto& StartSearchingEvent = RaceEvents::StartSearchingEvent;
    static inline auto& LevelCreatedEvent = RaceEvents::LevelCreatedEvent;
    static inline auto& GameStartedEvent = RaceEvents::GameStartedEvent;
    static inline auto& GameFinishedEvent = RaceEvents::GameFinishedEvent;

    // --- fields others read or set ---------------------------------------------------------------
    /// Mode of the current or last race.
    GameMode curGameMode = GameMode::battleRoyale;
    /// Every racer of the scene (designer-set), index 0 the human rider, then the opponents.
    std::vector<qv::Ref<PlayerController>> players;
    /// The level table (file order), fetched from DataManager on first need (SeasonManager).
    std::shared_ptr<const RecordList<LevelData>> levelDataList;
    /// Developer override of the level template's resource path (the command line's --race): when
    /// not empty every race builds this template instead of the stage's level.
    std::string levelPathOverride;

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

    // --- race start (RaceStart) -----------------------------------------------------------------
    /// Begins a race of the current stage: a bonus race (the human alone over LapCountOnBonus laps)
    /// when ShouldGoBonusMode, else an elimination race of 3 racers and 2 laps (1 and 1 under the
    /// isOnePlayer or TestAI switch; not started while nobody listens to StartSearchingEvent).
    /// Raises StartSearchingEvent.
    void StartSearching() { raceStart.StartSearching(); }
    /// Begins the tutorial race: one racer, one lap, mode tutorial. Raises StartSearchingEvent.
    void StartTutorial() { raceStart.StartTutorial(); }
    /// Creates the level, sends the stage analytics of an elimination race, and runs the countdown
    /// (the race starts 3.0 s plus one frame later; the tutorial waits for TutorialTapStart).
    /// False, after an error line and with nothing changed, when there is no level to race on (no
    /// level-table row for the season, or a template that does not load).
    bool StartGame() { return raceStart.StartGame(); }
    /// Tutorial only: the player's first tap starts the race.
    void TutorialTapStart() { raceStart.TutorialTapStart(); }
    /// Activates the racers, replaces the level object with a new one from its template, prepares
    /// the key, raises LevelCreatedEvent, places every racer at the start and gives each opponent
    /// its hardness, and puts the camera in place.
    void CreateLevel() { raceStart.CreateLevel(); }
    /// Gives every racer the start rank of its position + 1.
    void SetPlayerRanksForStart() { raceStart.SetPlayerRanksForStart(); }
    /// Activates the first `activePlayerCount` racers and deactivates the rest (TestAI: only racer 1).
    void SetActivePlayers() { raceStart.SetActivePlayers(); }

    // --- queries ---------------------------------------------------------------------------------
    /// The human racer (players[0]), or null when the scene lists none.
    PlayerController* GetPlayer() const;
    /// players[index]; null (with an error line) for an index outside the list.
    PlayerController* GetPlayer(int index) const;
    /// New list of the racers whose active flag is set, in `players` order.
    std::vector<PlayerController*> GetActivePlayers() const;
    /// Racers still in the race (their race-running flag set).
    int GetLivePlayerCount() const override;
    /// `finishedPlayers` (the racers still existing), in order: the eliminated first, the winner last.
    std::vector<PlayerController*> GetFinishedPlayers() const;
    /// `isBonusMode`: the current race is a bonus level.
    bool IsInBonusMode() const { return isBonusMode; }
    /// `currentLevel`: the level component of the current race, or null (no race yet, or a track
    /// without one).
    Level* GetCurrentLevel() const;
    /// The level object of the current race (the instantiated template's root), or null.
    qv::GameObject* GetLevelObject() const { return levelObject.Get(); }
    /// `currentAILevel`: the opponent difficulty level in force when the level was created.
    int GetCurPlayAILevel() const { return currentAILevel; }
    /// `levelCompleted`: the human racer's race has been decided; cleared when a race starts.
    bool IsLevelCompleted() const { return levelCompleted; }
    /// How many racers, from the front of `players`, take part.
    int ActivePlayerCount() const { return activePlayerCount; }
    /// False at creation, true once a race has started in this run of the app.
    bool GamePlayedFlag() const { return gamePlayedFlag; }
    /// Level-table row of the current season, set when a season level is created (null before).
    const Record<LevelData>& CurLevelData() const { return curLevelData; }
    /// Resets, deactivates and hides the head marker of every racer (menu hides the race scenery).
    void ClearAllPlayer();
    /// Deactivates the level object, if there is one.
    void HideLevel();

    // --- finish rules (FinishRules) ----------------------------------------------------------------
    /// A racer completed a lap: the rule of the current mode.
    void OnPlayerFinished(PlayerController* player) { finishRules.OnPlayerFinished(player); }
    /// Elimination rule: the racer behind when the second-to-last live racer completes a lap is out.
    void BattleRoyaleFinish(PlayerController* curFinishPlayer) {
        finishRules.BattleRoyaleFinish(curFinishPlayer);
    }
    /// Fixed-lap rule (bonus levels): the human completing the last lap wins with rank 1.
    void FixedLapFinish(PlayerController* collisionPlayer) { finishRules.FixedLapFinish(collisionPlayer); }
    /// Tutorial rule: as fixed-lap, and the tutorial is marked finished.
    void TutorialFinish(PlayerController* collisionPlayer) { finishRules.TutorialFinish(collisionPlayer); }
    /// Appends `finishedPlayer` to `finishedPlayers` unless it is already listed.
    void UpdateFinishedPlayers(PlayerController* finishedPlayer) {
        finishRules.UpdateFinishedPlayers(finishedPlayer);
    }
    /// Starts the human racer's finish routine (celebration or defeat, then GameFinishedEvent).
    void FinishGame(PlayerController* player, bool winState, int rank) {
        finishRules.FinishGame(player, winState, rank);
    }
    /// Starts the celebration of an opponent that won after the human was out (no event).
    void AIFinishGame(PlayerController* curplayer) { finishRules.AIFinishGame(curplayer); }

    // --- seasons (SeasonManager's arithmetic on the level table) --------------------------------------
    /// See SeasonManager::CalSeasonLevelData.
    static Record<LevelData> CalSeasonLevelData(int curLevelnum) {
        return SeasonManager::CalSeasonLevelData(curLevelnum);
    }
    /// See SeasonManager::GetSubLevelCount.
    static int GetSubLevelCount(int level) { return SeasonManager::GetSubLevelCount(level); }
    /// See SeasonManager::HaveBonusLevel.
    static bool HaveBonusLevel(int callevel) { return SeasonManager::HaveBonusLevel(callevel); }
    /// See SeasonManager::CheckSeasonState.
    static void CheckSeasonState() { SeasonManager::CheckSeasonState(); }
    /// Stage code of the current position: season × 10 + stage.
    static int StageNumber() { return SeasonManager::StageNumber(); }

    // --- level and key -----------------------------------------------------------------------------
    /// Prepares the level's key for the coming race (hidden), or hides the key effects.
    void InitLevelKey();
    /// Shows the level's key (the human racer started the last lap).
    void ShowKey() override;
    /// A racer reached the key in its last lap.
    void EatKey(PlayerController& playercon, qv::Component* key) override;
    /// The coming race is a bonus race: the TestBonusLevel switch, or every race of a season with a
    /// bonus level won (stage = stage count).
    bool ShouldGoBonusMode() const;

    // --- after the race (BetweenRaces) ---------------------------------------------------------------
    /// The after-race step, called when GameFinishedEvent(mode, rank) arrives: records the mode and
    /// rank and returns the first screen to open. Tutorial: Menu. Bonus race: the season's outcome is
    /// applied, BonusResult. Otherwise the stage's win or lose analytics are sent; a won elimination
    /// race then offers the first due of GiftBox, ChestRoom, LevelReward (each decided with the stage
    /// just played); when none is due, or after a loss, the season's outcome is applied and the
    /// answer is Result.
    AfterRaceScreen OnRaceFinished(GameMode mode, int rank) {
        return betweenRaces.OnRaceFinished(mode, rank);
    }
    /// A reward screen of the after-race step closed: the next due reward screen, or Result (the
    /// season's outcome applied first). Any other screen is returned unchanged.
    AfterRaceScreen OnRewardScreenClosed(AfterRaceScreen closed) {
        return betweenRaces.OnRewardScreenClosed(closed);
    }
    /// The whole after-race step at once, for a run without screens: the screens that would open, in
    /// order (the last one is Menu, BonusResult or Result). The progress store ends as after the
    /// screens.
    std::vector<AfterRaceScreen> ApplyRaceResult(GameMode mode, int rank) {
        return betweenRaces.ApplyRaceResult(mode, rank);
    }
    /// Rank of the human racer in the race that finished last (−1 before the first).
    int LastRaceRank() const { return betweenRaces.LastRank(); }

    /// Carries out the player's choice on the result screen (may show an interstitial first).
    void SetUserActionOnFinish(::quorvex::UserActionOnFinish userAction) {
        betweenRaces.SetUserActionOnFinish(userAction);
    }
    /// The player's last choice on the result screen.
    ::quorvex::UserActionOnFinish LastUserAction() const { return betweenRaces.LastUserAction(); }
    /// Closes the result screen and starts a new search.
    void TryAgain() { betweenRaces.TryAgain(); }
    /// Closes the result screen and opens the menu.
    void NextLevel() { betweenRaces.ActionExit(); }
    /// Closes the result screen and opens the menu.
    void ActionExit() { betweenRaces.ActionExit(); }
    /// The bonus result screen's replay: StartSearching.
    void RestartBonusLevel() { StartSearching(); }
    /// The bonus result screen's back button: nothing.
    void ExitOnBonus() {}
    /// Quits the application (a quit request to the frame loop).
    void QuitGame();
    /// The gift box is due after a won elimination race.
    bool CheckShowBoxReward() const { return betweenRaces.CheckShowBoxReward(); }
    /// The chest room is due (3 keys held); re-aims the stored skin target first.
    bool CheckShowChestRoom() { return betweenRaces.CheckShowChestRoom(); }
    /// The level-reward bar is due; re-aims the stored bike target first.
    bool CheckShowRewardProgress() { return betweenRaces.CheckShowRewardProgress(); }
    /// The menu may offer today's daily bonus.
    bool CheckBonusShow() const { return betweenRaces.CheckBonusShow(); }
    /// Records that today's daily bonus was taken.
    void GetTodayBonus() { BetweenRaces::GetTodayBonus(); }

    // --- adverts (AdvertPacing) ----------------------------------------------------------------------
    /// Shows an interstitial when 30 s of real time have passed since the last advert and the bridge
    /// has one ready; returns whether it was asked for.
    bool ShowInterstitialAds() { return adverts.ShowInterstitialAds(); }
    /// An interstitial closed: pacing restarts from now.
    void InterstitialDisplayed() { adverts.InterstitialDisplayed(); }
    /// Starts a rewarded video when one is ready (pacing restarts from now).
    void ShowRewardVideo() { adverts.ShowRewardVideo(); }
    /// A rewarded video ended (watched or not): pacing restarts from now.
    void RewardedVideoDisplayed(bool completed) { adverts.RewardedVideoDisplayed(completed); }
    /// Replaces the pending reminder with one new one (Platform::SetNotification).
    void SetNotification() { adverts.SetNotification(); }
    /// The advert pacing (its clock and state, for the checks and tests).
    const AdvertPacing& Adverts() const { return adverts; }
    /// Real time since start-up, the clock of the advert pacing.
    static float RealTimeNow() { return AdvertPacing::RealTimeNow(); }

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

  private:
    friend class RaceStart;
    friend class FinishRules;
    friend class BetweenRaces;

    /// The start marker of the level object (or null), for tracks without a Level component.
    const StartMarker* FindStartMarker() const;

    // The race's state, in the order the race manager's design lists it (the parts write it).
    qv::Ref<Level> currentLevel;
    bool levelCompleted = false;
    std::vector<qv::Ref<PlayerController>> finishedPlayers;
    bool isBonusMode = false;
    int activePlayerCount = 3;
    int lapCount = 2;
    bool gamePlayedFlag = false;
    Record<LevelData> curLevelData;
    int currentAILevel = 0;
    qv::Ref<qv::GameObject> levelObject;

    RaceStart raceStart{*this};
    FinishRules finishRules{*this};
    BetweenRaces betweenRaces{*this};
    AdvertPacing adverts;
    qv::EventToken lapToken, interstitialToken;
    bool hostInstalled = false;
};

}  // namespace quorvex
