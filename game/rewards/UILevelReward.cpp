/*
 * Plays the level-reward screen as a chain in which the end of one step starts the next. ShowUI
 * resets the whole screen and starts the entrance; its end starts the bar, and the bar's end
 * either closes the screen or reveals the bike and then the video offer. Tween ends, clicks and
 * video readiness arrive through the tokens taken in Awake, while the bar and the pauses are
 * routines on this component. `open` turns away steps that come after closing, and ShowLoseFlag
 * marks an offer that is still ungranted. CloseUI is the one way out.
 */
#include "game/rewards/UILevelReward.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenAlpha.h"
#include "engine/tween/TweenPosition.h"
#include "engine/tween/TweenScale.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISlider.h"
#include "engine/ui/UISprite.h"
#include "game/core/GameManager.h"
#include "game/data/DataManager.h"
#include "game/platform/FlurryManager.h"
#include "game/platform/Platform.h"
#include "game/racer/IRacerVisual.h"
#include "game/racer/PlayerController.h"
#include "game/rewards/LevelRewardRules.h"
#include "game/rewards/ProgressBarScript.h"
#include "game/rewards/RewardSprites.h"
#include "game/ui/GameSprites.h"
#include "game/ui/Tools.h"
#include "game/ui/UIFXManager.h"
#include "game/ui/UIManager.h"

