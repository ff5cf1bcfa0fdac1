#pragma once
#include <string>
#include <vector>

#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/core/IUIResult.h"
#include "game/shared/GameDefine.h"
#include "game/ui/ResultRules.h"
#include "game/ui/VideoButton.h"

namespace qv {
class UILabel;
class UISprite;
}  // namespace qv

namespace quorvex {

class UIRankItem;

/// The result screen of a normal stage (ResultUI): victory or defeat, the final standings, and the
/// ways on — next match, season completed, try again (free on a season's first stage, for a
/// rewarded video later), pass the stage for coins, exit (2 s after a loss). The decisions are
/// ResultRules'; this screen shows them and carries the player's choice to the race manager. The
/// race flow's IUIResult (installed by the screen manager).
class UIResult : public qv::Component, public IUIResult {
    QV_COMPONENT(UIResult)
  public:
    /// Where this screen's video button reports in analytics.
    static constexpr const char* VideoPosition = "RaceAgain";

    /// The standings rows, top row first (designer-set).
    std::vector<qv::Ref<UIRankItem>> RankItemsList;
    /// Button objects (designer-set).
    qv::Ref<qv::GameObject> tryAgainWithoutVideoButton, seasonCompletedButton, nextMatchButton,
        tryAgainVideoButtons, CanVideoBtn, NoVideoBtn, ExitBtn, PassLevelObj;
    /// Title sprite: "UI_jiesuan_victory" or "UI_jiesuan_defeat".
    std::string TitleFlag;
    /// The pass price, its label text and the pass button's sprite (BtnRed or BtnNo).
    int PassDiamond = 0;
    std::string PassLevelLabel;
    std::string PassLevelSp = GameDefine::BtnRed;
    /// Videos for coins left today.
    int VideoTimes = 0;
    /// The try-again video button (CanVideoBtn and its greyed twin NoVideoBtn).
    VideoButton video;
    /// The offer this showing opened with.
    ResultRules::Offer offer;
    /// Refusal wiggles played (pass offer or greyed video button), for tests and the debug view.
    int wiggles = 0;

    /// The title sprite, the pass button's sprite and its price label (designer-set).
    qv::Ref<qv::UISprite> title, passButton;
    qv::Ref<qv::UILabel> passPrice;

    /// Designer fields: rows, buttons and the widgets above.
    static void DescribeFields(qv::FieldTableBuilder<UIResult>& b);

    /// Listens to the video readiness.
    void Awake() override;
    /// Shows the title, the pass price and the pass button's look.
    void LateUpdate() override;
    /// Stops listening; clears the interface if still this screen.
    void OnDestroy() override;

    /// Opens the screen for the race just finished.
    void ShowUI(GameDefine::GameMode gameMode, int rank);
    /// Closes the screen (and its victory ribbon).
    void CloseUI() override;
    /// Fills the rows again from the race manager's finished racers.
    void UpdateRankList() override;

    void OnClickNextMatchBtn();
    void OnClickSeasonComPlete();
    void OnClickTryAgainBtn();
    void OnClickTryAgainVideoBtn();
    void OnClickNoVideoBtn();
    void OnClickPassBtn();
    /// The exit button and the back key.
    void OnClickBackBtn();
    /// Re-reads the daily video counter and refreshes the buttons (after the video-coin pop-up).
    void UpdatePassBtn();
    /// Video readiness changed: the video try-again twin and the pass button's look.
    void UpdateVideoBtn(bool IsTrue);
    /// The rewarded video of the try-again ended.
    void VideoFinish(bool istrue);

  private:
    qv::Routine ShowExitLater();
    qv::Routine OpenRatingLater();
    qv::EventToken videoToken;
    std::vector<qv::EventToken> clickTokens;
    qv::RoutineId exitRoutine = 0;
};

}  // namespace quorvex
