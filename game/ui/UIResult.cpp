/*
 * Shows the outcome of a finished race and passes the player's way on to the GameManager. ShowUI
 * gets an offer from ResultRules and turns on the matching buttons; the next, retry and exit
 * handlers then hand an action to Choose and leave the screen open. The title, pass price and pass
 * sprite are held as values that LateUpdate copies to the widgets. Paying to pass the stage
 * changes the season's progress here and swaps the buttons in place.
 */
#include "game/ui/UIResult.h"

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "game/core/GameManager.h"
#include "game/core/SeasonManager.h"
#include "game/data/PlayerPrefsManager.h"
#include "game/platform/FlurryManager.h"
#include "game/platform/Platform.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/CameraController.h"
#include "game/racer/PlayerController.h"
#include "game/ui/Tools.h"
#include "game/ui/UIFXManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIRankItem.h"
#include "game/ui/UIRate.h"

namespace quorvex {

namespace {
// Without a SeasonManager the race counts as lost, which takes ShowUI into its Failed branch.
GameFinishState FinishState() {
    SeasonManager* seasons = SeasonManager::Instance();
    return seasons ? seasons->GameFinishState : GameFinishState::Failed;
}
void Choose(UserActionOnFinish action) {
    if (GameManager* gm = GameManager::Instance())
        gm->SetUserActionOnFinish(action);
}
constexpr auto* ButtonSound = &Tools::ButtonSound;
constexpr auto* SetActive = &Tools::SetActive;
}  // namespace

void UIResult::DescribeFields(qv::FieldTableBuilder<UIResult>& b) {
    b.Name("UIResult")
        .Field("RankItemsList", &UIResult::RankItemsList)
        .Field("tryAgainWithoutVideoButton", &UIResult::tryAgainWithoutVideoButton)
        .Field("seasonCompletedButton", &UIResult::seasonCompletedButton)
        .Field("nextMatchButton", &UIResult::nextMatchButton)
        .Field("tryAgainVideoButtons", &UIResult::tryAgainVideoButtons)
        .Field("CanVideoBtn", &UIResult::CanVideoBtn)
        .Field("NoVideoBtn", &UIResult::NoVideoBtn)
        .Field("ExitBtn", &UIResult::ExitBtn)
        .Field("PassLevelObj", &UIResult::PassLevelObj)
        .Field("title", &UIResult::title)
        .Field("passButton", &UIResult::passButton)
        .Field("passPrice", &UIResult::passPrice);
}

void UIResult::Awake() {
    video.position = VideoPosition;
    video.active = CanVideoBtn;
    video.greyed = NoVideoBtn;
    videoToken = Platform::OnVideoAdsStateChange.Subscribe([this](bool ready) { UpdateVideoBtn(ready); });
    clickTokens.push_back(Tools::OnClick(nextMatchButton, [this] { OnClickNextMatchBtn(); }));
    clickTokens.push_back(Tools::OnClick(seasonCompletedButton, [this] { OnClickSeasonComPlete(); }));
    clickTokens.push_back(Tools::OnClick(tryAgainWithoutVideoButton, [this] { OnClickTryAgainBtn(); }));
    clickTokens.push_back(Tools::OnClick(CanVideoBtn, [this] { OnClickTryAgainVideoBtn(); }));
    clickTokens.push_back(Tools::OnClick(NoVideoBtn, [this] { OnClickNoVideoBtn(); }));
    clickTokens.push_back(Tools::OnClick(ExitBtn, [this] { OnClickBackBtn(); }));
    // passButton refers to a sprite, whereas the click binding takes an object, so the sprite's
    // own object is wrapped.
    if (qv::UISprite* pass = passButton.Get()) {
        qv::Ref<qv::GameObject> passObject(&pass->GetGameObject());
        clickTokens.push_back(Tools::OnClick(passObject, [this] { OnClickPassBtn(); }));
    }
}

// Other methods change only the stored values and this puts them on screen. The title text follows
// from the sprite name: UI_jiesuan_victory gives VICTORY, any other value DEFEAT.
void UIResult::LateUpdate() {
    Tools::SetSprite(title, TitleFlag);
    if (qv::UISprite* t = title.Get())
        if (qv::UILabel* text = t->GetGameObject().GetComponentInChildren<qv::UILabel>())
            text->SetText(TitleFlag == "UI_jiesuan_victory" ? "VICTORY" : "DEFEAT");
    Tools::SetSprite(passButton, PassLevelSp);
    Tools::SetText(passPrice, PassLevelLabel);
}

// The subscription captures this, so it is dropped before the object goes. The interface is
// cleared only while it still points here, so a screen that has taken over stays installed.
void UIResult::OnDestroy() {
    videoToken = {};
    if (IUIResult::Current() == static_cast<IUIResult*>(this))
        IUIResult::SetCurrent(nullptr);
}

void UIResult::ShowUI(GameDefine::GameMode gameMode, int rank) {
    UIManager::CurrentUIType = UIType::ResultUI;
    // Must come before the buttons are worked out, because UpdateVideoBtn returns early on an
    // inactive screen.
    GetGameObject().SetActive(true);
    if (CameraController* camera = CameraController::Instance())
        camera->StopWinCam();
    if (gameMode == GameDefine::GameMode::battleRoyale)
        UpdateRankList();
    if (gameMode == GameDefine::GameMode::fixedLap ||
        (gameMode == GameDefine::GameMode::battleRoyale && rank == 1))
        if (UIFXManager* fx = UIFXManager::Instance())
            fx->ShowColouredribbn();
    TitleFlag = rank == 1 ? "UI_jiesuan_victory" : "UI_jiesuan_defeat";
    // All six go off first, so no button from an earlier showing stays on beside the new offer.
    for (const qv::Ref<qv::GameObject>* button :
         {&tryAgainWithoutVideoButton, &tryAgainVideoButtons, &seasonCompletedButton, &nextMatchButton,
          &PassLevelObj, &ExitBtn})
        SetActive(*button, false);
    const GameFinishState state = FinishState();
    offer =
        ResultRules::Choose(state, SeasonManager::CurrentSeason(), SeasonManager::CurrentStage(),
                            SeasonManager::StageCountInCurrentSeason(), PlayerPrefsManager::GetRateState());
    SetActive(seasonCompletedButton, offer.seasonCompleted);
    SetActive(nextMatchButton, offer.nextMatch);
    if (offer.rating)
        StartRoutine(OpenRatingLater());
    if (state == GameFinishState::Failed) {
        // The price and video count must be set before UpdateVideoBtn, which reads both to pick
        // the pass sprite. The video group is also shown before it, because the video button is
        // refreshed only while that group is shown.
        PassDiamond = offer.passPrice;
        PassLevelLabel = std::to_string(PassDiamond);
        VideoTimes = ResultRules::ReadVideoTimes();
        SetActive(PassLevelObj, true);
        if (offer.videoTryAgain) {
            SetActive(tryAgainVideoButtons, true);
            video.NewShowing();
        }
        SetActive(tryAgainWithoutVideoButton, offer.freeTryAgain);
        UpdateVideoBtn(Tools::VideoReady());
        // The id is kept so that a paid pass can cancel the wait for the exit button.
        exitRoutine = StartRoutine(ShowExitLater());
    }
}

qv::Routine UIResult::ShowExitLater() {
    co_await qv::Seconds{ResultRules::ExitDelaySeconds};
    SetActive(ExitBtn, true);
}

// The dialog is looked up after the wait, so if it is absent by then nothing opens.
qv::Routine UIResult::OpenRatingLater() {
    co_await qv::Seconds{ResultRules::RatingDelaySeconds};
    if (UIManager* ui = UIManager::Instance(); ui && ui->uirate)
        ui->uirate->ShowUI();
}

void UIResult::CloseUI() {
    GetGameObject().SetActive(false);
    if (UIFXManager* fx = UIFXManager::Instance())
        fx->HideColouredribbon();
}

void UIResult::UpdateRankList() {
    GameManager* gm = GameManager::Instance();
    if (!gm)
        return;
    const std::vector<PlayerController*> finished = gm->GetFinishedPlayers();
    int r = int(RankItemsList.size());
    for (PlayerController* p : finished) {
        if (r <= 0)
            break;
        if (UIRankItem* row = RankItemsList[std::size_t(r - 1)].Get())
            row->SetItem(r, p);
        --r;
    }
    for (int i = 0; i < r; ++i)
        if (UIRankItem* row = RankItemsList[std::size_t(i)].Get())
            row->SetItem(i + 1, nullptr);
}

// The pass sprite is worked out even when the video group is hidden, since it depends on coins,
// price and videos left as well as on readiness.
void UIResult::UpdateVideoBtn(bool IsTrue) {
    if (!GetGameObject().ActiveInHierarchy())
        return;
    if (Tools::IsShown(tryAgainVideoButtons))
        video.Update(IsTrue);
    PassLevelSp = ResultRules::PassLooksActive(PlayerPrefsManager::GetCoin(), PassDiamond, IsTrue, VideoTimes)
                      ? GameDefine::BtnRed
                      : GameDefine::BtnNo;
}

void UIResult::UpdatePassBtn() {
    VideoTimes = ResultRules::ReadVideoTimes();
    UpdateVideoBtn(Tools::VideoReady());
}

void UIResult::OnClickNextMatchBtn() {
    ButtonSound(1);
    Choose(UserActionOnFinish::NextLevel);
}

void UIResult::OnClickSeasonComPlete() {
    ButtonSound(1);
    Choose(UserActionOnFinish::CompleteSeason);
}

void UIResult::OnClickTryAgainBtn() {
    ButtonSound(1);
    Choose(UserActionOnFinish::TryAgain);
}

// The video ends later, when the screen may be gone, so the callback holds a Ref and does nothing
// if it no longer resolves.
void UIResult::OnClickTryAgainVideoBtn() {
    qv::Ref<UIResult> self(this);
    video.Press([self](bool completed) {
        if (UIResult* screen = self.Get())
            screen->VideoFinish(completed);
    });
}

// No action is chosen, so the screen stays as it is.
void UIResult::OnClickNoVideoBtn() {
    ++wiggles;
    Tools::ShowDisableAnima(NoVideoBtn.Get());
    ButtonSound(3);
}

// Only a completed video earns the retry and is reported to analytics; VideoButton::Finish is told
// of either outcome.
void UIResult::VideoFinish(bool istrue) {
    if (istrue) {
        Choose(UserActionOnFinish::TryAgain);
        FlurryManager::VideoBtnFinish(VideoPosition);
    }
    VideoButton::Finish(istrue);
}

void UIResult::OnClickPassBtn() {
    const int coins = PlayerPrefsManager::GetCoin();
    // Coins and readiness are read at the click, while the price and video count are the stored
    // ones. Only Pay goes on past the switch; the other outcomes return without taking coins.
    switch (ResultRules::OnPass(coins, PassDiamond, Tools::VideoReady(), VideoTimes)) {
        case ResultRules::PassPress::OpenVideoCoin:
            // The video-coin pop-up comes with the reward screens.
            ButtonSound(1);
            return;
        case ResultRules::PassPress::Refuse:
            ++wiggles;
            Tools::ShowDisableAnima(PassLevelObj.Get());
            ButtonSound(3);
            return;
        case ResultRules::PassPress::Pay:
            break;
    }
    FlurryManager::StagePass();
    PlayerPrefsManager::AddCoin(-PassDiamond, false);
    SeasonManager* seasons = SeasonManager::Instance();
    // The stored finish state moves off the loss, to LevelCompleted if the season has a bonus
    // level and SeasonCompleted if not. OnClickBackBtn reads that state, so the back key then
    // follows the new result.
    if (GameManager::HaveBonusLevel(SeasonManager::CurrentSeason())) {
        SeasonManager::FinishStage();
        if (seasons)
            seasons->GameFinishState = GameFinishState::LevelCompleted;
    } else {
        SeasonManager::NextSeason();
        if (seasons)
            seasons->GameFinishState = GameFinishState::SeasonCompleted;
    }
    if (UIManager* ui = UIManager::Instance())
        ui->SetRank(1);
    // Whichever branch ran, the season-completed button replaces the pass offer, both retries and
    // the exit button.
    SetActive(seasonCompletedButton, true);
    SetActive(PassLevelObj, false);
    SetActive(tryAgainVideoButtons, false);
    SetActive(tryAgainWithoutVideoButton, false);
    SetActive(ExitBtn, false);
    // A wait still running would turn ExitBtn on again after it was hidden above.
    if (exitRoutine)
        StopRoutine(exitRoutine);
    exitRoutine = 0;
    ButtonSound(1);
}

void UIResult::OnClickBackBtn() {
    const GameFinishState state = FinishState();
    ButtonSound(ResultRules::ExitSound(state));
    Choose(ResultRules::ExitAction(state));
}

}  // namespace quorvex
