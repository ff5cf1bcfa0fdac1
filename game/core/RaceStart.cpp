/*
 * Takes a race from the choice of mode to the start signal, writing its decisions into the
 * manager's state through gm. StartSearching or StartTutorial comes first and sets the mode, laps
 * and number of active racers, which StartGame and CreateLevel then read. StartGame checks that
 * the template loads, builds the level, places the racers and starts the countdown routine. A
 * normal or bonus race begins when that routine raises GameStartedEvent; a tutorial stops at the
 * tap prompt, and TutorialTapStart raises the event instead.
 */
#include "game/core/RaceStart.h"

#include <cstdio>

#include "engine/assets/TemplateLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/core/CoinManager.h"
#include "game/core/GameManager.h"
#include "game/core/IUIGame.h"
#include "game/core/IUIManager.h"
#include "game/core/IUITutorial.h"
#include "game/core/Level.h"
#include "game/core/SceneResManager.h"
#include "game/core/SeasonManager.h"
#include "game/core/TutorialsManager.h"
#include "game/data/PlayerPrefsManager.h"
#include "game/opponents/AIManager.h"
#include "game/platform/FlurryManager.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/CameraController.h"
#include "game/racer/PlayerController.h"
#include "game/shared/GameSettingManager.h"

namespace quorvex {

namespace {

using GameMode = GameDefine::GameMode;

GameSettingManager* Settings() {
    return GameSettingManager::Instance();
}

// An integer typed into the settings screen's level field: the whole text, optional sign, digits.
bool ParseLevelNumber(const std::string& text, int& out) {
    // Nine characters at most keep the value within 999999999, which fits an int, so std::stoi
    // below cannot throw for overflow. On false, out is left as it was.
    if (text.empty() || text.size() > 9)
        return false;
    std::size_t i = (text[0] == '-' || text[0] == '+') ? 1 : 0;
    if (i == text.size())
        return false;
    for (std::size_t j = i; j < text.size(); ++j)
        if (text[j] < '0' || text[j] > '9')
            return false;
    out = std::stoi(text);
    return true;
}

// "{0:D2}": at least two digits, the sign in front.
std::string FormatD2(int k) {
    char buf[16];
    // A plain %02d would count the minus sign towards the width and leave -3 as "-3"; splitting
    // the sign off gives "-03". 7 becomes "07" and 123 stays "123".
    std::snprintf(buf, sizeof buf, k < 0 ? "-%02d" : "%02d", k < 0 ? -k : k);
    return buf;
}

void ClearOpponentChoices() {
    if (AIManager* ai = AIManager::Instance())
        ai->ClearAI();
}

int CurrentOpponentLevel() {
    if (AIManager* ai = AIManager::Instance())
        return ai->CurrentAILevel();
    return PlayerPrefsManager::GetCurrentAILevel();
}

void FollowWithCamera(PlayerController* player) {
    if (CameraController* camera = CameraController::Instance())
        camera->SetPlayer(player);
}

}  // namespace

void RaceStart::SetPlayerRanksForStart() {
    for (std::size_t i = 0; i < gm.players.size(); ++i)
        if (PlayerController* p = gm.players[i].Get())
            p->SetPlayerRank(int(i) + 1);
}

void RaceStart::StartSearching() {
    SetPlayerRanksForStart();
    ClearOpponentChoices();
    GameSettingManager* settings = Settings();
    if (gm.ShouldGoBonusMode()) {
        gm.activePlayerCount = 1;
        gm.isBonusMode = true;
        gm.curGameMode = GameMode::fixedLap;
        gm.lapCount = settings ? settings->LapCountOnBonus : 1;
        const int season = SeasonManager::CurrentSeason();
        // The first start in a bonus season records that season and sets the flag to 1; a further
        // start in the same season finds the record and sets it to 0.
        if (PlayerPrefsManager::GetLastPlayedBonusLevelID() == season) {
            PlayerPrefsManager::SetBonusShowVideoPlayAgain(0);
        } else {
            PlayerPrefsManager::SetLastPlayedBonusLevelID(season);
            PlayerPrefsManager::SetBonusShowVideoPlayAgain(1);
        }
        GameManager::StartSearchingEvent.Invoke();
        return;
    }
    // Without listeners the ordinary search ends here, before mode, racer count and laps change,
    // though ranks and opponent choices have been reset by then. The bonus branch above has no
    // such test.
    if (!GameManager::StartSearchingEvent.HasSubscribers())
        return;
    gm.isBonusMode = false;
    gm.curGameMode = GameMode::battleRoyale;
    const bool single = settings && (settings->isOnePlayer || settings->TestAI);
    gm.activePlayerCount = single ? 1 : 3;
    gm.lapCount = single ? 1 : 2;
    GameManager::StartSearchingEvent.Invoke();
}

void RaceStart::StartTutorial() {
    SetPlayerRanksForStart();
    ClearOpponentChoices();
    qv::Log::Plain("go to Toturial");
    gm.isBonusMode = false;
    gm.curGameMode = GameMode::tutorial;
    gm.activePlayerCount = 1;
    gm.lapCount = 1;
    GameManager::StartSearchingEvent.Invoke();
}

bool RaceStart::StartGame() {
    // A race without a level is riders falling for ever: refuse it before anything changes.
    const std::string path = LevelPathForRace();
    // The path is worked out here and once more in CreateLevel, so nothing between the two calls
    // may change the mode, the settings or the typed level.
    if (path.empty() || !qv::TemplateLoader::Load(path)) {
        qv::Log::Error(
            "No level to race on" +
            (path.empty() ? std::string() : " ('" + qv::Log::Printable(path) + "' does not load)") +
            ": the race is not started");
        return false;
    }
    gm.finishedPlayers.clear();
    CreateLevel();
    FlurryManager::OnRaceStart(gm.curGameMode);
    if (gm.curGameMode == GameMode::tutorial) {
        for (std::size_t i = 0; i < gm.players.size(); ++i) {
            PlayerController* p = gm.players[i].Get();
            if (!p)
                continue;
            p->GetGameObject().SetActive(int(i) < gm.activePlayerCount);
            p->ResetPlayer();
        }
        ShowTutorialScenery();
    }
    // A countdown left from an earlier start would raise GameStartedEvent in the middle of the new
    // one, so it is stopped first; 0 means none was started yet.
    if (countdownRoutine)
        gm.StopRoutine(countdownRoutine);
    countdownRoutine = gm.StartRoutine(CountdownToStart());
    return true;
}

void RaceStart::TutorialTapStart() {
    gm.levelCompleted = false;
    GameManager::GameStartedEvent.Invoke(gm.currentLevel.Get());
}

void RaceStart::SetActivePlayers() {
    GameSettingManager* settings = Settings();
    const bool testAI = settings && settings->TestAI;
    for (std::size_t i = 0; i < gm.players.size(); ++i) {
        PlayerController* p = gm.players[i].Get();
        if (!p)
            continue;
        // TestAI puts slot 1 alone on the track and gives it the camera, whatever
        // activePlayerCount says. Otherwise the first activePlayerCount slots ride and the camera
        // follows slot 0.
        const bool active = testAI ? i == 1 : int(i) < gm.activePlayerCount;
        p->GetGameObject().SetActive(active);
        if (active) {
            p->SetActivePlayer();
            if (testAI || i == 0)
                FollowWithCamera(p);
        } else {
            p->DeActivePlayer();
        }
    }
}

std::string RaceStart::LevelPathForRace() {
    const std::string folder = GameManager::LevelFolder;
    if (gm.curGameMode == GameMode::tutorial)
        return folder + GameDefine::TutorialLevelName;
    GameSettingManager* settings = Settings();
    if (settings && settings->useCustomMap)
        return folder + settings->CustomMapName;
    // The row is set before the override and the typed level are looked at, so such races still
    // carry the season's data. Tutorial and custom-map races return earlier and leave the row as
    // it was.
    gm.curLevelData = SeasonManager::CalSeasonLevelData(SeasonManager::CurrentSeason());
    if (!gm.levelPathOverride.empty())
        return gm.levelPathOverride;
    int k = 0;
    // Typed text that is not a whole number falls through to the season's level; a typed 7 gives
    // "level_07".
    if (ParseLevelNumber(IUIManager::Get().GetLevelInputText(), k))
        return folder + "level_" + FormatD2(k);
    if (!gm.curLevelData || !gm.curLevelData->mLevelRes_Name) {
        qv::Log::Error("No level-table row names a level for season " +
                       std::to_string(SeasonManager::CurrentSeason()));
        return {};
    }
    return folder + *gm.curLevelData->mLevelRes_Name;
}

void RaceStart::DestroyLevel() {
    if (qv::GameObject* old = gm.levelObject.Get()) {
        // A racer still held by an obstacle of the old level (a swing carries it as a child) is let
        // go first: destroying the level would take the racer with it.
        for (const qv::Ref<PlayerController>& ref : gm.players)
            if (PlayerController* p = ref.Get(); p && p->GetTransform().IsChildOf(&old->GetTransform()))
                p->ResetPlayer();
        qv::GameObject::Destroy(old);
    }
    // Both references are cleared so that, if the next template does not load, the rest of
    // CreateLevel finds no level instead of the old one.
    gm.levelObject.Reset();
    gm.currentLevel.Reset();
}

void RaceStart::AttachLevel(qv::GameObject& root) {
    // The root is kept even without a Level component, so that DestroyLevel can still remove it
    // before the next race.
    gm.levelObject = &root;
    gm.currentLevel = root.GetComponent<Level>();
    if (!gm.currentLevel)
        qv::Log::Warning(
            "Level template '" + root.Name() +
            "' has no Level component: the racers start at its start marker, without key or ranking");
}

void RaceStart::CreateLevel() {
    // A celebration of the race before (an opponent still in the air behind the result screen)
    // must not reach into the new race's racers.
    gm.finishRules.StopCelebrations();
    SetActivePlayers();
    DestroyLevel();

    const std::string path = LevelPathForRace();
    qv::GameObject* root =
        path.empty() ? nullptr : qv::TemplateLoader::Instantiate(gm.GetGameObject().GetWorld(), path);
    if (root)
        AttachLevel(*root);
    else if (!path.empty())
        qv::Log::Error("Level template '" + qv::Log::Printable(path) +
                       "' did not load; the race has no level");
    if (gm.curGameMode != GameMode::tutorial)
        gm.InitLevelKey();
    // The event goes out even when no level was made, so listeners must accept a null level.
    GameManager::LevelCreatedEvent.Invoke(gm.currentLevel.Get());

    const glm::vec3 start = gm.GetStartPosition();
    const glm::vec3 direction = gm.GetStartDirection(gm.currentLevel.Get());
    for (const qv::Ref<PlayerController>& ref : gm.players) {
        PlayerController* p = ref.Get();
        if (!p)
            continue;
        p->GetTransform().SetPosition(start);
        p->SetStartDirection(direction);
        if (p->isAIPlayer) {
            const int level = CurrentOpponentLevel();
            gm.currentAILevel = level;
            // Level 50 gives the bounds 50 - 10 = 40 and 55. The division drops the remainder, so
            // level 4 gets 4 and 9, with no spread downwards.
            p->SetAIHardness(qv::Random::Range(level - level / 5, level + 5));
        }
    }
    if (CameraController* camera = CameraController::Instance())
        camera->SetCamera();
}

void RaceStart::ShowTutorialScenery() {
    if (SceneResManager* scenery = SceneResManager::Instance())
        scenery->ShowBg();
    if (CameraController* camera = CameraController::Instance())
        camera->SetCamClearFlags(true);
    IUITutorial::Get().ShowUI();
}

qv::Routine RaceStart::CountdownToStart() {
    co_await qv::EndOfFrame{};
    if (CoinManager* coins = CoinManager::Instance()) {
        if (gm.isBonusMode)
            coins->CreateLevelCoin();
        else
            coins->ClearCoin();
    }
    if (CameraController* camera = CameraController::Instance())
        camera->AnimateCamera();
    if (gm.curGameMode == GameMode::tutorial) {
        // The same 2.5 seconds as the full countdown below, which waits 0.8, 1.2 and 0.5.
        co_await qv::Seconds{2.5f};
        if (TutorialsManager* tutorial = TutorialsManager::Instance())
            tutorial->ShowTapStart();
        // No start event is raised here: the tutorial waits for TutorialTapStart, and
        // gamePlayedFlag is left alone.
        co_return;
    }
    co_await qv::Seconds{0.8f};
    if (AudioManager* audio = AudioManager::Instance())
        audio->PlayReadySound();
    IUIGame::Get().ChangeTimeCountDown(1);
    co_await qv::Seconds{1.2f};
    IUIGame::Get().ChangeTimeCountDown(0);
    if (AudioManager* audio = AudioManager::Instance())
        audio->PlayGoSound();
    co_await qv::Seconds{0.5f};
    IUIGame::Get().HideTimeCountDown();
    // Cleared before the event goes out, so that its listeners find the new race not yet
    // completed.
    gm.levelCompleted = false;
    GameManager::GameStartedEvent.Invoke(gm.currentLevel.Get());
    gm.gamePlayedFlag = true;
    if (AudioManager* audio = AudioManager::Instance())
        audio->PlayGameMusic();
}

}  // namespace quorvex
