/*
 * Runs the search screen as one timed routine. ShowUI prepares what the routine reads (the bonus
 * flag, the racer count, the end callback and the slots) and then starts StartShowPlayers, which
 * names the racers, fills the slots with pauses between them, closes the screen and calls the
 * callback. ShowTips only writes TipsLabel; LateUpdate copies that text to the label, so the two
 * need no direct link.
 */
#include "game/ui/UISearch.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/ui/UILabel.h"
#include "game/core/GameManager.h"
#include "game/opponents/AIManager.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/CameraController.h"
#include "game/presentation/ParticleManager.h"
#include "game/racer/PlayerController.h"
#include "game/shared/GameSettingManager.h"
#include "game/ui/SearchUIItem.h"
#include "game/ui/Tools.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIMenu.h"

namespace quorvex {

namespace {
constexpr auto* SetActive = &Tools::SetActive;
}  // namespace

void UISearch::DescribeFields(qv::FieldTableBuilder<UISearch>& b) {
    b.Name("UISearch")
        .Field("SearchItemList", &UISearch::SearchItemList)
        .Field("NormalBg", &UISearch::NormalBg)
        .Field("BonusBg", &UISearch::BonusBg)
        .Field("BonusLevelTitle", &UISearch::BonusLevelTitle)
        .Field("TutorialTitle", &UISearch::TutorialTitle)
        .Field("Tips", &UISearch::Tips)
        .Field("BonusTip", &UISearch::BonusTip)
        .Field("tipText", &UISearch::tipText);
}

void UISearch::Awake() {
    // ShowTips advances the index before reading it, so this draw is the tip before the first one
    // shown: with three tips, a draw of 2 shows tip 0. An empty list skips the draw and leaves 0.
    TipsIndex = Tips.empty() ? 0 : qv::Random::Range(0, int(Tips.size()));
}

void UISearch::LateUpdate() {
    Tools::SetText(tipText, TipsLabel);
}

void UISearch::ShowUI(std::function<void()> callback) {
    UIManager::CurrentUIType = UIType::SearchUI;
    GetGameObject().SetActive(true);
    // The race background is shown by the scenery manager when the search starts.
    if (CameraController* camera = CameraController::Instance())
        camera->SetCamClearFlags(true);
    if (ParticleManager* particles = ParticleManager::Instance())
        particles->HideSuccessFx();
    GameManager* gm = GameManager::Instance();
    // The mode and the racer count have to be set before StartRoutine, because the routine
    // branches on the first and loops up to the second. ShowTips reads the mode as well.
    IsBonusMode = gm && gm->IsInBonusMode();
    SetSearchingPlayerCount();
    searchFinished = std::move(callback);
    // Init runs on the slots before the routine starts, so it comes ahead of the ShowPlayer calls
    // made there.
    for (const qv::Ref<SearchUIItem>& item : SearchItemList)
        if (SearchUIItem* slot = item.Get())
            slot->Init();
    StartRoutine(StartShowPlayers());
    ShowTips();
    if (AudioManager* audio = AudioManager::Instance())
        audio->StopBGM(1.0f, 0.0f);
}

void UISearch::SetSearchingPlayerCount() {
    GameManager* gm = GameManager::Instance();
    if (!gm)
        return;
    activePlayerCount = gm->ActivePlayerCount();
    GameSettingManager* settings = GameSettingManager::Instance();
    // With TestAI on, only the racer at index 1 is activated and reset; the others keep whatever
    // state they had. activePlayerCount still holds the manager's number.
    const bool testAI = settings && settings->TestAI;
    for (std::size_t i = 0; i < gm->players.size(); ++i) {
        PlayerController* p = gm->players[i].Get();
        if (!p)
            continue;
        if (testAI) {
            if (i == 1) {
                p->GetGameObject().SetActive(true);
                p->ResetPlayer();
            }
            continue;
        }
        // The first activePlayerCount entries are switched on and the rest off: a count of 3
        // activates indices 0 to 2. Racers that are switched off are reset too.
        p->GetGameObject().SetActive(int(i) < activePlayerCount);
        p->ResetPlayer();
    }
}

void UISearch::ShowTips() {
    // Both branches set all four objects, since the same screen serves either mode and would
    // otherwise keep the last one's look. The bonus branch leaves TipsIndex alone, so the normal
    // tips carry on where they stopped.
    if (IsBonusMode) {
        TipsLabel = "Hot Tip: " + BonusTip;
        SetActive(BonusLevelTitle, true);
        SetActive(BonusBg, true);
        SetActive(TutorialTitle, false);
        SetActive(NormalBg, false);
        return;
    }
    if (!Tips.empty()) {
        // Steps first and wraps at the end: with three tips, index 2 becomes (2 + 1) % 3 = 0. If
        // Tips is empty, TipsLabel keeps its previous text.
        TipsIndex = (TipsIndex + 1) % int(Tips.size());
        TipsLabel = "Hot Tip: " + Tips[std::size_t(TipsIndex)];
    }
    SetActive(BonusLevelTitle, false);
    SetActive(BonusBg, false);
    SetActive(NormalBg, true);
    GameManager* gm = GameManager::Instance();
    SetActive(TutorialTitle, gm && gm->curGameMode == GameDefine::GameMode::tutorial);
}

qv::Routine UISearch::StartShowPlayers() {
    GameManager* gm = GameManager::Instance();
    if (!gm)
        co_return;
    // Gives null for an index past the list as well as for an unset slot. With too few slots a
    // racer is not shown, but still gets its name and its wait.
    auto slot = [this](std::size_t i) -> SearchUIItem* {
        return i < SearchItemList.size() ? SearchItemList[i].Get() : nullptr;
    };
    PlayerController* human = gm->GetPlayer();
    if (human) {
        UIManager* ui = UIManager::Instance();
        // An empty user name falls back to the name the racer already has.
        if (ui && ui->uimenu)
            human->SetPlayer(ui->uimenu->GetUserName().empty() ? human->playerName
                                                               : ui->uimenu->GetUserName());
    }
    if (IsBonusMode || gm->curGameMode == GameDefine::GameMode::tutorial) {
        if (SearchUIItem* s = slot(0))
            s->GetGameObject().SetActive(false);
        if (SearchUIItem* s = slot(2))
            s->GetGameObject().SetActive(false);
        if (SearchUIItem* s = slot(1))
            s->ShowPlayer(human, 1);
        co_await qv::EndOfFrame{};
        co_await qv::Seconds{BonusWait};
    } else {
        if (SearchUIItem* s = slot(0))
            s->ShowPlayer(human, 0);
        // Index 0 is the human's slot, so opponents start at 1, and i picks both the racer and its
        // slot. The name is set before ShowPlayer receives the racer. With one active racer the
        // loop is skipped and only FinalWait remains.
        for (int i = 1; i < activePlayerCount; ++i) {
            co_await qv::Seconds{qv::Random::Range(MinOpponentWait, MaxOpponentWait)};
            PlayerController* racer = gm->GetPlayer(i);
            if (racer) {
                if (AIManager* ai = AIManager::Instance())
                    racer->SetPlayer(ai->GetRandomName());
            }
            if (SearchUIItem* s = slot(std::size_t(i)))
                s->ShowPlayer(racer, i);
        }
        co_await qv::Seconds{FinalWait};
    }
    // The callback is copied to a local because it may open this screen again, and ShowUI would
    // then replace searchFinished while it is still running.
    std::function<void()> done = searchFinished;
    // CloseUI deactivates the object this routine was started on. No co_await follows, so the rest
    // still runs in one go, and the callback finds the screen closed and the head names hidden.
    CloseUI();
    for (const qv::Ref<PlayerController>& ref : gm->players)
        if (PlayerController* p = ref.Get())
            p->HideHeadName();
    if (done)
        done();
}

void UISearch::CloseUI() {
    for (const qv::Ref<SearchUIItem>& item : SearchItemList)
        if (SearchUIItem* slot = item.Get())
            slot->DisableSearch();
    GetGameObject().SetActive(false);
}

}  // namespace quorvex
