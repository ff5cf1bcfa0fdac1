/*
 * Drives a three-page dialog in which State and the visible page change together. ShowUI goes back
 * to the question page and starts the wait for the close button; the yes and no handlers switch
 * page, and the rate and close handlers lead to CloseUI.
 */
#include "game/ui/UIRate.h"

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "game/data/PlayerPrefsManager.h"
#include "game/platform/Platform.h"
#include "game/presentation/AudioManager.h"
#include "game/ui/Tools.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIResult.h"

namespace quorvex {

namespace {
constexpr auto* ButtonSound = &Tools::ButtonSound;
}  // namespace

void UIRate::DescribeFields(qv::FieldTableBuilder<UIRate>& b) {
    b.Name("UIRate")
        .Field("Page0", &UIRate::Page0)
        .Field("Page1", &UIRate::Page1)
        .Field("Page2", &UIRate::Page2)
        .Field("CloseBtn", &UIRate::CloseBtn)
        .Field("yesButton", &UIRate::yesButton)
        .Field("noButton", &UIRate::noButton)
        .Field("rateButton1", &UIRate::rateButton1)
        .Field("rateButton2", &UIRate::rateButton2);
}

// The rate buttons of both answer pages share one handler. The tokens are stored because they hold
// the subscriptions.
void UIRate::Awake() {
    clickTokens.push_back(Tools::OnClick(yesButton, [this] { OnClickYeah(); }));
    clickTokens.push_back(Tools::OnClick(noButton, [this] { OnClickNotReally(); }));
    clickTokens.push_back(Tools::OnClick(rateButton1, [this] { OnClickRate(); }));
    clickTokens.push_back(Tools::OnClick(rateButton2, [this] { OnClickRate(); }));
    clickTokens.push_back(Tools::OnClick(CloseBtn, [this] { OnClickCancle(); }));
}

// Turns on the page whose index matches and turns off the others, so at most one shows. Unset
// pages are skipped.
void UIRate::ShowPage(int page) {
    const qv::Ref<qv::GameObject>* pages[] = {&Page0, &Page1, &Page2};
    for (int i = 0; i < 3; ++i)
        if (qv::GameObject* p = pages[i]->Get())
            p->SetActive(i == page);
}

void UIRate::ShowUI() {
    State = 0;
    UIManager::CurrentUIType = UIType::RateUI;
    GetGameObject().SetActive(true);
    PlayerPrefsManager::SetRateState();
    ShowPage(0);
    // An earlier opening may have left the button on, so it is hidden before the wait starts.
    if (qv::GameObject* close = CloseBtn.Get())
        close->SetActive(false);
    StartRoutine(ShowCloseLater());
    if (AudioManager* audio = AudioManager::Instance())
        audio->PlayPopUp();
}

qv::Routine UIRate::ShowCloseLater() {
    co_await qv::Seconds{CloseDelaySeconds};
    if (qv::GameObject* close = CloseBtn.Get())
        close->SetActive(true);
}

void UIRate::OnClickYeah() {
    State = 3;
    ButtonSound(1);
    PlayerPrefsManager::SetRateState();
    ShowPage(1);
}

void UIRate::OnClickNotReally() {
    State = 4;
    ButtonSound(2);
    PlayerPrefsManager::SetRateState();
    ShowPage(2);
}

void UIRate::OnClickRate() {
    ButtonSound(1);
    if (Platform* platform = Platform::Instance())
        platform->Rating();
    // 0, 3 and 4 are the values these handlers set, so the dialog closes from whichever page is
    // up.
    if (State == 0 || State == 3 || State == 4)
        CloseUI();
}

void UIRate::OnClickCancle() {
    if (State == 0 || State == 3 || State == 4)
        CloseUI();
    ButtonSound(2);
}

// Calls the close handler directly, so it works even while the close button is still hidden.
// CurrentUIType changes to ResultUI only if the result screen is active in the hierarchy;
// otherwise it keeps its value.
void UIRate::OnClickBack() {
    OnClickCancle();
    UIManager* ui = UIManager::Instance();
    if (ui && ui->uiresult && ui->uiresult->GetGameObject().ActiveInHierarchy())
        UIManager::CurrentUIType = UIType::ResultUI;
}

void UIRate::CloseUI() {
    GetGameObject().SetActive(false);
}

}  // namespace quorvex
