#pragma once
#include <string>

#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/data/BikeRewardData.h"
#include "game/data/DataTable.h"
#include "game/ui/VideoButton.h"

namespace qv {
class UILabel;
class UISlider;
class UISprite;
class UITweener;
class TweenAlpha;
class TweenPosition;
class TweenScale;
}  // namespace qv

namespace quorvex {

class ProgressBarScript;

/// The level-reward bar after a won stage: the bar fills by this race's share at 14 % a second; a
/// full bar reveals the next reward bike and offers it for a rewarded video, with a give-up button
/// 3 s after the reveal so that the player is never stuck. The bar is saved when the screen opens
/// (LevelRewardRules::Open); only a finished video grants the bike. Closing hands over to the
/// screen manager's reward chain (UIManager::CheckShowNext(3)). The back key is off while it shows.
///
/// The reward is shown as the bike's icon, floating; the turning 3-D preview comes with the
/// preview view. Main thread only.
class UILevelReward : public qv::Component {
    QV_COMPONENT(UILevelReward)
  public:
    /// Where this screen's video button reports in analytics.
    static constexpr const char* VideoPosition = "ProgressReward";
    /// Seconds between the reveal and the give-up button.
    static constexpr float LoseDelaySeconds = 3.0f;
    /// Pause before the bar moves, after it stops and before a bar that is not full closes.
    static constexpr float HoldSeconds = 0.3f;

    // --- designer fields ---
    qv::Ref<qv::UISlider> uislider;   ///< the bar
    qv::Ref<qv::UISprite> TopFillSP;  ///< filled sprite drawn over the bar
    qv::Ref<qv::UILabel> percentLabel;
    qv::Ref<qv::GameObject> RewardObj;  ///< the revealed reward (its icon and name)
    qv::Ref<qv::UISprite> rewardIcon;
    qv::Ref<qv::GameObject> VideoObj, CanVideoObj, NoVideoObj, LoseObj, ClaimObj;
    qv::Ref<qv::TweenAlpha> alphaTween, popalphaAnima, LoseBikeAlpha;
    qv::Ref<qv::TweenScale> scaleTween, RewardScaleAnima;
    qv::Ref<qv::TweenPosition> RewardPosAnima;
    /// The season bar at the top of the panel (optional).
    qv::Ref<ProgressBarScript> seasonBar;

    // --- runtime state ---
    int curProgressValue = 0;
    int TarProjressValue = 0;
    int CurTargetRewardIndex = 0;
    int GetRewardTimes = 0;
    /// The row granted by a finished video (null until one is).
    Record<BikeRewardData> curreward;
    /// The give-up group may still appear.
    bool ShowLoseFlag = false;
    /// The offered video button, CanVideoObj and its greyed twin NoVideoObj.
    VideoButton video;
    /// Refusal wiggles played on the greyed video button.
    int wiggles = 0;

    /// Designer fields.
    static void DescribeFields(qv::FieldTableBuilder<UILevelReward>& b);
    /// Listens to the tweens, the buttons and the video readiness.
    void Awake() override;
    /// Ends the subscriptions.
    void OnDestroy() override;

    /// Opens the screen for the stage just won (the due check has said yes). Returns false, and
    /// shows nothing, when the target row is not in the table.
    bool ShowUI();
    /// The entrance finished: the bar moves after HoldSeconds (a full bar at once goes on to the reveal).
    void OnScaleTweenFinished();
    /// The bar's move, then ProgerssFinish.
    void ShowProgress();
    /// The bar stopped: close (not full) or reveal the bike.
    void ProgerssFinish();
    /// The reveal finished: the video offer; the give-up button after LoseDelaySeconds.
    void RewardOnScaleFinish();
    /// Shows the give-up group if nothing was granted meanwhile.
    void ShowLose();
    /// Video readiness changed (only while the offer shows).
    void UpdateVideoBtn(bool isready);
    void OnClickVideoBtn();
    void OnClickNoVideoBtn();
    void OnClickLoseBtn();
    void OnClickClaim();
    /// The video ended: a finished one grants the bike and shows the claim button.
    void VideoFinish(bool IsFinish);
    /// Closes after HoldSeconds.
    void OnCloseFun();
    /// Closes and lets the reward chain go on.
    void CloseUI();

    /// The bar's value now (0..1).
    float BarValue() const;

  private:
    qv::Routine Bar();
    qv::Routine After(float seconds, void (UILevelReward::*step)());
    void SetBar(float v);
    static void Restart(qv::UITweener* tween);
    qv::EventToken scaleToken, rewardToken, videoToken, canToken, noToken, loseToken, claimToken;
    bool open = false;
};

}  // namespace quorvex
