/*
 * Routes control between the game's screens: it closes them at scene start, opens the loading bar,
 * then reacts to three GameManager events and the back key. A search start leads to the race and
 * its HUD. A race end stores mode and rank, asks GameManager what follows and opens that, with
 * reward screens chained through CheckShowNext. Awake has to run before Start, because it decides
 * whether this manager is passive; a passive one installs no interfaces, subscribes to no events
 * and ignores the back key.
 */
#include "game/ui/UIManager.h"

#include "engine/app/Input.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/AfterRaceScreen.h"
#include "game/core/GameManager.h"
#include "game/core/IUIBlack.h"
#include "game/core/IUIGame.h"
#include "game/core/IUIResult.h"
#include "game/core/IUITutorial.h"
#include "game/core/SeasonManager.h"
#include "game/core/TutorialsManager.h"
#include "game/platform/FlurryManager.h"
#include "game/racer/IRaceHud.h"
#include "game/ui/GameSprites.h"
#include "game/ui/IRewardScreens.h"
#include "game/ui/UIAdCard.h"
#include "game/ui/UIBanner.h"
#include "game/ui/UIBlack.h"
#include "game/ui/UIBonusResult.h"
#include "game/ui/UIExit.h"
#include "game/ui/UIGame.h"
#include "game/ui/UILoading.h"
#include "game/ui/UIMenu.h"
#include "game/ui/UIRate.h"
#include "game/ui/UIResult.h"
#include "game/ui/UISearch.h"
#include "game/ui/UISetting.h"
#include "game/ui/UIStoreNotice.h"
#include "game/ui/UITutorial.h"

