/*
 * Runs one race level: it hands the racers and the finish point to the ranking, refreshes ranks
 * while a battle royale race runs, and manages the bonus key. Race events switch isGamePlaying,
 * which gates the per-frame ranking. The key goes through three steps that share IsCanShowKey:
 * CheckShowKey decides whether this race offers one, ShowKey builds and shows it, and EatKey
 * withdraws it and credits a human racer. CheckShowKey has to come first, since the other two do
 * nothing useful while the flag is false.
 */
#include "game/core/Level.h"

#include <string>

#include "engine/assets/TemplateLoader.h"
#include "engine/core/Log.h"
#include "game/core/GameManager.h"
#include "game/core/IUIFXManager.h"
#include "game/core/IUIGame.h"
#include "game/core/Key.h"
#include "game/core/SeasonManager.h"
#include "game/data/DataManager.h"
#include "game/data/LevelData.h"
#include "game/data/PlayerPrefsManager.h"
#include "game/opponents/NavMeshManager.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/ParticleManager.h"
#include "game/racer/IRaceHost.h"
#include "game/racer/PlayerController.h"
#include "game/racer/RaceEvents.h"
#include "game/shared/GameSettingManager.h"

namespace quorvex {
namespace {

GameDefine::GameMode CurrentMode() {
    return IRaceHost::Get().CurGameMode();
}

int CurrentSeason() {
    return SeasonManager::CurrentSeason();
}

int CurrentStage() {
    return SeasonManager::CurrentStage();
}

// Whether stage `t` of season `s` carries a key by the level table: the season's own row while the
// table has one, beyond it every KeyLevelDelta stages counted over the looped seasons of 3 stages.
bool StageHasKey(int s, int t) {
    if (s < 1)
        return false;  // seasons count from 1; a damaged store must not index before the table
    // Row s - 1 holds season s, and a null row means no key. Without a list n is 0, so every
    // season falls through to the formula below.
    const auto list = DataManager::GetLevelDataList();
    const int n = list ? int(list->size()) : 0;
    if (s - 1 < n) {
        const auto& row = (*list)[std::size_t(s - 1)];
        return row && row->GetKeyFlag(t) == 1;
    }
    // Equals t + 3 * (s - 1 - n), the stage's number counted from the end of the table. With n =
    // 10, season 11 stage 2 gives 2 and season 12 stage 2 gives 5; a key appears where that number
    // is a positive multiple of KeyLevelDelta.
    const int k = t + 3 * s - 3 * n - 3;
    return k > 0 && k % GameDefine::KeyLevelDelta == 0;
}

void HideKeyEffects() {
    if (ParticleManager* particles = ParticleManager::Instance())
        particles->HideKeyEffect();
}

}  // namespace

void Level::DescribeFields(qv::FieldTableBuilder<Level>& b) {
    b.Name("Level")
        .Field("startPostion", &Level::startPostion)
        .Field("finishPostion", &Level::finishPostion)
        .Field("navMesh", &Level::navMesh)
        .Field("keyPoint", &Level::keyPoint)
        .Field("parTime", &Level::parTime);
}

// Both handlers capture this, so the tokens are kept as members and OnDestroy resets them. The
// started event's Level argument is ignored.
void Level::Awake() {
    startedToken = RaceEvents::GameStartedEvent.Subscribe([this](Level*) { OnGameStarted(); });
    finishedToken = RaceEvents::GameFinishedEvent.Subscribe(
        [this](GameDefine::GameMode mode, int) { OnGameFinished(mode); });
}

// Takes the racers active at this moment; later changes to the manager's list are not picked up
// here. Without a manager the ranking is still set up, with an empty list, and without a finish
// object the level's own position serves as the finish.
void Level::Start() {
    players.clear();
    std::vector<PlayerController*> racers;
    if (const GameManager* manager = GameManager::Instance())
        racers = manager->GetActivePlayers();
    for (PlayerController* racer : racers)
        players.emplace_back(racer);
    if (NavMeshManager* ranking = navMesh.Get()) {
        const glm::vec3 finish =
            finishPostion ? finishPostion->GetTransform().Position() : GetTransform().Position();
        ranking->InitNavMesh(racers, finish);
    }
}

void Level::Update() {
    if (isGamePlaying && CurrentMode() == GameDefine::GameMode::battleRoyale)
        UpdateRanks();
}

void Level::OnDestroy() {
    isGamePlaying = false;
    startedToken.Reset();
    finishedToken.Reset();
}

void Level::OnGameStarted() {
    isGamePlaying = true;
}

void Level::OnGameFinished(GameDefine::GameMode mode) {
    // Cleared before the final ranking below, so Update cannot refresh the ranks again after
    // FinishUpdateRanks.
    isGamePlaying = false;
    // The sparkle rides on the key object, and the next race destroys this level with everything
    // under it at once; the particle manager gets its emitter back now. The key itself stays.
    if (KeyEnableObj && KeyEnableObj->ActiveSelf())
        HideKeyEffects();
    if (mode == GameDefine::GameMode::battleRoyale)
        if (NavMeshManager* ranking = navMesh.Get())
            ranking->FinishUpdateRanks();
}

void Level::UpdateRanks() {
    if (NavMeshManager* ranking = navMesh.Get())
        ranking->UpdateRanks();
}

glm::vec3 Level::GetStartPosition() const {
    if (qv::GameObject* start = startPostion.Get())
        return start->GetTransform().Position();
    return GetTransform().Position();
}

// Decides whether this race offers a key, and also updates the saved season progress, so it is
// more than a query. Modes other than battle royale get none unless the ShowKey setting forces it,
// which skips the key limit and the stage marks as well.
bool Level::CheckShowKey() {
    IsCanShowKey = false;
    if (const GameSettingManager* settings = GameSettingManager::Instance(); settings && settings->ShowKey) {
        IsCanShowKey = true;
        return true;
    }
    if (PlayerPrefsManager::GetKeyNum() >= MaxKeysOffered)
        return false;
    if (CurrentMode() == GameDefine::GameMode::battleRoyale) {
        const int s = CurrentSeason();
        const int t = CurrentStage();
        const bool flag = StageHasKey(s, t);
        // First check in a season higher than the one stored: the stage marks belong to an earlier
        // season, so they are cleared and the level table alone decides. Otherwise a stage whose
        // key was already taken offers no second one.
        if (PlayerPrefsManager::GetKeyMaxLevel() < s) {
            PlayerPrefsManager::SetKeyMaxLevel(s);
            PlayerPrefsManager::ClearKeyStage();
            IsCanShowKey = flag;
        } else {
            IsCanShowKey = flag && PlayerPrefsManager::GetStageKey(t) == 0;
        }
    }
    return IsCanShowKey;
}

// Passing false still creates the key on first use and leaves it inactive, so a later call with
// true only has to activate it. IsCanShowKey is not changed here.
void Level::ShowKey(bool isEnable) {
    if (!IsCanShowKey) {
        if (qv::GameObject* key = KeyEnableObj.Get())
            key->SetActive(false);
        HideKeyEffects();
        return;
    }
    qv::GameObject* point = keyPoint.Get();
    if (!point)
        return;
    if (!KeyEnableObj) {
        qv::GameObject* key = qv::TemplateLoader::Instantiate(GetGameObject().GetWorld(), KeyResource, point);
        if (!key)
            return;  // the loader has said why
        qv::Transform& t = key->GetTransform();
        t.SetLocalPosition(glm::vec3(0.0f));
        t.SetLocalScale(glm::vec3(1.0f));
        t.SetLocalEulerAngles(glm::vec3(0.0f));
        if (!key->GetComponent<Key>())
            qv::Log::Warning(std::string("Level '") + GetGameObject().Name() + "': " + KeyResource +
                             " has no Key component; racers cannot take it");
        KeyEnableObj = key;
    }
    qv::GameObject* key = KeyEnableObj.Get();
    Key* keyComponent = key->GetComponent<Key>();
    if (!isEnable) {
        if (keyComponent)
            keyComponent->StopTweens();
        key->SetActive(false);
        HideKeyEffects();
        return;
    }
    // Activation comes before StartBob, because the bob is a routine on the key and needs its
    // object active.
    key->SetActive(true);
    if (ParticleManager* particles = ParticleManager::Instance())
        particles->ShowKeyStar(&key->GetTransform());
    if (keyComponent)
        keyComponent->StartBob();
}

void Level::HideKey() {
    IsCanShowKey = false;
    if (qv::GameObject* key = KeyEnableObj.Get())
        key->SetActive(false);
}

// Any racer can take the key, but only a human racer is credited. HideKey clears IsCanShowKey, so
// a second touch in the same race returns at the first check.
void Level::EatKey(PlayerController& mplayer, Key* curkey) {
    if (!IsCanShowKey)
        return;
    const glm::vec3 where = curkey         ? curkey->GetTransform().Position()
                            : KeyEnableObj ? KeyEnableObj->GetTransform().Position()
                                           : GetTransform().Position();
    HideKey();
    if (ParticleManager* particles = ParticleManager::Instance())
        particles->ShowKeyEatEffect(where);
    if (!mplayer.IsHumanRacer())
        return;
    SetGetKey();
    const int k = PlayerPrefsManager::GetKeyNum();
    // The panel opens with the old count and the landing key adds the last one: with 1 key held it
    // shows 1, the store becomes 2, and AddKey brings the panel level. Saving before the flight
    // keeps the key even if the callback never runs, as with no effects installed.
    IUIGame::Get().ShowGetKey(k);
    PlayerPrefsManager::SetKeyNum(k + 1);
    // Reached with a full count when the ShowKey setting forced the key; the store has still gone
    // up, but no key flies and no sound plays.
    if (k >= MaxKeysOffered)
        return;
    // The next race's level may already have replaced this one when the key lands; the HUD still
    // gets its key then.
    IUIFXManager::Get().ShowKeyFly(where, [ref = qv::Ref<Level>(this)] {
        if (Level* level = ref.Get())
            level->FlyFinish();
        else
            IUIGame::Get().AddKey();
    });
    if (AudioManager* audio = AudioManager::Instance())
        audio->PlayEatKey();
}

// Marks the current stage as taken, which makes CheckShowKey refuse it for the rest of the season.
// The stored season is only ever raised, so replaying a lower one leaves it alone.
void Level::SetGetKey() {
    const int s = CurrentSeason();
    if (PlayerPrefsManager::GetKeyMaxLevel() < s)
        PlayerPrefsManager::SetKeyMaxLevel(s);
    PlayerPrefsManager::SetStageKey(CurrentStage(), 1);
}

void Level::FlyFinish() {
    IUIGame::Get().AddKey();
}

}  // namespace quorvex