namespace quorvex {

namespace {
constexpr auto* SetActive = &Tools::SetActive;

// A tween's OnFinished while it played forward.
qv::EventToken OnForwardEnd(qv::UITweener* t, std::function<void()> handler) {
    // A missing tween gives an empty token and its end never comes, so ShowUI and ProgerssFinish
    // call the following step themselves in that case.
    if (!t)
        return {};
    return t->OnFinished.Subscribe([t, handler = std::move(handler)] {
        if (t->IsForward())
            handler();
    });
}
}  // namespace

void UILevelReward::DescribeFields(qv::FieldTableBuilder<UILevelReward>& b) {
    b.Name("UILevelReward")
        .Field("uislider", &UILevelReward::uislider)
        .Field("TopFillSP", &UILevelReward::TopFillSP)
        .Field("percentLabel", &UILevelReward::percentLabel)
        .Field("RewardObj", &UILevelReward::RewardObj)
        .Field("rewardIcon", &UILevelReward::rewardIcon)
        .Field("VideoObj", &UILevelReward::VideoObj)
        .Field("CanVideoObj", &UILevelReward::CanVideoObj)
        .Field("NoVideoObj", &UILevelReward::NoVideoObj)
        .Field("LoseObj", &UILevelReward::LoseObj)
        .Field("ClaimObj", &UILevelReward::ClaimObj)
        .Field("alphaTween", &UILevelReward::alphaTween)
        .Field("scaleTween", &UILevelReward::scaleTween)
        .Field("popalphaAnima", &UILevelReward::popalphaAnima)
        .Field("RewardScaleAnima", &UILevelReward::RewardScaleAnima)
        .Field("RewardPosAnima", &UILevelReward::RewardPosAnima)
        .Field("LoseBikeAlpha", &UILevelReward::LoseBikeAlpha)
        .Field("seasonBar", &UILevelReward::seasonBar);
}

void UILevelReward::Awake() {
    video.position = VideoPosition;
    video.active = CanVideoObj;
    video.greyed = NoVideoObj;
    scaleToken = OnForwardEnd(scaleTween.Get(), [this] { OnScaleTweenFinished(); });
    rewardToken = OnForwardEnd(RewardScaleAnima.Get(), [this] { RewardOnScaleFinish(); });
    videoToken = Platform::OnVideoAdsStateChange.Subscribe([this](bool ready) { UpdateVideoBtn(ready); });
    canToken = Tools::OnClick(CanVideoObj, [this] { OnClickVideoBtn(); });
    noToken = Tools::OnClick(NoVideoObj, [this] { OnClickNoVideoBtn(); });
    loseToken = Tools::OnClick(LoseObj, [this] { OnClickLoseBtn(); });
    claimToken = Tools::OnClick(ClaimObj, [this] { OnClickClaim(); });
}

void UILevelReward::OnDestroy() {
    videoToken = {};
}

void UILevelReward::Restart(qv::UITweener* tween) {
    if (!tween)
        return;
    // Forward comes first because OnForwardEnd passes on an end only while the tween plays
    // forward. Sample(0) then puts the start pose on within this call.
    tween->Play(true);
    tween->ResetToBeginning();
    tween->Sample(0.0f);
}

bool UILevelReward::ShowUI() {
    const std::optional<LevelRewardRules::Opening> opening =
        LevelRewardRules::Open(GameManager::StageNumber());
    // Returning here leaves the back key and the screen untouched, so the caller has nothing to
    // undo.
    if (!opening)
        return false;
    curProgressValue = opening->curProgressValue;
    TarProjressValue = opening->TarProjressValue;
    CurTargetRewardIndex = opening->CurTargetRewardIndex;
    GetRewardTimes = opening->GetRewardTimes;
    curreward = nullptr;

    if (UIManager* ui = UIManager::Instance())
        ui->SetBackListnerEnable(false);
    // Activation must come before the tweens and routines: on a first showing it lets Awake
    // subscribe to the tween ends, and an inactive object cannot start a routine.
    GetGameObject().SetActive(true);
    open = true;
    // A delayed step left from an earlier showing, such as ShowLose, would otherwise fire into
    // this one.
    StopAllRoutines();
    Restart(alphaTween.Get());
    Restart(scaleTween.Get());
    Restart(popalphaAnima.Get());
    // The reveal tweens are only rewound and held here. ProgerssFinish starts them, since the end
    // of RewardScaleAnima brings up the video offer.
    for (qv::UITweener* tween : {static_cast<qv::UITweener*>(RewardScaleAnima.Get()),
                                 static_cast<qv::UITweener*>(RewardPosAnima.Get()),
                                 static_cast<qv::UITweener*>(LoseBikeAlpha.Get())}) {
        if (tween) {
            tween->Sample(0.0f);
            tween->SetEnabled(false);
        }
    }
    SetActive(RewardObj, false);
    SetActive(VideoObj, false);
    SetActive(LoseObj, false);
    SetActive(ClaimObj, false);
    ShowLoseFlag = false;

    // A bar that is already full has nothing to fill, so it stays hidden and OnScaleTweenFinished
    // goes straight to the reveal.
    const bool barShown = curProgressValue < 100;
    if (uislider)
        uislider->GetGameObject().SetActive(barShown);
    SetBar(float(curProgressValue) / 100.0f);
    if (rewardIcon) {
        rewardIcon->spriteName = RewardSprites::BikeIcon;
        rewardIcon->color = GameSprites::ColourFor("bike_" + opening->bikeId);
    }
    // The season moves on only when the result opens: the bar shows where the won stage stands.
    if (ProgressBarScript* bar = seasonBar.Get())
        bar->InitShow(false, false);
    if (!scaleTween)
        OnScaleTweenFinished();
    return true;
}

void UILevelReward::OnScaleTweenFinished() {
    if (!open)
        return;
    if (curProgressValue >= 100) {
        ProgerssFinish();
        return;
    }
    StartRoutine(After(HoldSeconds, &UILevelReward::ShowProgress));
}

void UILevelReward::ShowProgress() {
    StartRoutine(Bar());
}

qv::Routine UILevelReward::Bar() {
    const float from = float(curProgressValue) / 100.0f;
    const float to = float(TarProjressValue) / 100.0f;
    const float timefill = LevelRewardRules::FillSeconds(curProgressValue, TarProjressValue);
    SetBar(from);
    float elapsed = 0.0f;
    // The loop outlasts the fill by HoldSeconds, and t stops at 1, so the bar rests on its target
    // before the next step. From 10 to 30 with a timefill of 1 s, it shows 20 % after 0.5 s, 30 %
    // after 1 s, and ends after 1.3 s.
    while (elapsed < timefill + HoldSeconds) {
        co_await qv::NextFrame{};
        elapsed += qv::Time::DeltaTime();
        // With no fill time the bar jumps to its target on the first frame instead of dividing by
        // zero.
        const float t = timefill > 0.0f ? std::min(elapsed / timefill, 1.0f) : 1.0f;
        SetBar(from + (to - from) * t);
    }
    ProgerssFinish();
}

void UILevelReward::ProgerssFinish() {
    if (TarProjressValue < 100) {
        // This pause adds to the one at the end of Bar, so a partly filled bar stands for about
        // 0.6 s before closing.
        StartRoutine(After(HoldSeconds, &UILevelReward::OnCloseFun));
        return;
    }
    if (uislider)
        uislider->GetGameObject().SetActive(false);
    SetActive(RewardObj, true);
    if (UIFXManager* fx = UIFXManager::Instance())
        fx->ShowUnlockNewCarEffect(UIFXManager::ScreenPoint(RewardObj.Get()).value_or(glm::vec2(0.0f)));
    Restart(RewardPosAnima.Get());
    Restart(RewardScaleAnima.Get());
    if (!RewardScaleAnima)
        RewardOnScaleFinish();
}

void UILevelReward::RewardOnScaleFinish() {
    if (!open)
        return;
    SetActive(VideoObj, true);
    video.NewShowing();
    // VideoObj has to be shown by now, because UpdateVideoBtn ignores readiness while it is
    // hidden.
    UpdateVideoBtn(Tools::VideoReady());
    ShowLoseFlag = true;
    StartRoutine(After(LoseDelaySeconds, &UILevelReward::ShowLose));
}

void UILevelReward::ShowLose() {
    // A video finished during the delay has cleared the flag, which keeps the give-up button from
    // appearing beside the claim button.
    if (!ShowLoseFlag)
        return;
    SetActive(LoseObj, true);
    Restart(LoseBikeAlpha.Get());
}

void UILevelReward::UpdateVideoBtn(bool isready) {
    if (!open || !Tools::IsShown(VideoObj))
        return;
    video.Update(isready);
}

void UILevelReward::OnClickVideoBtn() {
    // The video can outlast this screen, so the callback holds a Ref instead of `this`.
    // VideoButton::Finish runs on both paths, here or at the end of VideoFinish.
    qv::Ref<UILevelReward> self(this);
    video.Press([self](bool completed) {
        if (UILevelReward* screen = self.Get())
            screen->VideoFinish(completed);
        else
            VideoButton::Finish(completed);
    });
}

void UILevelReward::OnClickNoVideoBtn() {
    ++wiggles;
    Tools::ShowDisableAnima(NoVideoObj.Get());
    Tools::ButtonSound(3);
}

void UILevelReward::OnClickLoseBtn() {
    Tools::ButtonSound(2);
    CloseUI();
}

void UILevelReward::OnClickClaim() {
    Tools::ButtonSound(1);
    CloseUI();
}

void UILevelReward::VideoFinish(bool IsFinish) {
    // CloseUI leaves ShowLoseFlag as it is, so `open` is tested too. Clearing the flag below means
    // a second finish grants nothing until another reveal has ended.
    if (IsFinish && open && ShowLoseFlag) {
        SetActive(VideoObj, false);
        SetActive(LoseObj, false);
        SetActive(ClaimObj, true);
        ShowLoseFlag = false;
        const std::string bike = LevelRewardRules::GrantBike(CurTargetRewardIndex);
        // An empty id leaves curreward null, as ShowUI set it, and the racer's skin unchanged.
        if (auto list = DataManager::GetBikeRewardDataList(); list && !bike.empty())
            curreward = (*list)[std::size_t(CurTargetRewardIndex)];
        if (GameManager* gm = GameManager::Instance()) {
            if (PlayerController* player = gm->GetPlayer(); player && player->Visual() && !bike.empty())
                player->Visual()->ShowBikeSkin(bike);
        }
        FlurryManager::VideoBtnFinish(VideoPosition);
    }
    VideoButton::Finish(IsFinish);
}

void UILevelReward::OnCloseFun() {
    CloseUI();
}

void UILevelReward::CloseUI() {
    // A second press or a late OnCloseFun stops here, so the reward chain advances once per
    // showing.
    if (!open)
        return;
    open = false;
    if (UIManager* ui = UIManager::Instance())
        ui->SetBackListnerEnable(true);
    GetGameObject().SetActive(false);
    if (UIFXManager* fx = UIFXManager::Instance())
        fx->HideUnlockNewCarEffect();
    // This comes last because the chain may open another screen; if that one turns the back key
    // off, as ShowUI does, enabling it afterwards would undo that.
    if (UIManager* ui = UIManager::Instance())
        ui->CheckShowNext(3);
}

float UILevelReward::BarValue() const {
    return uislider ? uislider->Value() : 0.0f;
}

qv::Routine UILevelReward::After(float seconds, void (UILevelReward::*step)()) {
    co_await qv::Seconds{seconds};
    (this->*step)();
}

void UILevelReward::SetBar(float v) {
    if (uislider)
        uislider->SetValue(v);
    // The sprite takes the value the slider holds after the set, so the two agree even if the
    // slider adjusts it.
    if (TopFillSP)
        TopFillSP->fillAmount = uislider ? uislider->Value() : v;
    // Adding 0.5 rounds to the nearest whole percent: 0.286 gives 29.1 and shows 29%, where plain
    // truncation would show 28%.
    Tools::SetText(percentLabel, std::to_string(int(v * 100.0f + 0.5f)) + "%");
}

}  // namespace quorvex