namespace quorvex {

void UIManager::DescribeFields(qv::FieldTableBuilder<UIManager>& b) {
    b.Name("UIManager")
        .Field("uimenu", &UIManager::uimenu)
        .Field("uigame", &UIManager::uigame)
        .Field("uisearch", &UIManager::uisearch)
        .Field("uiresult", &UIManager::uiresult)
        .Field("uiblack", &UIManager::uiblack)
        .Field("uiexit", &UIManager::uiexit)
        .Field("uisetting", &UIManager::uisetting)
        .Field("uirate", &UIManager::uirate)
        .Field("uiload", &UIManager::uiload)
        .Field("uibonusresult", &UIManager::uibonusresult)
        .Field("uiTutorial", &UIManager::uiTutorial)
        .Field("uibanner", &UIManager::uibanner)
        .Field("uiadcard", &UIManager::uiadcard);
}

// Maps the open screen to an action without touching any object; DoBackAction carries it out.
// Types without a case, such as GameUI, SearchUI and LoadingUI, give Nothing, so the back key has
// no effect during a race, a search or loading.
UIManager::BackAction UIManager::BackActionFor(UIType type) {
    switch (type) {
        case UIType::MainUI:
            return BackAction::OpenExitDialog;
        case UIType::StoreUI:
            return BackAction::StoreBack;
        case UIType::SettingUI:
            return BackAction::SettingClose;
        case UIType::RateUI:
            return BackAction::RateBack;
        case UIType::ResultUI:
            return BackAction::ResultBack;
        case UIType::ExitUI:
            return BackAction::ExitCancel;
        case UIType::BonusResultUI:
            return BackAction::BonusNextRace;
        case UIType::VideoCoinUI:
            return BackAction::VideoCoinClose;
        default:
            return BackAction::Nothing;
    }
}

void UIManager::Awake() {
    ComponentSingleton::Awake();
    // Runs ahead of the passive check, so the sprites are registered even when another shell is in
    // charge.
    GameSprites::RegisterAll();
    mIsBackEnable = true;
    // Stands for no finished race until OnGameFinished, or a requested screen, stores a rank.
    curRank = -1;
    CurrentUIType = UIType::MainUI;
    // A developer track ride (--track) installs a shell of its own too: the menu would hide its
    // racers.
    passive = IUIManager::Current() != nullptr;
    // The test has to come before InstallInterfaces: that call makes this object the current
    // shell, and the manager would then take itself for another one.
    if (passive) {
        qv::Log::Plain(
            "UIManager: another screen shell is installed (autoplay, a developer ride or a test); the "
            "screens stay closed");
        // Closed before they wake: not even the loading bar may run (it would start the tutorial).
        CloseAllScreens();
        return;
    }
    InstallInterfaces();
}

// Publishes the manager and its screens through the interfaces that the rest of the game calls. A
// screen the scene leaves unset is skipped, and its slot keeps what it held.
void UIManager::InstallInterfaces() {
    IUIManager::SetCurrent(this);
    if (UIResult* r = uiresult.Get())
        IUIResult::SetCurrent(r);
    if (UIGame* g = uigame.Get()) {
        // One HUD object fills two slots, so RemoveInterfaces has to check and clear both.
        IUIGame::SetCurrent(g);
        IRaceHud::SetCurrent(g);
    }
    if (UIBlack* b = uiblack.Get())
        IUIBlack::SetCurrent(b);
    if (UITutorial* t = uiTutorial.Get())
        IUITutorial::SetCurrent(t);
    // Tells RemoveInterfaces that there is something to undo. A passive manager does not get here,
    // so destroying it leaves the other shell's slots alone.
    installed = true;
}

// Clears a slot only while it still points at this manager's own object, so a slot that someone
// else has taken over since stays as it is. Resetting `installed` first makes a second call do
// nothing.
void UIManager::RemoveInterfaces() {
    if (!installed)
        return;
    installed = false;
    if (IUIManager::Current() == static_cast<IUIManager*>(this))
        IUIManager::SetCurrent(nullptr);
    // The screens clear their own interfaces when they go; this catches a manager that goes first.
    if (UIResult* r = uiresult.Get(); r && IUIResult::Current() == static_cast<IUIResult*>(r))
        IUIResult::SetCurrent(nullptr);
    if (UIGame* g = uigame.Get()) {
        if (IUIGame::Current() == static_cast<IUIGame*>(g))
            IUIGame::SetCurrent(nullptr);
        if (IRaceHud::Current() == static_cast<IRaceHud*>(g))
            IRaceHud::SetCurrent(nullptr);
    }
    if (UIBlack* b = uiblack.Get(); b && IUIBlack::Current() == static_cast<IUIBlack*>(b))
        IUIBlack::SetCurrent(nullptr);
    if (UITutorial* t = uiTutorial.Get(); t && IUITutorial::Current() == static_cast<IUITutorial*>(t))
        IUITutorial::SetCurrent(nullptr);
}

void UIManager::Start() {
    if (passive)
        return;
    // Every screen woke with the scene (their objects are active in the template, so each ran its
    // own set-up — the result screen's video listener among them); now all close but the bar.
    CloseAllScreens();
    UIStoreNotice::AddTo(GetGameObject());
    if (UILoading* load = uiload.Get())
        load->ShowUI();
    else
        qv::Log::Warning("UIManager: the scene sets no loading screen; the menu opens at once");
    // The lambdas capture `this`, so the tokens are kept as members and reset in OnDestroy, before
    // the manager goes.
    searchToken = GameManager::StartSearchingEvent.Subscribe([this] { OnStartSearching(); });
    finishToken = GameManager::GameFinishedEvent.Subscribe(
        [this](GameDefine::GameMode mode, int rank) { OnGameFinished(mode, rank); });
    startToken = GameManager::GameStartedEvent.Subscribe([this](Level* level) { OnGameStarted(level); });
    // Normally the menu opens from UILoading::CloseUI. Without a loading bar nothing would make
    // that call, so it is done here, after the race events are connected.
    if (!uiload)
        ShowMenu();
}

// Stores the name for the loading bar's close to act on. An empty name withdraws the request, and
// an unknown one returns false and leaves an earlier request in place. Acceptance only means that
// the name is known: a type without its own case in OpenRequestedScreen still ends at the menu.
bool UIManager::RequestScreen(const std::string& name) {
    if (name.empty()) {
        requestedScreen.clear();
        return true;
    }
    if (!DescribeEnum(static_cast<UIType*>(nullptr)).Parse(name) && name != LevelRewardScreen)
        return false;
    requestedScreen = name;
    return true;
}

// False means that nothing was requested, and UILoading::CloseUI then goes on to the tutorial or
// the menu. True ends the hand-over there, so a requested screen also keeps the tutorial from
// starting.
bool UIManager::OpenRequestedScreen() {
    if (requestedScreen.empty())
        return false;
    if (requestedScreen == LevelRewardScreen) {
        // As after a won race of the stored stage; the stored bar decides what it shows.
        ShowMenu();
        if (uimenu)
            uimenu->CloseUI();
        // No race has set these, so the values of a win are filled in: if the reward chain later
        // reaches the result screen, OpenAfterRace passes them on to it.
        curMode = GameDefine::GameMode::battleRoyale;
        curRank = 1;
        if (!IRewardScreens::Get().ShowAfterRace(AfterRaceScreen::LevelReward))
            qv::Log::Warning("UIManager: the level reward has nothing to show for this profile");
        return true;
    }
    const std::optional<int> value = DescribeEnum(static_cast<UIType*>(nullptr)).Parse(requestedScreen);
    // The menu opens first whatever the type is. Settings, rating and exit then open with the menu
    // still up, while the two result screens close it again.
    ShowMenu();
    GameManager* gm = GameManager::Instance();
    switch (value ? UIType(*value) : UIType::MainUI) {
        case UIType::MainUI:
            break;
        case UIType::SettingUI:
            if (uisetting)
                uisetting->ShowUI();
            break;
        case UIType::RateUI:
            if (uirate)
                uirate->ShowUI();
            break;
        case UIType::ExitUI:
            if (uiexit)
                uiexit->ShowUI();
            break;
        case UIType::BonusUI:
            // Today's step of the stored series, whether or not it is due.
            IRewardScreens::Get().ShowBonus();
            break;
        case UIType::SearchUI:
        case UIType::GameUI:
            // Neither screen is opened directly; both names act through the menu's own start tap.
            if (uimenu)
                uimenu->TapStart();
            break;
        case UIType::ResultUI:
            // A lost race of the stored stage, standings empty ("???"): the screen as it opens.
            if (uimenu)
                uimenu->CloseUI();
            curMode = GameDefine::GameMode::battleRoyale;
            curRank = 2;
            if (uiresult)
                uiresult->ShowUI(curMode, curRank);
            break;
        case UIType::BonusResultUI:
            if (uimenu)
                uimenu->CloseUI();
            if (uibonusresult)
                uibonusresult->ShowUI();
            break;
        default:
            qv::Log::Warning("UIManager: --screen " + requestedScreen +
                             " cannot be opened on its own; the menu shows");
            break;
    }
    (void)gm;
    return true;
}

// Switches the objects off directly instead of calling each screen's CloseUI, which can do more
// than close: UILoading's goes on to open a requested screen, the tutorial or the menu. Unset
// screens are skipped.
void UIManager::CloseAllScreens() {
    for (qv::Component* screen : std::initializer_list<qv::Component*>{
             uimenu.Get(), uigame.Get(), uisearch.Get(), uiresult.Get(), uiblack.Get(), uiexit.Get(),
             uisetting.Get(), uirate.Get(), uiload.Get(), uibonusresult.Get(), uiTutorial.Get(),
             uibanner.Get()})
        if (screen)
            screen->GetGameObject().SetActive(false);
}

// Drops the event subscriptions first and the interface slots after them, so that neither an event
// nor a Current() call leads to this object once it is gone.
void UIManager::OnDestroy() {
    ComponentSingleton::OnDestroy();
    searchToken = {};
    finishToken = {};
    startToken = {};
    RemoveInterfaces();
}

void UIManager::Update() {
    if (passive || !qv::Input::GetBackKeyDown() || !mIsBackEnable)
        return;
    // Relies on CurrentUIType naming the screen in front. Screens set it as they open, as
    // UILoading::ShowUI does; one that forgot to would leave the key acting on the screen before
    // it.
    DoBackAction(BackActionFor(CurrentUIType));
}

// Closing actions go through the screens' own click handlers, so the back key runs the same code
// as those buttons. When the screen is not set in the scene, the key press is dropped.
void UIManager::DoBackAction(BackAction action) {
    switch (action) {
        case BackAction::OpenExitDialog:
            if (UIExit* exit = uiexit.Get())
                exit->ShowUI();
            break;
        case BackAction::SettingClose:
            if (UISetting* s = uisetting.Get())
                s->OnClickCloseBtn();
            break;
        case BackAction::RateBack:
            if (UIRate* r = uirate.Get())
                r->OnClickBack();
            break;
        case BackAction::ResultBack:
            if (UIResult* r = uiresult.Get())
                r->OnClickBackBtn();
            break;
        case BackAction::ExitCancel:
            if (UIExit* exit = uiexit.Get())
                exit->OnClickCancle();
            break;
        case BackAction::BonusNextRace:
            if (UIBonusResult* b = uibonusresult.Get())
                b->OnClickNextRaceBtn();
            break;
        case BackAction::StoreBack:
        case BackAction::VideoCoinClose:
            // The shop and the video-coin pop-up come with the reward screens.
            break;
        case BackAction::Nothing:
            break;
    }
}

void UIManager::OnStartSearching() {
    GameManager* gm = GameManager::Instance();
    if (!gm)
        return;
    // A tutorial race has no opponent search: the race starts and the HUD opens within this event
    // call.
    if (gm->curGameMode == GameDefine::GameMode::tutorial) {
        gm->StartGame();
        if (UIGame* hud = uigame.Get())
            hud->ShowUI();
        return;
    }
    // The search screen may call back later, so the lambda holds a Ref and looks GameManager up
    // again. Raw pointers captured here could be gone by then.
    qv::Ref<UIManager> self(this);
    auto startRace = [self] {
        UIManager* ui = self.Get();
        GameManager* g = GameManager::Instance();
        if (!ui || !g)
            return;
        g->StartGame();
        if (UIGame* hud = ui->uigame.Get())
            hud->ShowUI();
    };
    // Without a search screen the race starts at once instead of waiting for a callback that would
    // not come.
    if (UISearch* search = uisearch.Get())
        search->ShowUI(startRace);
    else
        startRace();
}

void UIManager::OnGameFinished(GameDefine::GameMode gameMode, int rank) {
    // Stored before anything else, because OpenAfterRace and ShowResult read the outcome from
    // here, possibly several reward screens later.
    curMode = gameMode;
    curRank = rank;
    GameManager* gm = GameManager::Instance();
    if (!gm)
        return;
    // The race manager's after-race step decides what follows (and sends the race-end analytics,
    // and moves the season when the result screen is next); the screens only open it.
    const AfterRaceScreen next = gm->OnRaceFinished(gameMode, rank);
    UIMenu* menu = uimenu.Get();
    // Set before ShowMenu can run, so the menu finds the flag ready when it opens: false when the
    // race leads straight to the menu, true when a result or reward screen comes in between.
    if (menu)
        menu->ShowLevelProgress = next != AfterRaceScreen::Menu;
    if (UIGame* hud = uigame.Get())
        hud->CloseUI();
    // Going straight back to the menu also takes down the tutorial's screen and hides the tutorial
    // itself; the other outcomes leave both alone.
    if (next == AfterRaceScreen::Menu) {
        if (UITutorial* t = uiTutorial.Get())
            t->CloseUI();
        if (TutorialsManager* tutorial = TutorialsManager::Instance())
            tutorial->HideTutorial();
        ShowMenu();
        return;
    }
    OpenAfterRace(next);
}

// Opens the given screen, or the first one after it in the chain that can open. For example, if
// GiftBox is due but does not show, OnRewardScreenClosed(GiftBox) names the next; if that is
// LevelReward and it shows, the method returns, and the chain resumes from CheckShowNext(3). The
// loop ends only when a reward screen opens or GameManager names something that is not a reward.
void UIManager::OpenAfterRace(AfterRaceScreen screen) {
    GameManager* gm = GameManager::Instance();
    // A reward screen that opens continues the chain itself when it closes (CheckShowNext). One
    // that is not in the game yet is passed over as if it had been closed, so that the chain (and
    // the stored decisions) goes on in its order.
    while (gm && (screen == AfterRaceScreen::GiftBox || screen == AfterRaceScreen::ChestRoom ||
                  screen == AfterRaceScreen::LevelReward)) {
        if (IRewardScreens::Get().ShowAfterRace(screen))
            return;
        qv::Log::Plain("UIManager: reward screen " + std::to_string(int(screen)) +
                       " is due; it is not in the game yet, the chain goes on");
        screen = gm->OnRewardScreenClosed(screen);
    }
    switch (screen) {
        case AfterRaceScreen::BonusResult:
            if (UIBonusResult* bonus = uibonusresult.Get())
                bonus->ShowUI();
            break;
        case AfterRaceScreen::Result:
            if (UIResult* result = uiresult.Get())
                result->ShowUI(curMode, curRank);
            break;
        case AfterRaceScreen::Menu:
            ShowMenu();
            break;
        // A reward screen gets this far only when there is no GameManager to move the chain on;
        // nothing opens then.
        default:
            break;
    }
}

// Called when a reward screen closes, with its number counted from 1: 1 is the gift box, 2 the
// chest room, 3 the level reward. So 2 reads closed[1], reports ChestRoom as closed and opens what
// GameManager names next. The array order has to match the numbers the callers pass. Other
// numbers, or a missing GameManager, end the chain with a warning.
void UIManager::CheckShowNext(int curNum) {
    static constexpr AfterRaceScreen closed[] = {AfterRaceScreen::GiftBox, AfterRaceScreen::ChestRoom,
                                                 AfterRaceScreen::LevelReward};
    GameManager* gm = GameManager::Instance();
    if (curNum < 1 || curNum > 3 || !gm) {
        qv::Log::Warning("UIManager::CheckShowNext: no reward screen " + std::to_string(curNum));
        return;
    }
    OpenAfterRace(gm->OnRewardScreenClosed(closed[curNum - 1]));
}

// Reports the stored race to the season manager before the result opens. The Result case of
// OpenAfterRace has no such step, because there GameManager's after-race step moves the season.
void UIManager::ShowResult() {
    if (SeasonManager* seasons = SeasonManager::Instance())
        seasons->OnGameFinished(curMode, curRank);
    if (UIResult* result = uiresult.Get())
        result->ShowUI(curMode, curRank);
}

// Passes the name on to the race HUD; without a HUD it is dropped.
void UIManager::SetEliminatePlayer(const std::string& playerName) {
    if (UIGame* hud = uigame.Get())
        hud->SetEliminateInfo(playerName);
}

void UIManager::ShowMenu() {
    if (UIMenu* menu = uimenu.Get())
        menu->ShowUI();
}

// Gives empty text when the scene sets no settings screen.
std::string UIManager::GetLevelInputText() const {
    if (UISetting* s = uisetting.Get())
        return s->LevelInputText();
    return {};
}

}  // namespace quorvex
