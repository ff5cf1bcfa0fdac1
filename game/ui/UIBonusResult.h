#pragma once
#include <string>

#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/ui/VideoButton.h"

namespace qv {
class UILabel;
class UISprite;
}  // namespace qv

namespace quorvex {

/// The result of a bonus level (BonusResultUI): the coins collected (credited when it opens), one
/// video-paid replay on the first run of a season's bonus level, and the next-race button that
/// leads back to the menu.
class UIBonusResult : public qv::Component {
    QV_COMPONENT(UIBonusResult)
  public:
    /// Where this screen's video button reports in analytics.
    static constexpr const char* VideoPosition = "BonusRaceAgain";

    /// Text of the collected-coins label.
    std::string CollectLabel;
    /// The play-again group with its active and greyed video buttons; the next-race button.
    qv::Ref<qv::GameObject> PlayAgainVideoButtons, CanVideoBtn, NoVideoBtn, NextBtn;
    /// The play-again video button (CanVideoBtn and its greyed twin NoVideoBtn).
    VideoButton video;
    /// Refusal wiggles played on the greyed video button.
    int wiggles = 0;
    /// The collected-coins label (designer-set).
    qv::Ref<qv::UILabel> collectText;

    /// Designer fields: the buttons.
    static void DescribeFields(qv::FieldTableBuilder<UIBonusResult>& b);
    /// Listens to the video readiness.
    void Awake() override;
    /// Stops listening.
    void OnDestroy() override;
    /// Shows the collected coins.
    void LateUpdate() override;

    /// Opens the screen, credits the collected coins.
    void ShowUI();
    /// Closes the screen.
    void CloseUI();
    /// Shows the next-race button.
    void ShowNextAnima();
    /// Next race (and the back key): back to the menu, after an interstitial and the black
    /// transition when one shows.
    void OnClickNextRaceBtn();
    /// Play again for a rewarded video.
    void OnClickPlayAgainBtn();
    /// The greyed video button: the refusal wiggle, sound 3.
    void OnClickNoVideoBtn();
    /// Video readiness changed (only while the play-again group shows).
    void UpdateVideoBtn(bool IsTrue);
    /// The replay video ended.
    void VideoFinish(bool istrue);

  private:
    qv::Routine NextAfter(float seconds);
    qv::Routine BackAfterInterstitial();
    void GoBack();
    qv::EventToken videoToken, nextToken, againToken, greyToken;
};

}  // namespace quorvex
