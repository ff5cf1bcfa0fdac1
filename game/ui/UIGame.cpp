#include "game/ui/UIGame.h"

#include <cstdio>

#include "engine/assets/TemplateLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UILabel.h"
#include "game/core/GameManager.h"
#include "game/racer/PlayerController.h"
#include "game/ui/Tools.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIRankItem.h"

namespace quorvex {

namespace {
constexpr auto* SetActive = &Tools::SetActive;
}  // namespace

void UIGame::DescribeFields(qv::FieldTableBuilder<UIGame>& b) {
    b.Name("UIGame")
        .Field("RankItemList", &UIGame::RankItemList)
        .Field("ItemGrid", &UIGame::ItemGrid)
        .Field("TimeCountDownObject", &UIGame::TimeCountDownObject)
        .Field("RankObj", &UIGame::RankObj)
        .Field("eliminateObj", &UIGame::eliminateObj)
        .Field("DiamondObj", &UIGame::DiamondObj)
        .Field("LapObj", &UIGame::LapObj)
        .Field("KeyObj", &UIGame::KeyObj)
        .Field("KeySlotObjects", &UIGame::KeySlotObjects)
        .Field("readyText", &UIGame::readyText)
        .Field("goText", &UIGame::goText)
        .Field("lapText", &UIGame::lapText)
        .Field("eliminateText", &UIGame::eliminateText)
        .Field("coinText", &UIGame::coinText);
}

void UIGame::LateUpdate() {
    if (qv::UILabel* l = readyText.Get())
        l->GetGameObject().SetActive(ReadyShown);
    if (qv::UILabel* l = goText.Get()) {
        l->SetText(TimeLabel);
        l->GetGameObject().SetActive(GoShown);
    }
    Tools::SetText(lapText, Laplabel);
    Tools::SetText(eliminateText, eliminateLabel);
    Tools::SetText(coinText, DiamondLabel);
    for (std::size_t i = 0; i < KeySlotObjects.size() && i < KeyEnableList.size(); ++i)
        Tools::SetActive(KeySlotObjects[i], KeyEnableList[i]);
}

void UIGame::OnDestroy() {
    if (IUIGame::Current() == static_cast<IUIGame*>(this))
        IUIGame::SetCurrent(nullptr);
    if (IRaceHud::Current() == static_cast<IRaceHud*>(this))
        IRaceHud::SetCurrent(nullptr);
}

void UIGame::ShowUI() {
    UIManager::CurrentUIType = UIType::GameUI;
    GetGameObject().SetActive(true);
    SetActive(KeyObj, false);
    GameManager* gm = GameManager::Instance();
    const bool bonus = gm && gm->IsInBonusMode();
    const int laps = gm ? gm->LapCount() : 1;
    if (bonus) {
        SetActive(RankObj, false);
        SetActive(DiamondObj, true);
        CurEatDiamond = 0;
        DiamondLabel = "0";
        SetActive(LapObj, laps > 1);
    } else {
        SetActive(DiamondObj, false);
        SetActive(LapObj, false);
        const bool tutorial = gm && gm->curGameMode == GameDefine::GameMode::tutorial;
        SetActive(RankObj, !tutorial);
        if (!tutorial)
            InitRankItem();
    }
    SetLapCount(0, laps);
    SetActive(TimeCountDownObject, false);
    SetActive(eliminateObj, false);
}

void UIGame::CloseUI() {
    GetGameObject().SetActive(false);
}

void UIGame::InitRankItem() {
    GameManager* gm = GameManager::Instance();
    if (!gm)
        return;
    _players.clear();
    for (PlayerController* p : gm->GetActivePlayers())
        _players.emplace_back(p);
    const int n = gm->ActivePlayerCount();
    while (int(RankItemList.size()) < n) {
        qv::GameObject* parent = ItemGrid ? ItemGrid.Get() : &GetGameObject();
        qv::GameObject* clone =
            qv::TemplateLoader::Instantiate(GetGameObject().GetWorld(), RankItemTemplate, parent);
        UIRankItem* row = clone ? clone->GetComponent<UIRankItem>() : nullptr;
        if (!row) {
            qv::Log::Error("UIGame: the standings row template '" + std::string(RankItemTemplate) +
                           "' did not give a row; the standings show " + std::to_string(RankItemList.size()) +
                           " of " + std::to_string(n) + " racers");
            if (clone)
                qv::GameObject::Destroy(clone);
            break;
        }
        char name[32];
        std::snprintf(name, sizeof name, "RankItem%02d", int(RankItemList.size()));
        clone->SetName(name);
        RankItemList.emplace_back(row);
    }
    for (std::size_t i = 0; i < RankItemList.size(); ++i) {
        UIRankItem* row = RankItemList[i].Get();
        if (!row)
            continue;
        const bool used = int(i) < n && i < _players.size();
        row->GetGameObject().SetActive(used);
        if (used)
            row->ResetInfo(*_players[i].Get(), int(i));
    }
    // The grid lays the rows out again (a cloned row takes the next cell).
    if (qv::UIGrid* grid = ItemGrid ? ItemGrid->GetComponent<qv::UIGrid>() : nullptr)
        grid->Reposition();
}

UIRankItem* UIGame::Row(int rank) const {
    if (rank < 1 || rank > int(RankItemList.size()))
        return nullptr;
    return RankItemList[std::size_t(rank - 1)].Get();
}

void UIGame::HideEliminate() {
    SetActive(eliminateObj, false);
}

void UIGame::SetDie(PlayerController& player, int rank) {
    if (UIRankItem* row = Row(rank))
        row->SetDie(player);
}

void UIGame::SetLapCount(int current, int max) {
    const int k = current + 1;
    if (k > max)
        return;
    if (k == max) {
        Laplabel = "Final Lap";
        ++finalLapPulses;
        if (qv::GameObject* lap = LapObj.Get(); lap && lap->ActiveInHierarchy()) {
            lap->GetTransform().SetLocalScale(glm::vec3(1.0f));
            qv::Tweens::Kill(lap);
            qv::Tweens::Scale(*lap, glm::vec3(1.25f), 0.2f)->SetLoops(2, qv::LoopType::Yoyo);
        }
    } else {
        Laplabel = std::to_string(k) + "/" + std::to_string(max);
    }
}

void UIGame::UpdateRank(PlayerController& player, int rank) {
    if (UIRankItem* row = Row(rank))
        row->UpdateInfo(player);
}

void UIGame::SetEliminatePlayer(const std::string& playerName) {
    SetEliminateInfo(playerName);
}

void UIGame::SetEliminateInfo(const std::string& playerName) {
    lastEliminateName = playerName;
    SetActive(eliminateObj, true);
    eliminateLabel = "[FF0000]" + playerName + "[-] will be out";
}

void UIGame::ChangeTimeCountDown(int time) {
    SetActive(TimeCountDownObject, true);
    if (time == 0) {
        ReadyShown = false;
        GoShown = true;
        TimeLabel = "GO";
    } else if (time >= 1 && time <= 3) {
        ReadyShown = true;
        GoShown = false;
    }
}

void UIGame::HideTimeCountDown() {
    SetActive(TimeCountDownObject, false);
    ReadyShown = GoShown = false;
}

void UIGame::ShowGetKey(int keyNum) {
    CurKeyNum = keyNum;
    SetActive(KeyObj, true);
    for (int i = 0; i < KeySlots; ++i)
        KeyEnableList[std::size_t(i)] = i < keyNum;
}

void UIGame::AddKey() {
    if (CurKeyNum + 1 > KeySlots)
        return;
    KeyEnableList[std::size_t(CurKeyNum)] = true;
    StartRoutine(DelayHideKeys());
}

qv::Routine UIGame::DelayHideKeys() {
    co_await qv::Seconds{1.0f};
    HideKeys();
}

void UIGame::HideKeys() {
    SetActive(KeyObj, false);
}

void UIGame::UpdateCoin(int value) {
    CurEatDiamond += value;
    DiamondLabel = std::to_string(CurEatDiamond);
}

qv::Transform* UIGame::GetTargetKey() {
    if (CurKeyNum < 0 || CurKeyNum >= int(KeySlotObjects.size()))
        return nullptr;
    qv::GameObject* slot = KeySlotObjects[std::size_t(CurKeyNum)].Get();
    return slot ? &slot->GetTransform() : nullptr;
}

}  // namespace quorvex
