/*
 * Lays out, recycles and counts the coins of a bonus race. CreateLevelCoin empties the field,
 * makes sure the right path is loaded and draws one coin per point through GetCoin. Coins move
 * between two lists: EnableList while on the track, DisableList while hidden, and both ClearCoin
 * and EatCoin send them back for reuse. Racers reach EatCoin through the ICoinCollector interface
 * installed in Awake.
 */
#include "game/core/CoinManager.h"

#include <algorithm>

#include "engine/assets/TemplateLoader.h"
#include "engine/core/Log.h"
#include "game/core/Coin.h"
#include "game/core/CoinPath.h"
#include "game/core/GameManager.h"
#include "game/core/IUIGame.h"
#include "game/core/SeasonManager.h"
#include "game/data/LevelData.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/ParticleManager.h"
#include "game/shared/GameSettingManager.h"

namespace quorvex {
namespace {

// Compares the live pointers, so a Ref whose coin is gone does not match a live coin.
void Remove(std::vector<qv::Ref<Coin>>& list, const Coin* coin) {
    list.erase(
        std::remove_if(list.begin(), list.end(), [coin](const qv::Ref<Coin>& c) { return c.Get() == coin; }),
        list.end());
}

bool Contains(const std::vector<qv::Ref<Coin>>& list, const Coin* coin) {
    return std::any_of(list.begin(), list.end(), [coin](const qv::Ref<Coin>& c) { return c.Get() == coin; });
}

}  // namespace

void CoinManager::Awake() {
    ComponentSingleton::Awake();
    ICoinCollector::SetCurrent(this);
}

void CoinManager::OnDestroy() {
    // Clears the slot only while it still points here, so a collector installed later is not
    // removed.
    if (ICoinCollector::Current() == this)
        ICoinCollector::SetCurrent(nullptr);
    ComponentSingleton::OnDestroy();
}

std::string CoinManager::SeasonCoinPathName() const {
    if (const GameSettingManager* settings = GameSettingManager::Instance();
        settings && settings->useCustomMap)
        return "BonusCoinPath_" + settings->CustomMapName;
    const Record<LevelData> row = GameManager::CalSeasonLevelData(SeasonManager::CurrentSeason());
    return row && row->mCoinPath ? *row->mCoinPath : std::string();
}

void CoinManager::CreateLevelCoin() {
    EatCoinCount = 0;
    // Must precede the layout: coins still placed from the last race go back to the pool and are
    // reused below instead of new ones being created.
    ClearCoin();
    std::string name = SeasonCoinPathName();
    if (LastPathName.empty() || LastPathName != name) {
        if (CoinPath* old = CurCoinPath.Get())
            qv::GameObject::Destroy(&old->GetGameObject());
        CurCoinPath.Reset();
        // The fallback changes name itself, so LastPathName below records the path that was really
        // requested from the loader.
        if (!qv::TemplateLoader::Exists(CoinPathFolder + name))
            name = DefaultCoinPath;
        qv::GameObject* path = qv::TemplateLoader::Instantiate(GetGameObject().GetWorld(),
                                                               CoinPathFolder + name, &GetGameObject());
        if (path) {
            CurCoinPath = path->GetComponent<CoinPath>();
            if (!CurCoinPath) {
                qv::Log::Warning(std::string("Coin path '") + CoinPathFolder + name +
                                 "' has no CoinPath component; no coins");
                qv::GameObject::Destroy(path);
            }
        }
        LastPathName = name;
    }
    CoinPath* path = CurCoinPath.Get();
    if (!path)
        return;
    path->GetTransform().SetParent(&GetTransform(), false);
    path->GetTransform().SetLocalPosition(glm::vec3(0.0f));
    for (const glm::vec3& point : path->PointList) {
        Coin* coin = GetCoin();
        if (!coin)
            return;  // no coin template: one line from GetCoin is enough
        coin->GetGameObject().SetActive(true);
        coin->GetTransform().SetPosition(point);
    }
}

Coin* CoinManager::GetCoin() {
    Coin* coin = nullptr;
    // Refs to destroyed coins give null and are dropped from the pool on the way; a new coin is
    // built only when no live one is left.
    while (!DisableList.empty() && !coin) {
        coin = DisableList.back().Get();
        DisableList.pop_back();
    }
    if (!coin) {
        qv::GameObject* object =
            qv::TemplateLoader::Instantiate(GetGameObject().GetWorld(), CoinResource, &GetGameObject());
        if (!object)
            return nullptr;
        coin = object->GetComponent<Coin>();
        if (!coin) {
            qv::Log::Error(std::string(CoinResource) + " has no Coin component");
            qv::GameObject::Destroy(object);
            return nullptr;
        }
    }
    EnableList.push_back(coin);
    return coin;
}

// Moving coins from back to back reverses them: A, B, C on the track enter the pool as C, B, A.
// GetCoin also takes from the back, so A is handed out first again.
void CoinManager::ClearCoin() {
    while (!EnableList.empty()) {
        if (Coin* coin = EnableList.back().Get()) {
            coin->GetGameObject().SetActive(false);
            DisableList.push_back(coin);
        }
        EnableList.pop_back();
    }
}

void CoinManager::EatCoin(Coin& newcoin) {
    EatCoinCount += 1;
    Remove(EnableList, &newcoin);
    // A coin must hold one pool slot at most; with two, GetCoin could hand it out for two points
    // and one of them would stay empty.
    if (!Contains(DisableList, &newcoin))
        DisableList.push_back(&newcoin);
    newcoin.GetGameObject().SetActive(false);
    IUIGame::Get().UpdateCoin(1);
    if (ParticleManager* particles = ParticleManager::Instance())
        particles->PlayCoinFx(newcoin.GetTransform().Position());
    if (AudioManager* audio = AudioManager::Instance())
        audio->PlayEatCoinSound();
}

void CoinManager::EatCoin(qv::Component& coin) {
    // The cast filters by real type: a component that is not a Coin is ignored, with no count,
    // sound or effect.
    if (auto* c = dynamic_cast<Coin*>(&coin))
        EatCoin(*c);
}

}  // namespace quorvex
