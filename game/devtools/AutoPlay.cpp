/*
 * Plays race after race without screens: it stands in for the menu and the result screen and is
 * driven by the race events. A first start press leads to a search, the search to a race, and the
 * race's result is stored, written as a JSON line and answered with the button that leads on to
 * the next search. The pauses are routines, which look up the manager or `done` afresh after
 * waiting. A race without a result in time is given up from Update. Race lines are numbered from
 * racesPlayed, so the counter moves only after a line is written, and Finish takes effect once.
 */
#include "game/devtools/AutoPlay.h"

#include <cmath>

#include <cstdio>
#include <glm/vec3.hpp>
#include <ostream>

#include "engine/core/GameObject.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/core/CoinManager.h"
#include "game/core/GameManager.h"
#include "game/core/IUIBlack.h"
#include "game/core/Level.h"
#include "game/core/SeasonManager.h"
#include "game/data/PlayerPrefsManager.h"
#include "game/opponents/NavMeshManager.h"
#include "game/platform/FlurryManager.h"
#include "game/platform/Platform.h"
#include "game/presentation/ParticleManager.h"
#include "game/racer/PlayerController.h"
#include "game/racer/RaceEvents.h"
#include "game/shared/GameSettingManager.h"
#include "game/shared/QuitRequest.h"

