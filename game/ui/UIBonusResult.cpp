/*
 * Runs the screen after a bonus level: it credits the collected coins, may offer a replay for a
 * video, and leads back to the menu. ShowUI picks between the offer, with the next button held
 * back for two seconds, and a plain layout that shows that button at once. The replay path goes
 * from the video button to VideoFinish, which restarts the level; the next button ends in GoBack,
 * either directly or after an advert and the black transition.
 */
#include "game/ui/UIBonusResult.h"

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/UILabel.h"
#include "game/core/CoinManager.h"
#include "game/core/GameManager.h"
#include "game/core/IUIBlack.h"
#include "game/core/SeasonManager.h"
#include "game/data/PlayerPrefsManager.h"
#include "game/platform/FlurryManager.h"
#include "game/platform/Platform.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/CameraController.h"
#include "game/ui/Tools.h"
#include "game/ui/UIManager.h"

namespace quorvex {

namespace {
// Calls through a function pointer get no default arguments, so every argument must be written
// out.
constexpr auto* ButtonSound = &Tools::ButtonSound;
constexpr auto* SetActive = &Tools::SetActive;
}  // namespace

void UIBonusResult::DescribeFields(qv::FieldTableBuilder<UIBonusResult>& b) {
    b.Name("UIBonusResult")
        .Field("PlayAgainVideoButtons", &UIBonusResult::PlayAgainVideoButtons)
        .Field("CanVideoBtn", &UIBonusResult::CanVideoBtn)
        .Field("NoVideoBtn", &UIBonusResult::NoVideoBtn)
        .Field("NextBtn", &UIBonusResult::NextBtn)
        .Field("collectText", &UIBonusResult::collectText);
}

void UIBonusResult::Awake() {
    video.position = VideoPosition;
    video.active = CanVideoBtn;
    video.greyed = NoVideoBtn;
    videoToken = Platform::OnVideoAdsStateChange.Subscribe([this](bool ready) { UpdateVideoBtn(ready); });
    nextToken = Tools::OnClick(NextBtn, [this] { OnClickNextRaceBtn(); });
    againToken = Tools::OnClick(CanVideoBtn, [this] { OnClickPlayAgainBtn(); });
    greyToken = Tools::OnClick(NoVideoBtn, [this] { OnClickNoVideoBtn(); });
}

void UIBonusResult::LateUpdate() {
    Tools::SetText(collectText, CollectLabel);
}

void UIBonusResult::OnDestroy() {
    // The event is static and its handler captures this, so the subscription must not outlive the
    // screen.
    videoToken = {};
}

void UIBonusResult::ShowUI() {
    UIManager::CurrentUIType = UIType::BonusResultUI;
    GetGameObject().SetActive(true);
    if (CameraController* camera = CameraController::Instance())
        camera->StopWinCam();
    if (Tools::VideoReady() && PlayerPrefsManager::GetBonusShowVideoPlayAgain() == 1) {
        // The screen and this group must both be active before UpdateVideoBtn, which ignores calls
        // while either is hidden.
        SetActive(PlayAgainVideoButtons, true);
        video.NewShowing();
        UpdateVideoBtn(true);
        // Spent as soon as the offer shows, whether or not it is pressed, so the next opening gets
        // the plain layout unless the flag is back at 1.
        PlayerPrefsManager::SetBonusShowVideoPlayAgain(0);
        SetActive(NextBtn, false);
        // Below the play-again button (UI y points down the screen).
        if (NextBtn)
            NextBtn->GetTransform().SetLocalPosition({0.0f, 418.0f, 0.0f});
        StartRoutine(NextAfter(2.0f));
    } else {
        SetActive(PlayAgainVideoButtons, false);
        if (NextBtn)
            NextBtn->GetTransform().SetLocalPosition({0.0f, 300.0f, 0.0f});
        ShowNextAnima();
    }
    CoinManager* coins = CoinManager::Instance();
    const int collected = coins ? coins->GetEatCoinCount() : 0;
    CollectLabel = std::to_string(collected);
    // Paid on opening, before a button is pressed, so neither leaving nor replaying has to pay
    // these coins.
    if (collected > 0)
        PlayerPrefsManager::AddCoin(collected, true);
}

qv::Routine UIBonusResult::NextAfter(float seconds) {
    co_await qv::Seconds{seconds};
    ShowNextAnima();
}

void UIBonusResult::CloseUI() {
    GetGameObject().SetActive(false);
}

void UIBonusResult::ShowNextAnima() {
    SetActive(NextBtn, true);
}

void UIBonusResult::OnClickNextRaceBtn() {
    ButtonSound(1);
    GameManager* gm = GameManager::Instance();
    if (gm && gm->ShowInterstitialAds())
        StartRoutine(BackAfterInterstitial());
    else
        GoBack();
}

qv::Routine UIBonusResult::BackAfterInterstitial() {
    co_await qv::Seconds{0.2f};
    // The transition calls back later, when this screen may be gone, so the callback checks a Ref
    // instead of using this.
    qv::Ref<UIBonusResult> self(this);
    IUIBlack::Get().PlayBlack([self] {
        if (UIBonusResult* screen = self.Get())
            screen->GoBack();
    });
}

void UIBonusResult::GoBack() {
    CloseUI();
    if (GameManager* gm = GameManager::Instance())
        gm->ExitOnBonus();
    if (UIManager* ui = UIManager::Instance())
        ui->ShowMenu();
}

void UIBonusResult::OnClickPlayAgainBtn() {
    qv::Ref<UIBonusResult> self(this);
    video.Press([self](bool completed) {
        if (UIBonusResult* screen = self.Get())
            screen->VideoFinish(completed);
    });
}

void UIBonusResult::OnClickNoVideoBtn() {
    ++wiggles;
    Tools::ShowDisableAnima(NoVideoBtn.Get());
    ButtonSound(3);
}

void UIBonusResult::UpdateVideoBtn(bool IsTrue) {
    if (!GetGameObject().ActiveInHierarchy() || !PlayAgainVideoButtons ||
        !PlayAgainVideoButtons->ActiveInHierarchy())
        return;
    video.Update(IsTrue);
}

void UIBonusResult::VideoFinish(bool istrue) {
    GameManager* gm = GameManager::Instance();
    // Only a completed video closes the screen and restarts the level, season state first. A video
    // cut short leaves the screen open, and the shared Finish step runs for both outcomes.
    if (istrue) {
        CloseUI();
        SeasonManager::RestartBonus();
        if (gm)
            gm->RestartBonusLevel();
        FlurryManager::VideoBtnFinish(VideoPosition);
    }
    VideoButton::Finish(istrue);
}

}  // namespace quorvex
