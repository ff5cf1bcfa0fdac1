/*
 * Runs the daily bonus pop-up from opening to closing. ShowBonus fills the day cells and resets
 * the claim flag; the claim button or a finished video then leads to Claim, which books the coins,
 * starts the coin effect and closes the pop-up after a short wait. `IsGetBonusFlag` is shared by
 * both ways of claiming and lets only one of them pay per showing. `CurDayIndex` keeps the step
 * from the opening, so cells, buttons and effect agree on the day.
 */
#include "game/rewards/UIBonus.h"

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "game/data/PlayerPrefsManager.h"
#include "game/platform/FlurryManager.h"
#include "game/platform/Platform.h"
#include "game/presentation/AudioManager.h"
#include "game/rewards/BonusDay.h"
#include "game/rewards/DailyBonusRules.h"
#include "game/shared/GameDefine.h"
#include "game/ui/Tools.h"
#include "game/ui/UIFXManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIMenu.h"
#include "game/ui/UIPopup.h"

namespace quorvex {

void UIBonus::DescribeFields(qv::FieldTableBuilder<UIBonus>& b) {
    b.Name("UIBonus")
        .Field("Days", &UIBonus::Days)
        .Field("CanVideoBtn", &UIBonus::CanVideoBtn)
        .Field("NoVideoBtn", &UIBonus::NoVideoBtn)
        .Field("ClaimBtn", &UIBonus::ClaimBtn);
}

void UIBonus::Awake() {
    video.position = VideoPosition;
    video.active = CanVideoBtn;
    video.greyed = NoVideoBtn;
    videoToken = Platform::OnVideoAdsStateChange.Subscribe([this](bool ready) { UpdateVideoBtn(ready); });
    claimToken = Tools::OnClick(ClaimBtn, [this] { OnClickGetBtn(); });
    canToken = Tools::OnClick(CanVideoBtn, [this] { OnClickVideoBtn(); });
    // The greyed button only answers with an animation and a sound; no video is requested.
    noToken = Tools::OnClick(NoVideoBtn, [this] {
        Tools::ShowDisableAnima(NoVideoBtn.Get());
        Tools::ButtonSound(3);
    });
}

// The platform's handler captures `this`, so the subscription is given up with the component.
void UIBonus::OnDestroy() {
    videoToken = {};
}

void UIBonus::ShowBonus() {
    UIManager::CurrentUIType = UIType::BonusUI;
    IsShowOpenBox = false;
    if (UIPopup* popup = UIPopup::Of(&GetGameObject()))
        popup->Open();
    else
        GetGameObject().SetActive(true);
    // Has to be read before UpdateVideoBtn, which picks the button layout by this step. The pop-up
    // is opened earlier still, because UpdateVideoBtn returns at once while the object is
    // inactive.
    CurDayIndex = DailyBonusRules::CurrentStep();
    for (std::size_t i = 0; i < Days.size(); ++i)
        if (BonusDay* day = Days[i].Get())
            day->Init(int(i), CurDayIndex);
    IsGetBonusFlag = false;
    video.NewShowing();
    UpdateVideoBtn(Tools::VideoReady());
    if (AudioManager* audio = AudioManager::Instance())
        audio->PlayPopUp();
}

// The platform can report a change while the pop-up is closed. Such a report is dropped, as
// ShowBonus asks for the current state on the next opening.
void UIBonus::UpdateVideoBtn(bool isready) {
    if (!GetGameObject().ActiveInHierarchy())
        return;
    // On the gift step no video is offered until the gift bike's state is 1; the claim button then
    // stands alone and moves to its own height.
    const bool giftWithoutBike = DailyBonusRules::IsGiftStep(CurDayIndex) &&
                                 PlayerPrefsManager::GetBikeState(GameDefine::GiftBikeID) != 1;
    float claimY = ClaimYWithVideo;
    if (giftWithoutBike) {
        Tools::SetActive(CanVideoBtn, false);
        Tools::SetActive(NoVideoBtn, false);
        claimY = ClaimYAlone;
    } else {
        video.Update(isready);
    }
    // The layout's y runs down the screen: the claim button sits below the cells.
    if (ClaimBtn)
        ClaimBtn->GetTransform().SetLocalPosition({0.0f, claimY - ClaimYWithVideo, 0.0f});
}

void UIBonus::OnClickGetBtn() {
    if (IsGetBonusFlag)
        return;
    Claim(false);
    Tools::ButtonSound(1);
}

void UIBonus::OnClickVideoBtn() {
    if (IsGetBonusFlag)
        return;
    // A video can outlast the screen. The callback holds a Ref instead of a bare pointer, and
    // without a screen it still finishes the button's own bookkeeping but pays nothing.
    qv::Ref<UIBonus> self(this);
    video.Press([self](bool completed) {
        if (UIBonus* screen = self.Get())
            screen->VideoFinish(completed);
        else
            VideoButton::Finish(completed);
    });
}

void UIBonus::VideoFinish(bool IsFinish) {
    // The flag is tested again because the plain claim may have been taken while the video was
    // pending; the day is then not paid twice.
    if (IsFinish && !IsGetBonusFlag) {
        Claim(true);
        FlurryManager::VideoBtnFinish(VideoPosition);
    }
    VideoButton::Finish(IsFinish);
}

void UIBonus::Claim(bool doubled) {
    UIManager* ui = UIManager::Instance();
    UIMenu* menu = ui ? ui->uimenu.Get() : nullptr;
    const int step = CurDayIndex;
    const int coins = DailyBonusRules::Claim(doubled, menu);
    // Set even when nothing was paid, so the buttons stay dead during the half second before
    // closing.
    IsGetBonusFlag = true;
    // The coins fly from the claimed cell to the menu's counter, so the effect needs a step with a
    // cell and a menu; the payment above does not depend on it.
    if (coins > 0 && step < int(Days.size()) && Days[std::size_t(step)] && menu) {
        if (UIFXManager* fx = UIFXManager::Instance())
            fx->PlayCoinCollect(&Days[std::size_t(step)]->GetGameObject(), menu->DiamondTra.Get(), coins);
    }
    StartRoutine(CloseAfter(0.5f));
}

qv::Routine UIBonus::CloseAfter(float seconds) {
    co_await qv::Seconds{seconds};
    CloseBonus();
}

void UIBonus::CloseBonus() {
    if (UIPopup* popup = UIPopup::Of(&GetGameObject()))
        popup->Close();
    else
        GetGameObject().SetActive(false);
    // The main menu becomes the current screen again only if no box opening was flagged to follow.
    if (!IsShowOpenBox) {
        UIManager::CurrentUIType = UIType::MainUI;
        if (UIManager* ui = UIManager::Instance(); ui && ui->uimenu)
            ui->uimenu->ShowLevelProgerss();
    }
}

}  // namespace quorvex
