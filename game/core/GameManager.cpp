/*
 * Connects the race manager to its scene and answers questions about the running race. Awake
 * installs it as the racers' host and fetches the level table, Start subscribes to laps and closed
 * interstitials, and OnDestroy undoes the registrations. From then on a racer's lap event leads
 * through OnPlayerFinished into the finish rules. Queries resolve the stored Refs at the time of
 * the call and tolerate racers or levels that no longer exist. Start position and direction fall
 * back step by step from the level's own data to a fixed default.
 */
#include "game/core/GameManager.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/Key.h"
#include "game/core/Level.h"
#include "game/data/DataManager.h"
#include "game/data/PlayerPrefsManager.h"
#include "game/platform/Platform.h"
#include "game/presentation/ParticleManager.h"
#include "game/racer/PlayerController.h"
#include "game/racer/StartMarker.h"
#include "game/shared/GameSettingManager.h"
#include "game/shared/QuitRequest.h"

namespace quorvex {

void GameManager::DescribeFields(qv::FieldTableBuilder<GameManager>& b) {
    b.Name("GameManager").Field("players", &GameManager::players);
}

// --- hooks -----------------------------------------------------------------------------------

void GameManager::Awake() {
    ComponentSingleton::Awake();
    IRaceHost::SetCurrent(this);
    hostInstalled = true;
    gamePlayedFlag = false;
    // The balance is read before anything adds or spends coins, so the cache holds the stored value.
    (void)PlayerPrefsManager::GetCoin();
    // A table that is already filled is kept; only a missing or empty one is fetched.
    if (!levelDataList || levelDataList->empty())
        levelDataList = DataManager::GetLevelDataList();
    // The first run stores 1 and the second 2; from then on nothing is written, so the count stops
    // at 2.
    const int firstCheck = PlayerPrefsManager::GetBonusFirstCheck();
    if (firstCheck == 0 || firstCheck == 1)
        PlayerPrefsManager::SetBonusFirstCheck(firstCheck + 1);
}

void GameManager::Start() {
    // The lambda captures this, so the token must be released before the manager goes away, which
    // OnDestroy does.
    lapToken =
        PlayerController::LapFinishedEvent.Subscribe([this](PlayerController* p) { OnPlayerFinished(p); });
    interstitialToken = Platform::InterstitialFinishedEvent.Subscribe([this] { InterstitialDisplayed(); });
    CheckSeasonState();
}

void GameManager::OnDestroy() {
    ComponentSingleton::OnDestroy();
    lapToken = {};
    interstitialToken = {};
    // Only the manager's own registration is cleared; if another host has been installed since, it
    // stays in place.
    if (hostInstalled && IRaceHost::Current() == this)
        IRaceHost::SetCurrent(nullptr);
    hostInstalled = false;
}

void GameManager::OnApplicationFocus(bool focused) {
    adverts.OnApplicationFocus(focused);
}

void GameManager::OnApplicationQuit() {
    SetNotification();
}

// --- queries -----------------------------------------------------------------------------------

PlayerController* GameManager::GetPlayer() const {
    return players.empty() ? nullptr : players[0].Get();
}

// Both bounds are checked while the index is still signed, as a negative value would turn huge in
// the std::size_t conversion. A valid index can still give null when that racer no longer exists.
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

// BattleRoyaleFinish calls this right after Die and derives the loser's rank from the result.
int GameManager::GetLivePlayerCount() const {
    int live = 0;
    for (const qv::Ref<PlayerController>& ref : players)
        if (PlayerController* p = ref.Get(); p && p->IsPlayerAlive())
            ++live;
    return live;
}

// Racers that no longer exist are skipped, so the result can be shorter than finishedPlayers and a
// position in it need not match the stored one.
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

// Covers the whole list, including racers beyond activePlayerCount that took no part in the race.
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

// The object is switched off, not destroyed, so levelObject keeps referring to it.
void GameManager::HideLevel() {
    if (qv::GameObject* level = levelObject.Get())
        level->SetActive(false);
}

void GameManager::QuitGame() {
    QuitRequest::Raise();
}

// --- level, start and key --------------------------------------------------------------------------

bool GameManager::ShouldGoBonusMode() const {
    // The test switch is checked first and overrides the season's progress.
    GameSettingManager* settings = GameSettingManager::Instance();
    if (settings && settings->TestBonusLevel)
        return true;
    const int season = SeasonManager::CurrentSeason();
    // If a season with a bonus level counts 5 stages, the bonus race comes up at stage 5; at stage
    // 4 the answer is still no.
    return HaveBonusLevel(season) && SeasonManager::CurrentStage() == GetSubLevelCount(season);
}

// The level's own start object is tried first. If it is missing or carries no marker, the search
// goes on through the level object, which also serves tracks without a Level component.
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
        // Dropping z keeps the direction in the x-y plane: (0.6, 0, 0.8) becomes (0.6, 0, 0) and
        // then (1, 0, 0). A forward pointing straight along z leaves a zero vector, which cannot
        // be normalized, so +x is used instead.
        f.z = 0.0f;
        return glm::length(f) > 1e-4f ? glm::normalize(f) : glm::vec3(1.0f, 0.0f, 0.0f);
    }
    if (const StartMarker* marker = FindStartMarker())
        return marker->GetStartDirection();
    return {1.0f, 0.0f, 0.0f};
}

// The y of this position is also the height FinishRules compares a racer against before it
// celebrates.
glm::vec3 GameManager::GetStartPosition() const {
    if (Level* level = currentLevel.Get())
        return level->GetStartPosition();
    if (const StartMarker* marker = FindStartMarker())
        return marker->GetStartPosition();
    return glm::vec3(0.0f);
}

// The key effects are hidden when the level has no key to show, and also when there is no level at
// all.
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

void GameManager::EatKey(PlayerController& playercon, qv::Component* key) {
    // The cast yields null for a component that is not a Key, and that null is passed on to the
    // level.
    if (Level* level = currentLevel.Get())
        level->EatKey(playercon, dynamic_cast<Key*>(key));
}

}  // namespace quorvex
