#include "game/core/GameManager.h"

#include <algorithm>
#include <cstdio>

#include "engine/assets/TemplateLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/core/CoinManager.h"
#include "game/core/GameSettingManager.h"
#include "game/core/Level.h"
#include "game/core/SceneResManager.h"
#include "game/core/SeasonManager.h"
#include "game/core/TutorialsManager.h"
#include "game/data/DataManager.h"
#include "game/data/PlayerPrefsManager.h"
#include "game/opponents/AIManager.h"
#include "game/platform/FlurryManager.h"
#include "game/platform/Platform.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/CameraController.h"
#include "game/presentation/ParticleManager.h"
#include "game/racer/PlayerController.h"
#include "game/racer/StartMarker.h"
#include "game/shared/QuitRequest.h"
#include "game/ui/IUIBlack.h"
#include "game/ui/IUIGame.h"
#include "game/ui/IUIManager.h"
#include "game/ui/IUIResult.h"
#include "game/ui/IUITutorial.h"

namespace quorvex {

namespace {

GameSettingManager* Settings() {
    return GameSettingManager::Instance();
}

// The level table as the season arithmetic sees it: the instance's copy when there is a race
// manager (fetched on its first need), else the data manager's.
std::shared_ptr<const RecordList<LevelData>> LevelTable() {
    if (GameManager* gm = GameManager::Instance()) {
        if (!gm->LevelDataList || gm->LevelDataList->empty())
            gm->LevelDataList = DataManager::GetLevelDataList();
        return gm->LevelDataList;
    }
    return DataManager::GetLevelDataList();
}

int LevelTableSize() {
    auto table = LevelTable();
    return table ? int(table->size()) : 0;
}

// An integer typed into the settings screen's level field: the whole text, optional sign, digits.
bool ParseLevelNumber(const std::string& text, int& out) {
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
    std::snprintf(buf, sizeof buf, k < 0 ? "-%02d" : "%02d", k < 0 ? -k : k);
    return buf;
}

// The first unowned entry of a reward table from `start` on, else from the beginning; the table
// size when every entry is owned.
template <class Row, class Owned>
int ReaimTarget(const std::shared_ptr<const RecordList<Row>>& list, int start, Owned owned) {
    const int size = list ? int(list->size()) : 0;
    auto unowned = [&](int i) {
        const Record<Row>& row = (*list)[std::size_t(i)];
        return row && row->RewardID && owned(*row->RewardID) != 1;
    };
    for (int i = std::max(start, 0); i < size; ++i)
        if (unowned(i))
            return i;
    for (int i = 0; i < size; ++i)
        if (unowned(i))
            return i;
    return size;
}

}  // namespace

void GameManager::DescribeFields(qv::FieldTableBuilder<GameManager>& b) {
    b.Name("GameManager").Field("players", &GameManager::players);
}

// --- hooks -----------------------------------------------------------------------------------

void GameManager::Awake() {
    SceneSingleton::Awake();
    IRaceHost::SetCurrent(this);
    hostInstalled = true;
    GamePlayedFlag = false;
    // The balance is read before anything adds or spends coins, so the cache holds the stored value.
    (void)PlayerPrefsManager::GetCoin();
    if (!LevelDataList || LevelDataList->empty())
        LevelDataList = DataManager::GetLevelDataList();
    const int firstCheck = PlayerPrefsManager::GetBonusFirstCheck();
    if (firstCheck == 0 || firstCheck == 1)
        PlayerPrefsManager::SetBonusFirstCheck(firstCheck + 1);
}

void GameManager::Start() {
    lapToken =
        PlayerController::LapFinishedEvent.Subscribe([this](PlayerController* p) { OnPlayerFinished(p); });
    interstitialToken = Platform::InterstitialFinishedEvent.Subscribe([this] { InterstitialDisplayed(); });
    CheckSeasonState();
}

void GameManager::OnDestroy() {
    SceneSingleton::OnDestroy();
    lapToken = {};
    interstitialToken = {};
    if (hostInstalled && IRaceHost::Current() == this)
        IRaceHost::SetCurrent(nullptr);
    hostInstalled = false;
}

void GameManager::OnApplicationFocus(bool focused) {
    if (focused) {
        if (Platform* platform = Platform::Instance())
            platform->ClearNotification();
        if (IsShowInterstitial) {
            IsShowInterstitial = false;
            lastInterstitialTime = RealTimeNow();
        }
    } else {
        SetNotification();
    }
    PlayerPrefsManager::Save();
}

void GameManager::OnApplicationQuit() {
    SetNotification();
}

// --- race start --------------------------------------------------------------------------------

void GameManager::SetPlayerRanksForStart() {
    for (std::size_t i = 0; i < players.size(); ++i)
        if (PlayerController* p = players[i].Get())
            p->SetPlayerRank(int(i) + 1);
}

void GameManager::StartSearching() {
    SetPlayerRanksForStart();
    ClearOpponentChoices();
    GameSettingManager* settings = Settings();
    if (ShouldGoBonusMode()) {
        activePlayerCount = 1;
        isBonusMode = true;
        curGameMode = GameMode::fixedLap;
        lapCount = settings ? settings->LapCountOnBonus : 1;
        const int season = SeasonManager::CurrentSeason();
        if (PlayerPrefsManager::GetLastPlayedBonusLevelID() == season) {
            PlayerPrefsManager::SetBonusShowVideoPlayAgain(0);
        } else {
            PlayerPrefsManager::SetLastPlayedBonusLevelID(season);
            PlayerPrefsManager::SetBonusShowVideoPlayAgain(1);
        }
        StartSearchingEvent.Invoke();
        return;
    }
    if (!StartSearchingEvent.HasSubscribers())
        return;
    isBonusMode = false;
    curGameMode = GameMode::battleRoyale;
    const bool single = settings && (settings->isOnePlayer || settings->TestAI);
    activePlayerCount = single ? 1 : 3;
    lapCount = single ? 1 : 2;
    StartSearchingEvent.Invoke();
}

void GameManager::StartTutorial() {
    SetPlayerRanksForStart();
    ClearOpponentChoices();
    qv::Log::Plain("go to Toturial");
    isBonusMode = false;
    curGameMode = GameMode::tutorial;
    activePlayerCount = 1;
    lapCount = 1;
    StartSearchingEvent.Invoke();
}

void GameManager::StartGame() {
    finishedPlayers.clear();
    CreateLevel();
    FlurryManager::OnRaceStart(curGameMode);
    if (curGameMode == GameMode::tutorial) {
        for (std::size_t i = 0; i < players.size(); ++i) {
            PlayerController* p = players[i].Get();
            if (!p)
                continue;
            p->GetGameObject().SetActive(int(i) < activePlayerCount);
            p->ResetPlayer();
        }
        ShowTutorialScenery();
    }
    if (countdownRoutine)
        StopRoutine(countdownRoutine);
    countdownRoutine = StartRoutine(CountdownToStart());
}

void GameManager::TutorialTapStart() {
    levelComplated = false;
    GameStartedEvent.Invoke(currentLevel.Get());
}

void GameManager::SetActivePlayers() {
    GameSettingManager* settings = Settings();
    const bool testAI = settings && settings->TestAI;
    for (std::size_t i = 0; i < players.size(); ++i) {
        PlayerController* p = players[i].Get();
        if (!p)
            continue;
        const bool active = testAI ? i == 1 : int(i) < activePlayerCount;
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

std::string GameManager::LevelPathForRace() {
    if (curGameMode == GameMode::tutorial)
        return std::string(LevelFolder) + GameDefine::TutorialLevelName;
    GameSettingManager* settings = Settings();
    if (settings && settings->useCustomMap)
        return std::string(LevelFolder) + settings->CustomMapName;
    CurLevelData = CalSeasonLevelData(SeasonManager::CurrentSeason());
    if (!LevelPathOverride.empty())
        return LevelPathOverride;
    int k = 0;
    if (ParseLevelNumber(IUIManager::Get().GetLevelInputText(), k))
        return std::string(LevelFolder) + "level_" + FormatD2(k);
    if (!CurLevelData || !CurLevelData->mLevelRes_Name) {
        qv::Log::Error("No level-table row names a level for season " +
                       std::to_string(SeasonManager::CurrentSeason()));
        return {};
    }
    return std::string(LevelFolder) + *CurLevelData->mLevelRes_Name;
}

void GameManager::CreateLevel() {
    // A celebration of the race before (an opponent still in the air behind the result screen)
    // must not reach into the new race's racers.
    for (qv::RoutineId id : finishRoutines)
        StopRoutine(id);
    finishRoutines.clear();
    SetActivePlayers();
    if (qv::GameObject* old = levelObject.Get()) {
        // A racer still held by an obstacle of the old level (a swing carries it as a child) is let
        // go first: destroying the level would take the racer with it.
        for (const qv::Ref<PlayerController>& ref : players)
            if (PlayerController* p = ref.Get(); p && p->GetTransform().IsChildOf(&old->GetTransform()))
                p->ResetPlayer();
        qv::GameObject::Destroy(old);
    }
    levelObject.Reset();
    currentLevel.Reset();

    const std::string path = LevelPathForRace();
    qv::GameObject* root =
        path.empty() ? nullptr : qv::TemplateLoader::Instantiate(GetGameObject().GetWorld(), path);
    if (root) {
        levelObject = root;
        AttachLevel(*root);
    } else if (!path.empty()) {
        qv::Log::Error("Level template '" + qv::Log::Printable(path) +
                       "' did not load; the race has no level");
    }
    if (curGameMode != GameMode::tutorial)
        InitLevelKey();
    LevelCreatedEvent.Invoke(currentLevel.Get());

    const glm::vec3 start = GetStartPosition();
    const glm::vec3 direction = GetStartDirection(currentLevel.Get());
    for (const qv::Ref<PlayerController>& ref : players) {
        PlayerController* p = ref.Get();
        if (!p)
            continue;
        p->GetTransform().SetPosition(start);
        p->SetStartDirection(direction);
        if (p->isAIPlayer) {
            const int level = CurrentOpponentLevel();
            currentAILevel = level;
            p->SetAIHardness(qv::Random::Range(level - level / 5, level + 5));
        }
    }
    PlaceCamera();
}

qv::Routine GameManager::CountdownToStart() {
    co_await qv::EndOfFrame{};
    if (isBonusMode)
        LayOutBonusCoins();
    else
        ClearTrackCoins();
    StartCameraIntro();
    if (curGameMode == GameMode::tutorial) {
        co_await qv::Seconds{2.5f};
        ShowTutorialTapStart();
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
    IUIGame::Get().HideTimeCountDowm();
    levelComplated = false;
    GameStartedEvent.Invoke(currentLevel.Get());
    GamePlayedFlag = true;
    if (AudioManager* audio = AudioManager::Instance())
        audio->PlayGameMusic();
}

// --- queries -----------------------------------------------------------------------------------

PlayerController* GameManager::GetPlayer() const {
    return players.empty() ? nullptr : players[0].Get();
}

PlayerController* GameManager::GetPlayer(int index) const {
    if (index < 0 || index >= int(players.size())) {
        qv::Log::Error("GameManager::GetPlayer: no racer " + std::to_string(index) + " (the scene lists " +
                       std::to_string(players.size()) + ")");
        return nullptr;
    }
    return players[std::size_t(index)].Get();
}

std::vector<PlayerController*> GameManager::GetActivePlayers() const {
    std::vector<PlayerController*> out;
    for (const qv::Ref<PlayerController>& ref : players)
        if (PlayerController* p = ref.Get(); p && p->PlayerIsActive())
            out.push_back(p);
    return out;
}

int GameManager::GetLivePlayerCount() const {
    int live = 0;
    for (const qv::Ref<PlayerController>& ref : players)
        if (PlayerController* p = ref.Get(); p && p->IsPlayerAlive())
            ++live;
    return live;
}

std::vector<PlayerController*> GameManager::GetFinishedPlayers() const {
    std::vector<PlayerController*> out;
    for (const qv::Ref<PlayerController>& ref : finishedPlayers)
        if (PlayerController* p = ref.Get())
            out.push_back(p);
    return out;
}

Level* GameManager::GetCurrentLevel() const {
    return currentLevel.Get();
}

void GameManager::ClearAllPlayer() {
    for (const qv::Ref<PlayerController>& ref : players) {
        PlayerController* p = ref.Get();
        if (!p)
            continue;
        p->ResetPlayer();
        p->DeActivePlayer();
        p->HideHeadInfo();
    }
}

void GameManager::HideLevel() {
    if (qv::GameObject* level = levelObject.Get())
        level->SetActive(false);
}

bool GameManager::IsHuman(const PlayerController* player) const {
    return player && player->IsHumanRacer();
}

// --- finish rules ------------------------------------------------------------------------------

void GameManager::OnPlayerFinished(PlayerController* player) {
    // Only the racers of this race count (a racer outside `players` would confuse the rules).
    if (!player || std::none_of(players.begin(), players.end(),
                                [player](const qv::Ref<PlayerController>& p) { return p.Get() == player; }))
        return;
    switch (curGameMode) {
        case GameMode::battleRoyale:
            BattleRoyaleFinish(player);
            break;
        case GameMode::fixedLap:
            FixedLapFinish(player);
            break;
        case GameMode::tutorial:
            TutorialFinish(player);
            break;
    }
}

void GameManager::UpdateFinishedPlayers(PlayerController* finishedPlayer) {
    if (!finishedPlayer)
        return;
    for (const qv::Ref<PlayerController>& ref : finishedPlayers)
        if (ref.Get() == finishedPlayer)
            return;
    finishedPlayers.emplace_back(finishedPlayer);
}

void GameManager::BattleRoyaleFinish(PlayerController* P) {
    const int lap = P->GetLapCount();
    std::vector<PlayerController*> behind;
    for (const qv::Ref<PlayerController>& ref : players) {
        PlayerController* p = ref.Get();
        if (p && p != P && p->IsPlayerAlive() && p->GetLapCount() < lap)
            behind.push_back(p);
    }

    // The human completed the last lap alive: everyone behind is out, in list order.
    if (IsHuman(P) && P->IsPlayerAlive() && lap >= activePlayerCount - 1) {
        int rank = 2;
        for (PlayerController* p : behind) {
            p->Die();
            p->SetPlayerRank(rank++);
            UpdateFinishedPlayers(p);
        }
        P->SetPlayerRank(1);
        UpdateFinishedPlayers(P);
        FinishGame(P, true, 1);
        return;
    }

    if (behind.size() > 1)
        return;
    PlayerController* loser = behind.empty() ? P : behind.front();
    loser->Die();
    UpdateFinishedPlayers(loser);
    const int alive = GetLivePlayerCount();
    if (levelComplated)
        IUIResult::Get().UpdateRankList();

    if (IsHuman(loser)) {
        if (alive == 1) {
            P->SetPlayerRank(1);
            UpdateFinishedPlayers(P);
            AIFinishGame(P);
        }
        loser->SetPlayerRank(alive + 1);
        FinishGame(loser, false, alive + 1);
        levelComplated = true;
        return;
    }

    loser->SetPlayerRank(alive + 1);
    if (alive != 1)
        return;
    // The last racer left wins.
    P->SetPlayerRank(1);
    UpdateFinishedPlayers(P);
    if (IsHuman(P)) {
        FinishGame(P, true, 1);
    } else {
        AIFinishGame(P);
        IUIResult::Get().UpdateRankList();
    }
}

bool GameManager::FinishOnLastLap(PlayerController* P) {
    const bool lastLap = P->GetLapCount() == lapCount;
    if (lastLap)
        finishedPlayers.emplace_back(P);
    if (!IsHuman(P) || !lastLap)
        return false;
    levelComplated = true;
    FinishGame(P, true, 1);
    return true;
}

void GameManager::FixedLapFinish(PlayerController* P) {
    FinishOnLastLap(P);
}

void GameManager::TutorialFinish(PlayerController* P) {
    if (FinishOnLastLap(P))
        FinishTutorialLevel();
}

void GameManager::FinishGame(PlayerController* player, bool winState, int rank) {
    if (player)
        finishRoutines.push_back(
            StartRoutine(FinishGameRoutine(qv::Ref<PlayerController>(player), winState, rank)));
}

void GameManager::AIFinishGame(PlayerController* curplayer) {
    if (curplayer)
        finishRoutines.push_back(StartRoutine(AIFinishGameRoutine(qv::Ref<PlayerController>(curplayer))));
}

float GameManager::StartHeight() const {
    return GetStartPosition().y;
}

qv::Routine GameManager::FinishGameRoutine(qv::Ref<PlayerController> player, bool winState, int rank) {
    if (PlayerController* p = player.Get()) {
        p->HideHeadInfo();
        p->SetInteractionState(false);
    }
    if (AudioManager* audio = AudioManager::Instance())
        audio->StopBGM(0.5f, 0.2f);
    const float startHeight = StartHeight();
    auto landed = qv::Until{[player, winState, startHeight] {
        PlayerController* p = player.Get();
        if (!p)
            return true;
        if (p->GetState() != GameDefine::PlayerState::OnGround)
            return false;
        return !winState || p->GetTransform().Position().y < startHeight + 0.05f;
    }};
    co_await landed;
    PlayerController* p = player.Get();
    if (!p)
        co_return;

    if (winState) {
        ShowSuccessEffect(*p);
        if (AudioManager* audio = AudioManager::Instance())
            audio->PlaySuccessSound();
        p->FinishRace(true);
        Record<TricksData> trick = DataManager::GetTricksDataById(PlayerPrefsManager::GetCurTrick());
        const bool isright = p->GetMoveDirection().x > 0.0f;
        StartWinCamera(*p, trick ? trick->GetXoffset(isright) : 0.0f);
        co_await qv::Seconds{(trick ? trick->GetShowTime() : 0.0f) + 0.2f};
        if (PlayerController* still = player.Get())
            still->ResetTrigger();
        GameFinishedEvent.Invoke(curGameMode, rank);
    } else {
        if (AudioManager* audio = AudioManager::Instance())
            audio->PlayFailureSound();
        GameFinishedEvent.Invoke(curGameMode, rank);
        if (PlayerController* still = player.Get())
            still->FinishRace(false);
    }
}

qv::Routine GameManager::AIFinishGameRoutine(qv::Ref<PlayerController> curplayer) {
    if (PlayerController* p = curplayer.Get()) {
        p->HideHeadInfo();
        p->SetInteractionState(false);
    }
    const float startHeight = StartHeight();
    auto landed = qv::Until{[curplayer, startHeight] {
        PlayerController* p = curplayer.Get();
        return !p || (p->GetState() == GameDefine::PlayerState::OnGround &&
                      p->GetTransform().Position().y < startHeight + 0.05f);
    }};
    co_await landed;
    if (PlayerController* p = curplayer.Get()) {
        ShowSuccessEffect(*p);
        p->FinishGame(true);
    }
}

// --- seasons ---------------------------------------------------------------------------------

Record<LevelData> GameManager::CalSeasonLevelData(int curLevelnum) {
    auto table = LevelTable();
    const int n = table ? int(table->size()) : 0;
    if (n == 0) {
        qv::Log::Error("The level table is empty; season " + std::to_string(curLevelnum) + " has no level");
        return nullptr;
    }
    const int i = curLevelnum - 1;
    int row = 0;
    if (i < 0) {
        row = 0;  // seasons count from 1; a lower one reads the first row
    } else if (i < n) {
        row = i;
    } else {
        const int loop = n - GameDefine::LevelLoopStartIndex;
        row = loop > 0 ? GameDefine::LevelLoopStartIndex + (i - n) % loop : n - 1;
    }
    return (*table)[std::size_t(row)];
}

int GameManager::GetSubLevelCount(int level) {
    auto table = LevelTable();
    const int n = table ? int(table->size()) : 0;
    if (level - 1 < n && level >= 1) {
        const Record<LevelData>& row = (*table)[std::size_t(level - 1)];
        return row ? row->mSublevel_count : 3;
    }
    return 3;
}

bool GameManager::HaveBonusLevel(int callevel) {
    GameSettingManager* settings = Settings();
    const int frequency = settings ? settings->BonusModeFrequency : 3;
    if (frequency <= 0)
        return false;
    return callevel >= 2 && callevel % frequency == 0;
}

void GameManager::CheckSeasonState() {
    if (SeasonManager::CurrentStage() >= SeasonManager::StageEndInCurrentSeason()) {
        SeasonManager::SetCurrentSeason(SeasonManager::CurrentSeason() + 1);
        SeasonManager::SetCurrentStage(0);
    }
}

int GameManager::StageNumber() {
    return SeasonManager::CurrentSeason() * 10 + SeasonManager::CurrentStage();
}

// --- level and key -------------------------------------------------------------------------------

bool GameManager::ShouldGoBonusMode() const {
    GameSettingManager* settings = Settings();
    if (settings && settings->TestBonusLevel)
        return true;
    const int season = SeasonManager::CurrentSeason();
    return HaveBonusLevel(season) && SeasonManager::CurrentStage() == GetSubLevelCount(season);
}

// --- between races -----------------------------------------------------------------------------

float GameManager::RealTimeNow() {
    return float(qv::Time::RealtimeSinceStartup());
}

void GameManager::SetUserActionOnFinish(::quorvex::UserActionOnFinish userAction) {
    UserActionOnFinish = userAction;
    using Action = ::quorvex::UserActionOnFinish;
    switch (userAction) {
        case Action::TryAgain:
            if (SeasonManager::CurrentStage() == 0 && ShowInterstitialAds())
                DelayShow(&GameManager::TryAgain);
            else
                TryAgain();
            break;
        case Action::Exit: {
            if (ShowInterstitialAds())
                DelayShow(&GameManager::ActionExit);
            else
                ActionExit();
            SeasonManager* seasons = SeasonManager::Instance();
            if (seasons && seasons->GameFinishState == GameFinishState::Failed)
                SeasonManager::DelOneStage();
            break;
        }
        case Action::NextLevel:
            if (ShowInterstitialAds())
                DelayShow(&GameManager::NextLevel);
            else
                NextLevel();
            break;
        case Action::CompleteSeason:
            if (ShowInterstitialAds())
                DelayShow(&GameManager::ActionExit);
            else
                ActionExit();
            break;
        case Action::Nothing:
            break;
    }
}

void GameManager::DelayShow(void (GameManager::*callback)()) {
    StartRoutine(DelayShowRoutine(callback));
}

qv::Routine GameManager::DelayShowRoutine(void (GameManager::*callback)()) {
    co_await qv::Seconds{0.2f};
    qv::Ref<GameManager> self(this);
    IUIBlack::Get().PlayBlack([self, callback] {
        if (GameManager* gm = self.Get())
            (gm->*callback)();
    });
}

void GameManager::TryAgain() {
    IUIResult::Get().CloseUI();
    StartSearching();
}

void GameManager::NextLevel() {
    IUIResult::Get().CloseUI();
    IUIManager::Get().ShowMenu();
}

void GameManager::ActionExit() {
    IUIResult::Get().CloseUI();
    IUIManager::Get().ShowMenu();
}

void GameManager::RestartBonusLevel() {
    StartSearching();
}

void GameManager::QuitGame() {
    QuitRequest::Raise();
}

bool GameManager::ShowInterstitialAds() {
    if (RealTimeNow() - lastInterstitialTime < DelayInSecondsBetweenInterstitialAds)
        return false;
    Platform* platform = Platform::Instance();
    if (!platform || !platform->IsShowInterstitialAdsReady())
        return false;
    IsShowInterstitial = true;
    FlurryManager::InterAdsShow();
    platform->ShowAdsInterstitial();
    return true;
}

void GameManager::InterstitialDisplayed() {
    IsShowInterstitial = false;
    lastInterstitialTime = RealTimeNow();
}

void GameManager::ShowRewardVideo() {
    Platform* platform = Platform::Instance();
    if (!platform || !platform->IsVideoAdsReady())
        return;
    lastInterstitialTime = RealTimeNow();
    platform->ShowVideoAds();
}

void GameManager::RewardedVideoDisplayed(bool completed) {
    (void)completed;
    lastInterstitialTime = RealTimeNow();
}

void GameManager::SetNotification() {
    if (Platform* platform = Platform::Instance())
        platform->SetNotification();
}

bool GameManager::CheckShowBoxReward() const {
    GameSettingManager* settings = Settings();
    if (settings && settings->useCustomMap)
        return false;
    const bool newStage = PlayerPrefsManager::GetBoxMaxLevelRewardNum() < StageNumber();
    const int season = SeasonManager::CurrentSeason();
    const int stage = SeasonManager::CurrentStage();
    const int size = LevelTableSize();
    if (season - 1 < size) {
        Record<LevelData> row = CurLevelData ? CurLevelData : CalSeasonLevelData(season);
        return newStage && row && row->GetBoxRewardFlag(stage) == 1;
    }
    const int n = 3 * season + stage - 3 * size - 3;
    return newStage && n > 0 && n % GameDefine::BoxRewardLevelDelta == 0;
}

bool GameManager::CheckShowChestRoom() {
    auto list = DataManager::GetSkinRewardDataList();
    const int index = ReaimTarget(list, PlayerPrefsManager::GetTargetSkinIndex(), [](const std::string& id) {
        return PlayerPrefsManager::GetCharacterState(id);
    });
    PlayerPrefsManager::SetTargetSkinIndex(index);
    return PlayerPrefsManager::GetKeyNum() > 2;
}

bool GameManager::CheckShowRewardProgress() {
    auto list = DataManager::GetBikeRewardDataList();
    const int size = list ? int(list->size()) : 0;
    const int index = ReaimTarget(list, PlayerPrefsManager::GetTargetrRewardIndex(),
                                  [](const std::string& id) { return PlayerPrefsManager::GetBikeState(id); });
    PlayerPrefsManager::SetTargetrRewardIndex(index);
    return PlayerPrefsManager::GetMaxLevelRewardNum() < StageNumber() && index < size;
}

bool GameManager::CheckBonusShow() const {
    if (!GamePlayedFlag || PlayerPrefsManager::IsFinishBouns() ||
        PlayerPrefsManager::GetBonusFirstCheck() == 1)
        return false;
    return PlayerPrefsManager::GetBounsDay() != PlayerPrefsManager::TodayDayNumber();
}

void GameManager::GetTodayBonus() {
    PlayerPrefsManager::SetBounsday(PlayerPrefsManager::TodayDayNumber());
    PlayerPrefsManager::SetBounsTimes(PlayerPrefsManager::GetBounsTimes() + 1);
}

// --- the other managers of the scene ------------------------------------------------------------

void GameManager::ClearOpponentChoices() {
    if (AIManager* ai = AIManager::Instance())
        ai->ClearAI();
}

int GameManager::CurrentOpponentLevel() const {
    if (AIManager* ai = AIManager::Instance())
        return ai->CurrentAILevel();
    return PlayerPrefsManager::GetCurrentAILevel();
}

void GameManager::AttachLevel(qv::GameObject& root) {
    currentLevel = root.GetComponent<Level>();
    if (!currentLevel)
        qv::Log::Warning(
            "Level template '" + root.Name() +
            "' has no Level component: the racers start at its start marker, without key or ranking");
}

const StartMarker* GameManager::FindStartMarker() const {
    if (Level* level = currentLevel.Get())
        if (qv::GameObject* start = level->startPostion.Get())
            if (const StartMarker* marker = start->GetComponent<StartMarker>())
                return marker;
    if (qv::GameObject* level = levelObject.Get())
        return StartMarker::Find(*level);
    return nullptr;
}

glm::vec3 GameManager::GetStartDirection(const Level* level) const {
    const Level* l = level ? level : currentLevel.Get();
    if (l && l->startPostion && !l->startPostion->GetComponent<StartMarker>()) {
        // A start object without the marker component: its forward, in the riding plane.
        glm::vec3 f = l->startPostion->GetTransform().Forward();
        f.z = 0.0f;
        return glm::length(f) > 1e-4f ? glm::normalize(f) : glm::vec3(1.0f, 0.0f, 0.0f);
    }
    if (const StartMarker* marker = FindStartMarker())
        return marker->GetStartDirection();
    return {1.0f, 0.0f, 0.0f};
}

glm::vec3 GameManager::GetStartPosition() const {
    if (Level* level = currentLevel.Get())
        return level->GetStartPosition();
    if (const StartMarker* marker = FindStartMarker())
        return marker->GetStartPosition();
    return glm::vec3(0.0f);
}

void GameManager::InitLevelKey() {
    Level* level = currentLevel.Get();
    if (level && level->CheckShowKey()) {
        level->ShowKey(false);
    } else if (ParticleManager* particles = ParticleManager::Instance()) {
        particles->HideKeyEffect();
    }
}

void GameManager::ShowKey() {
    if (Level* level = currentLevel.Get())
        level->ShowKey(true);
}

void GameManager::EatKey(PlayerController& playercon, Key* key) {
    if (Level* level = currentLevel.Get())
        level->EatKey(playercon, key);
}

void GameManager::ShowTutorialScenery() {
    if (SceneResManager* scenery = SceneResManager::Instance())
        scenery->ShowBg();
    if (CameraController* camera = CameraController::Instance())
        camera->SetCamClearFlags(true);
    IUITutorial::Get().ShowUI();
}

void GameManager::ShowTutorialTapStart() {
    if (TutorialsManager* tutorial = TutorialsManager::Instance())
        tutorial->ShowTapStart();
}

void GameManager::FinishTutorialLevel() {
    if (TutorialsManager* tutorial = TutorialsManager::Instance())
        tutorial->FinishLevelTutorial();
}

void GameManager::LayOutBonusCoins() {
    if (CoinManager* coins = CoinManager::Instance())
        coins->CreateLevelCoin();
}

void GameManager::ClearTrackCoins() {
    if (CoinManager* coins = CoinManager::Instance())
        coins->ClearCoin();
}

void GameManager::FollowWithCamera(PlayerController* player) {
    if (CameraController* camera = CameraController::Instance())
        camera->SetPlayer(player);
}

void GameManager::PlaceCamera() {
    if (CameraController* camera = CameraController::Instance())
        camera->SetCamera();
}

void GameManager::StartCameraIntro() {
    if (CameraController* camera = CameraController::Instance())
        camera->AnimateCamera();
}

void GameManager::StartWinCamera(PlayerController& player, float xOffset) {
    if (CameraController* camera = CameraController::Instance())
        camera->WinCam(&player, xOffset);
}

void GameManager::ShowSuccessEffect(PlayerController& player) {
    if (ParticleManager* particles = ParticleManager::Instance())
        particles->ShowSuccessFx(currentLevel.Get(), &player);
}

}  // namespace quorvex
