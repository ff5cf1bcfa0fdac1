#pragma once
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/core/AfterRaceScreen.h"
#include "game/core/IUIManager.h"
#include "game/core/IUIResult.h"
#include "game/devtools/RewardPlayer.h"
#include "game/shared/GameDefine.h"

namespace quorvex {

class GameManager;
class PlayerController;

/// Plays the game without a person and without screens: the command line's --autoplay (the human
/// rider driven by an opponent brain) and --race LEVEL (a race on that level at once, the player
/// at the controls). It takes the screen shell's place (IUIManager, IUIResult): it starts the race
/// when the search would end, runs the race flow's after-race step at once
/// (GameManager::ApplyRaceResult: analytics, the reward-screen decisions in their order, the
/// season's outcome), stores what the result screens store when they open, and answers the result
/// screen like a scripted player — next match (or season completed) after a win, try again after a loss
/// (on a later stage through the rewarded video the result screen offers; without one, back to the
/// menu) — and the menu's start button. Everything else goes through GameManager exactly as in
/// play, so the progress store advances as it would.
///
/// Output: one JSON line per race when the race is decided (see docs/race-flow.md), then a summary
/// line after the last race, after which the game loop is asked to stop. Inert unless Configure
/// was called before the game scene woke (the scene always carries it). Main thread only.
class AutoPlay : public qv::Component, private IUIManager, private IUIResult {
    QV_COMPONENT(AutoPlay)
  public:
    /// What the command line asked for.
    struct Options {
        /// Drive the human rider with an opponent brain.
        bool autoplay = false;
        /// Races to play before stopping; none: play on for ever.
        std::optional<int> races;
        /// Hardness of the human rider's brain (0..100); default 50.
        std::optional<int> skill;
        /// Resource path of the level every race uses (--race); empty: the stage's own level.
        std::string levelPath;
        /// Where the JSON lines go (null: nowhere).
        std::ostream* out = nullptr;
        /// Race time after which a race that has not reached its result (every racer stuck) is
        /// given up: the line says "outcome": "Unfinished", a warning gives the racers' positions,
        /// nothing is stored, and the next race starts. A person would be stuck there too; a run
        /// must not hang. A run with such a race ends with an error line and exit code 1: what
        /// it measured is not what it was asked to measure.
        float giveUpSeconds = MaxRaceSeconds;
        /// Which offered videos the player watches on the reward screens (--videos).
        RewardPlayer::Videos videos = RewardPlayer::Videos::Ready;
        /// The calendar moves on one day every this many races (--day-every); 0: it stays.
        int dayEvery = 0;
    };

    /// Seconds the opponent search would take before the race is built.
    static constexpr float SearchSeconds = 2.2f;
    /// Seconds the scripted player looks at a menu or result screen before pressing a button.
    static constexpr float ThinkSeconds = 0.5f;
    /// Longest the scripted player waits for the opponents still racing behind the result screen.
    static constexpr float MaxResultWaitSeconds = 150.0f;
    /// Default race time after which a race that has not reached its result is given up.
    static constexpr float MaxRaceSeconds = 600.0f;

    /// Arms the component of the next game scene with `options`.
    static void Configure(const Options& options);
    /// Disarms it again (tests).
    static void Reset();
    /// True once Configure was called.
    static bool IsConfigured() { return configured; }

    /// No designer fields.
    static void DescribeFields(qv::FieldTableBuilder<AutoPlay>& b);

    /// When armed: lets the racers' start give the human rider a brain, takes the screen shell's
    /// place, subscribes to the race events.
    void Awake() override;
    /// When armed: starts the first race after the scene's first frame.
    void Start() override;
    /// Notes eliminations as they happen.
    void Update() override;
    /// Gives the screen shell's place back.
    void OnDestroy() override;

    /// Races whose result has been written.
    int RacesPlayed() const { return racesPlayed; }
    /// True once the last race was played and the summary written.
    bool Done() const { return done; }

  private:
    struct RacerResult {
        qv::Ref<PlayerController> racer;
        std::optional<double> outAt;
        /// How far from completing its lap an eliminated racer was, in seconds of riding (its
        /// last measured path to the finish line over its riding speed): the margin it lost by.
        std::optional<double> outBehind;
    };

    // IUIManager / IUIResult
    void ShowMenu() override;
    void CloseUI() override {}
    void UpdateRankList() override {}

    void OnSearchStarted();
    void OnLevelCreated();
    void OnGameStarted();
    void OnGameFinished(GameDefine::GameMode mode, int rank);
    /// What the result screen `result` (BonusResult or Result) stores when it opens.
    void StoreAsResultScreens(AfterRaceScreen result);
    qv::Routine FirstRace();
    qv::Routine SearchThenStart();
    qv::Routine AnswerResult(int rank);
    qv::Routine PressStart();
    void WriteRace(int rank, bool unfinished = false);
    void GiveUpRace();
    void BeginRace(GameManager& gm);
    void WriteSummary();
    // Writes the summary and asks the game loop to stop with `exitCode`.
    void Finish(int exitCode = 0);
    double RaceTime() const;

    static Options& Opts();
    static inline bool configured = false;

    bool armed = false;
    bool done = false;  // the last race was played; nothing more is pressed
    bool raceRunning = false;
    bool resultPending = false;  // GameFinishedEvent came; the line is not written yet
    double raceStartTime = 0.0;
    double raceEndTime = 0.0;
    int raceSeason = 1, raceStage = 0;
    int aiLevelBefore = 0;
    int keysBefore = 0;
    int coinsCollected = 0;
    int racesPlayed = 0, wins = 0;
    int unfinishedRaces = 0;           // races given up with nobody at the result; any of them fails the run
    std::vector<std::string> rewards;  // JSON objects of the reward screens played for the race
    std::vector<std::string> menuRewards;  // claimed at the menu before the next race
    std::vector<RacerResult> results;
    std::size_t finishedSeen = 0;
    IUIManager* previousUI = nullptr;
    IUIResult* previousResult = nullptr;
    qv::EventToken searchToken, levelToken, startToken, finishToken;
};

}  // namespace quorvex