namespace quorvex {

namespace {

// The typed null pointer carries no object; it only selects the DescribeEnum overload for E. A
// value without a registered name comes out as its number, so an unnamed 7 gives "7".
template <class E>
std::string EnumName(E value) {
    if (const std::string* name = DescribeEnum(static_cast<E*>(nullptr)).NameOf(int(value)))
        return *name;
    return std::to_string(int(value));
}

// Race times to a tenth of a millisecond: a fixed frame time makes them exact multiples of it.
void AppendTime(std::string& out, double t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f", std::round(t * 10000.0) / 10000.0);
    std::string s = buf;
    // Drops trailing zeros but keeps one digit after the point: 12.5000 becomes 12.5 and 3.0000
    // becomes 3.0.
    while (s.size() > 1 && s.back() == '0' && s[s.size() - 2] != '.')
        s.pop_back();
    out += s;
}

}  // namespace

// A function-local static is built on first use and shared by all instances, so the options can be
// set before the scene that holds the component exists.
AutoPlay::Options& AutoPlay::Opts() {
    static Options value;
    return value;
}

// The flag is read once, in Awake, so a component that is already awake is not armed by a later
// call. Options::out is a borrowed pointer: the stream must live until the summary is written.
void AutoPlay::Configure(const Options& value) {
    Opts() = value;
    configured = true;
}

// A component that is already armed stays armed, but it reads the default options from here on,
// because the options are looked up at each use.
void AutoPlay::Reset() {
    Opts() = Options{};
    configured = false;
}

void AutoPlay::DescribeFields(qv::FieldTableBuilder<AutoPlay>& b) {
    b.Name("AutoPlay");
}

void AutoPlay::Awake() {
    // `armed` stays false here, and Start, Update, ShowMenu and OnDestroy all test it, so an
    // unconfigured component leaves the game alone.
    if (!configured)
        return;
    armed = true;
    // A moving calendar starts from the day of the run (--date, or the clock's) and then only
    // moves with the races, so that the same options give the same session.
    if (Opts().dayEvery > 0)
        PlayerPrefsManager::FixToday(PlayerPrefsManager::TodayDayNumber());
    // The racers choose who drives in their Start: under the all-brains switch the human rider
    // gets an opponent brain of its own. The switch goes off again after the first frame, so that
    // laps count.
    if (Opts().autoplay) {
        if (GameSettingManager* settings = GameSettingManager::Instance())
            settings->TestAllAI = true;
        else
            qv::Log::Warning("AutoPlay: no GameSettingManager in the scene; the human rider has no brain");
    }
    // The previous holders must be read before this component takes both places, or OnDestroy
    // would have nothing to give back.
    previousUI = IUIManager::Current();
    previousResult = IUIResult::Current();
    IUIManager::SetCurrent(this);
    IUIResult::SetCurrent(this);
    // The handlers capture `this`, so none of these subscriptions may outlive the component;
    // OnDestroy clears the tokens.
    searchToken = RaceEvents::StartSearchingEvent.Subscribe([this] { OnSearchStarted(); });
    levelToken = RaceEvents::LevelCreatedEvent.Subscribe([this](Level*) { OnLevelCreated(); });
    startToken = RaceEvents::GameStartedEvent.Subscribe([this](Level*) { OnGameStarted(); });
    finishToken = RaceEvents::GameFinishedEvent.Subscribe(
        [this](GameDefine::GameMode mode, int rank) { OnGameFinished(mode, rank); });
}

void AutoPlay::Start() {
    if (armed)
        StartRoutine(FirstRace());
}

void AutoPlay::OnDestroy() {
    if (!armed)
        return;
    // The place is given back only while this component still holds it. A screen shell that has
    // taken over since then is left where it is.
    if (IUIManager::Current() == static_cast<IUIManager*>(this))
        IUIManager::SetCurrent(previousUI);
    if (IUIResult::Current() == static_cast<IUIResult*>(this))
        IUIResult::SetCurrent(previousResult);
    searchToken = {};
    levelToken = {};
    startToken = {};
    finishToken = {};
}

qv::Routine AutoPlay::FirstRace() {
    // One frame lets the racers' Start see the all-brains switch before it is turned off below.
    co_await qv::NextFrame{};
    if (Opts().autoplay)
        if (GameSettingManager* settings = GameSettingManager::Instance())
            settings->TestAllAI = false;
    GameManager* gm = GameManager::Instance();
    if (!gm) {
        qv::Log::Error("AutoPlay: no GameManager in the scene; nothing to play");
        Finish(1);
        co_return;
    }
    // Has to be set before the first start press, because the race is built from it. An empty path
    // leaves the stage's own level in force.
    gm->levelPathOverride = Opts().levelPath;
    StartRoutine(PressStart());
}

void AutoPlay::ShowMenu() {
    if (!armed || done)
        return;
    // The last race's menu is not played: nothing would report what it granted.
    const bool last = Opts().races && racesPlayed >= *Opts().races;
    // The line of the race just played is already written, so a menu reward is kept in menuRewards
    // and reported with the next race that reaches a result.
    if (std::optional<std::string> bonus = last ? std::nullopt : RewardPlayer::PlayMenu(Opts().videos))
        menuRewards.push_back(*bonus);
    // Runs after the last race too: PressStart is what notices that the count is reached and ends
    // the run.
    StartRoutine(PressStart());
}

qv::Routine AutoPlay::PressStart() {
    co_await qv::Seconds{ThinkSeconds};
    // The run may have ended during the pause.
    if (done)
        co_return;
    // With races = 3 the button is pressed at 0, 1 and 2 races played, and at 3 the run finishes
    // instead. races = 0 finishes without any race; without a limit the button is pressed each
    // time.
    if (Opts().races && racesPlayed >= *Opts().races) {
        Finish();
        co_return;
    }
    if (GameManager* gm = GameManager::Instance())
        gm->StartSearching();
}

void AutoPlay::OnSearchStarted() {
    // The state before the race is noted here because the line is written after the result has
    // been applied, when season, stage, opponent level and keys may all have moved.
    raceSeason = SeasonManager::CurrentSeason();
    raceStage = SeasonManager::CurrentStage();
    aiLevelBefore = PlayerPrefsManager::GetCurrentAILevel();
    keysBefore = PlayerPrefsManager::GetKeyNum();
    GameManager* gm = GameManager::Instance();
    // The tutorial begins inside the event itself, without the SearchSeconds pause that other
    // modes get.
    if (gm && gm->curGameMode == GameDefine::GameMode::tutorial) {
        BeginRace(*gm);
        return;
    }
    StartRoutine(SearchThenStart());
}

void AutoPlay::BeginRace(GameManager& gm) {
    if (gm.StartGame())
        return;
    // Nothing to ride on: another try would fail the same way, and a run that played nothing
    // must not look like one that played.
    qv::Log::Error("AutoPlay: race " + std::to_string(racesPlayed + 1) + " cannot start; the run stops");
    Finish(1);
}

qv::Routine AutoPlay::SearchThenStart() {
    // What the search screen does besides its introductions: the last celebration ends.
    if (ParticleManager* particles = ParticleManager::Instance())
        particles->HideSuccessFx();
    co_await qv::Seconds{SearchSeconds};
    // Looked up after the pause instead of being held across it, since the manager may have gone
    // in the meantime.
    if (GameManager* gm = GameManager::Instance())
        BeginRace(*gm);
}

void AutoPlay::OnLevelCreated() {
    GameManager* gm = GameManager::Instance();
    if (!gm)
        return;
    // One entry per active racer, with both times still open. The entries hold Refs, so a racer
    // that is gone when the line is written reads as null and is left out of it.
    results.clear();
    for (PlayerController* p : gm->GetActivePlayers())
        results.push_back({qv::Ref<PlayerController>(p), std::nullopt, std::nullopt});
    // The cursor goes back together with the list; otherwise the first finishers of the new race
    // would be passed over.
    finishedSeen = 0;
}

void AutoPlay::OnGameStarted() {
    // The level gave every brain a hardness around the opponent level, the human's too; the human's
    // brain rides at the skill asked for.
    if (Opts().autoplay)
        if (GameManager* gm = GameManager::Instance())
            if (PlayerController* human = gm->GetPlayer())
                human->SetAIHardness(Opts().skill.value_or(50));
    // From here on Update watches the race, and RaceTime counts from this moment.
    raceRunning = true;
    raceStartTime = qv::Time::GameTime();
}

double AutoPlay::RaceTime() const {
    return qv::Time::GameTime() - raceStartTime;
}

void AutoPlay::Update() {
    if (!armed || !raceRunning)
        return;
    GameManager* gm = GameManager::Instance();
    if (!gm)
        return;
    // The limit applies only until the result comes; after that AnswerResult has its own cap. With
    // the default limit, a race at exactly 600 s goes on and the first frame beyond it gives up.
    if (!resultPending && RaceTime() > Opts().giveUpSeconds) {
        GiveUpRace();
        return;
    }
    const std::vector<PlayerController*> finished = gm->GetFinishedPlayers();
    // Reads only the entries added since the last frame, which relies on the manager's list
    // growing at its end during a race.
    for (; finishedSeen < finished.size(); ++finishedSeen) {
        PlayerController* p = finished[finishedSeen];
        if (p->IsPlayerAlive())
            continue;  // the winner is listed while it still rides
        // Only the first time is kept. A racer passed over above while still riding keeps an empty
        // outAt, which the line shows as null.
        for (RacerResult& r : results)
            if (r.racer.Get() == p && !r.outAt) {
                r.outAt = RaceTime();
                // the ranking keeps an eliminated racer's last measurement: its path to the line
                const Level* level = gm->GetCurrentLevel();
                // Remaining path over riding speed: 30 units at 12 units per second give 2.5 s. A
                // racer without speed or without a ranking entry gets no value, which also avoids
                // a division by zero.
                if (const NavMeshManager* ranking = level ? level->navMesh.Get() : nullptr)
                    for (const RankData& e : ranking->ranks)
                        if (e.playerMotor.Get() == p && p->GetMoveSpeed() > 0.0f)
                            r.outBehind = double(e.distance / p->GetMoveSpeed());
            }
    }
}

void AutoPlay::OnGameFinished(GameDefine::GameMode mode, int rank) {
    GameManager* gm = GameManager::Instance();
    if (!gm)
        return;
    // The reported race time is the moment of the result, not the end of the riding that
    // AnswerResult still waits for.
    raceEndTime = RaceTime();
    // Switches off the give-up check while raceRunning stays set, so Update goes on noting
    // eliminations behind the result screen.
    resultPending = true;
    // Rewards claimed at the menu before this race open its list. A moved-from vector has no
    // guaranteed content, hence the explicit clear.
    rewards = std::move(menuRewards);
    menuRewards.clear();
    coinsCollected = 0;
    // The screen manager's part, each reward screen played as it opens (before the next check
    // and before the season moves, as on screen).
    AfterRaceScreen screen = gm->OnRaceFinished(mode, rank);
    // Closing one reward screen names the next, so several can follow each other before a menu or
    // a result screen ends the loop.
    while (screen == AfterRaceScreen::GiftBox || screen == AfterRaceScreen::ChestRoom ||
           screen == AfterRaceScreen::LevelReward) {
        rewards.push_back(RewardPlayer::PlayAfterRace(screen, Opts().videos));
        screen = gm->OnRewardScreenClosed(screen);
    }
    // There is no result screen to answer here, so the race gets no line and does not count
    // towards the requested number.
    if (screen == AfterRaceScreen::Menu) {
        raceRunning = false;
        ShowMenu();
        return;
    }
    StoreAsResultScreens(screen);
    StartRoutine(AnswerResult(rank));
}

void AutoPlay::StoreAsResultScreens(AfterRaceScreen result) {
    if (result == AfterRaceScreen::BonusResult) {
        // The bonus result credits the coins collected on the track, and offers its replay video
        // once per season, when a video is ready.
        if (CoinManager* coins = CoinManager::Instance())
            coinsCollected = coins->GetEatCoinCount();
        // A race without coins leaves the store untouched.
        if (coinsCollected > 0)
            PlayerPrefsManager::AddCoin(coinsCollected, true);
        Platform* platform = Platform::Instance();
        // The offer is used up only when a video is ready; otherwise the flag stays at 1 for a
        // later bonus result.
        if (platform && platform->IsVideoAdsReady() && PlayerPrefsManager::GetBonusShowVideoPlayAgain() == 1)
            PlayerPrefsManager::SetBonusShowVideoPlayAgain(0);
        return;
    }
    SeasonManager* seasons = SeasonManager::Instance();
    if (seasons && seasons->GameFinishState == GameFinishState::SeasonCompleted) {
        // Completing seasons 2, 10 and 20 opens the rating dialog, which marks itself answered.
        const int season = SeasonManager::CurrentSeason();
        // The current season has already moved on by now: 3 means that season 2 was just
        // completed. The state test keeps an answered dialog from being answered again.
        if ((season == 3 || season == 11 || season == 21) && PlayerPrefsManager::GetRateState() == 0)
            PlayerPrefsManager::SetRateState();
    }
}

qv::Routine AutoPlay::AnswerResult(int rank) {
    // The opponents still racing behind the result screen decide the rest of the standings.
    const double waitStart = qv::Time::GameTime();
    auto decided = qv::Until{[waitStart] {
        GameManager* gm = GameManager::Instance();
        // A missing manager ends the wait as well, and the cap of 150 s keeps one stuck opponent
        // from holding up the whole run.
        return !gm || gm->GetLivePlayerCount() == 0 ||
               qv::Time::GameTime() - waitStart >= MaxResultWaitSeconds;
    }};
    co_await decided;
    // Cleared only after the wait, because eliminations seen during it belong in this race's line.
    raceRunning = false;
    resultPending = false;
    WriteRace(rank);
    ++racesPlayed;
    if (rank == 1)
        ++wins;
    // With dayEvery = 3 the day moves after races 3 and 6. Testing for 0 first also protects the
    // modulo. The day number is kept as text, so it is converted, raised by one and converted
    // back.
    if (Opts().dayEvery > 0 && racesPlayed % Opts().dayEvery == 0)
        PlayerPrefsManager::FixToday(std::to_string(std::stoi(PlayerPrefsManager::TodayDayNumber()) + 1));
    co_await qv::Seconds{ThinkSeconds};

    GameManager* gm = GameManager::Instance();
    SeasonManager* seasons = SeasonManager::Instance();
    if (!gm)
        co_return;
    // After the last race no button is pressed on the result screen; the run ends with the
    // progress as the race left it.
    if (Opts().races && racesPlayed >= *Opts().races) {
        Finish();
        co_return;
    }
    using Action = UserActionOnFinish;
    if (gm->IsInBonusMode()) {
        // The bonus result's next-race button: back to the menu, after an interstitial if one shows.
        if (gm->ShowInterstitialAds()) {
            co_await qv::Seconds{0.2f};
            // The black screen calls back later, when this component may be gone. The Ref then
            // yields null, where a captured `this` would dangle.
            qv::Ref<AutoPlay> self(this);
            IUIBlack::Get().PlayBlack([self] {
                if (AutoPlay* a = self.Get()) {
                    if (GameManager* g = GameManager::Instance())
                        g->ExitOnBonus();
                    a->ShowMenu();
                }
            });
        } else {
            gm->ExitOnBonus();
            ShowMenu();
        }
        co_return;
    }
    // The win button depends on the season outcome: completing the season has its own action, and
    // any other win goes to the next level.
    if (rank == 1) {
        const bool seasonDone = seasons && seasons->GameFinishState == GameFinishState::SeasonCompleted;
        gm->SetUserActionOnFinish(seasonDone ? Action::CompleteSeason : Action::NextLevel);
        co_return;
    }
    if (SeasonManager::CurrentStage() == 0) {
        gm->SetUserActionOnFinish(Action::TryAgain);
        co_return;
    }
    // A later stage offers the try-again only for a rewarded video; without one the player leaves.
    Platform* platform = Platform::Instance();
    if (platform && platform->IsVideoAdsReady()) {
        // Installed before the video is shown, so that a result reported at once finds it. It
        // captures nothing and looks the manager up again, so it does not depend on this component
        // still existing.
        Platform::OnVideoAdsFinished = [](bool completed) {
            Platform::OnVideoAdsFinished = nullptr;
            GameManager* g = GameManager::Instance();
            if (!g)
                return;
            // The order differs by outcome: after a full video the answer is set before
            // RewardedVideoDisplayed, after a broken-off one only behind it.
            if (completed) {
                g->SetUserActionOnFinish(Action::TryAgain);
                FlurryManager::VideoBtnFinish(FlurryManager::PosRaceAgain);
            }
            g->RewardedVideoDisplayed(completed);
            if (!completed)
                g->SetUserActionOnFinish(Action::Exit);
        };
        gm->ShowRewardVideo();
        FlurryManager::VideoBtnClick(FlurryManager::PosRaceAgain);
    } else {
        gm->SetUserActionOnFinish(Action::Exit);
    }
}

// Leaves the race without passing a result to the manager, so no reward screen, coin credit or
// season step runs. The race still counts, and the next search starts directly instead of through
// the menu.
void AutoPlay::GiveUpRace() {
    raceRunning = false;
    raceEndTime = RaceTime();
    rewards.clear();
    GameManager* gm = GameManager::Instance();
    std::string where;
    for (const RacerResult& r : results)
        if (PlayerController* p = r.racer.Get()) {
            const glm::vec3 pos = p->GetTransform().Position();
            char buf[96];
            // snprintf cuts an entry at 95 characters, so a long name shortens the text and cannot
            // overrun the buffer.
            std::snprintf(buf, sizeof buf, " %s at (%.1f, %.1f) lap %d;", p->playerName.c_str(), pos.x, pos.y,
                          p->GetLapCount());
            where += buf;
        }
    qv::GameObject* level = gm ? gm->GetLevelObject() : nullptr;
    qv::Log::Warning("AutoPlay: race " + std::to_string(racesPlayed + 1) + " on '" +
                     (level ? level->Name() : std::string("?")) + "' undecided after " +
                     std::to_string(int(Opts().giveUpSeconds)) + " s;" + where + " starting the next race");
    // The 0 is never printed: for an unfinished race WriteRace takes the human's rank from the
    // racer itself.
    WriteRace(0, true);
    ++racesPlayed;
    ++unfinishedRaces;
    if (Opts().races && racesPlayed >= *Opts().races) {
        Finish();
        return;
    }
    if (gm)
        gm->StartSearching();
}

// Builds one JSON object on a single line and flushes it, so the races written so far remain
// readable if the run is stopped. It must be called before racesPlayed goes up, since the race
// number is racesPlayed + 1.
void AutoPlay::WriteRace(int rank, bool unfinished) {
    if (!Opts().out)
        return;
    GameManager* gm = GameManager::Instance();
    if (!gm)
        return;
    std::string line = "{\"race\": " + std::to_string(racesPlayed + 1);
    line += ", \"season\": " + std::to_string(raceSeason) + ", \"stage\": " + std::to_string(raceStage);
    line += ", \"mode\": ";
    qv::JsonText::AppendString(line, EnumName(gm->curGameMode));
    line += ", \"level\": ";
    qv::GameObject* level = gm->GetLevelObject();
    if (level)
        qv::JsonText::AppendString(line, level->Name());
    else
        line += "null";
    line += ", \"bonus\": ";
    line += gm->IsInBonusMode() ? "true" : "false";
    line += ", \"racers\": [";
    bool first = true;
    for (const RacerResult& r : results) {
        PlayerController* p = r.racer.Get();
        if (!p)
            continue;
        // Racers that are gone are skipped above, so the comma depends on what was written and not
        // on the index.
        if (!first)
            line += ", ";
        first = false;
        const bool human = p == gm->GetPlayer();
        line += "{\"name\": ";
        qv::JsonText::AppendString(line, p->playerName);
        line += ", \"human\": ";
        line += human ? "true" : "false";
        // The human's rank comes from the finish event. The others, and the human in a race that
        // was given up, show the rank stored on the racer.
        line += ", \"rank\": " + std::to_string(human && !unfinished ? rank : p->playerRank);
        line += ", \"outAt\": ";
        if (r.outAt)
            AppendTime(line, *r.outAt);
        else
            line += "null";
        if (r.outBehind) {
            line += ", \"outBehind\": ";
            AppendTime(line, *r.outBehind);
        }
        line += "}";
    }
    line += "], \"raceTime\": ";
    AppendTime(line, raceEndTime);
    line += ", \"coins\": " + std::to_string(coinsCollected);
    // The net gain since the search began. A count that fell, say from 3 keys to 1, is written as
    // 0.
    line += ", \"keys\": " + std::to_string(std::max(0, PlayerPrefsManager::GetKeyNum() - keysBefore));
    line += ", \"aiLevelBefore\": " + std::to_string(aiLevelBefore);
    line += ", \"aiLevelAfter\": " + std::to_string(PlayerPrefsManager::GetCurrentAILevel());
    line += ", \"outcome\": ";
    SeasonManager* seasons = SeasonManager::Instance();
    if (unfinished)
        qv::JsonText::AppendString(line, "Unfinished");
    else
        qv::JsonText::AppendString(line,
                                   seasons ? EnumName(seasons->GameFinishState) : std::string("Failed"));
    line += ", \"rewards\": [";
    // Each entry is already a JSON object and goes in without quotes.
    for (std::size_t i = 0; i < rewards.size(); ++i)
        line += (i ? ", " : "") + rewards[i];
    line += "]}";
    *Opts().out << line << std::endl;
}

void AutoPlay::WriteSummary() {
    if (!Opts().out)
        return;
    std::string line = "{\"summary\": true, \"races\": " + std::to_string(racesPlayed);
    // Losses are all races that were not won, those given up included: 10 races with 6 wins and 1
    // unfinished give 4 losses.
    line += ", \"wins\": " + std::to_string(wins) + ", \"losses\": " + std::to_string(racesPlayed - wins);
    line += ", \"unfinished\": " + std::to_string(unfinishedRaces);
    line += ", \"season\": " + std::to_string(SeasonManager::CurrentSeason());
    line += ", \"stage\": " + std::to_string(SeasonManager::CurrentStage());
    line += ", \"aiLevel\": " + std::to_string(PlayerPrefsManager::GetCurrentAILevel());
    line += ", \"keys\": " + std::to_string(PlayerPrefsManager::GetKeyNum());
    line += ", \"coins\": " + std::to_string(PlayerPrefsManager::GetCoin()) + "}";
    *Opts().out << line << std::endl;
}

void AutoPlay::Finish(int exitCode) {
    // Several paths can end the run; only the first call writes a summary and sets the exit code.
    if (done)
        return;
    done = true;
    WriteSummary();
    // A run that already fails keeps its own code and skips this message.
    if (unfinishedRaces > 0 && exitCode == 0) {
        // The run goes on past a stuck race so that one faulty level does not hide the others, but
        // a run whose races could not all be decided did not do what it was asked to.
        qv::Log::Error("AutoPlay: " + std::to_string(unfinishedRaces) + " of " + std::to_string(racesPlayed) +
                       " races were given up undecided after " + std::to_string(int(Opts().giveUpSeconds)) +
                       " s; the run failed");
        exitCode = 1;
    }
    QuitRequest::Raise(exitCode);
}

}  // namespace quorvex
