#pragma once
#include <vector>

#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/ui/VideoButton.h"

namespace quorvex {

class BonusDay;

/// The daily bonus pop-up (BonusUI) over the main menu, on the first menu visit of a new calendar
/// day (GameManager::CheckBonusShow): six day cells, today's step claimed for its coins or twice
/// as many by a rewarded video ("DailyBonus"). Steps advance one per claiming day; missed days do
/// not break the series; after the sixth claim it never opens again. The sixth step is the gift
/// box; until the gift box screen is in the game it pays its coins as the other steps do
/// (DailyBonusRules::Claim). The back key does nothing while it shows. Main thread only.
class UIBonus : public qv::Component {
    QV_COMPONENT(UIBonus)
  public:
    /// Where this screen's video button reports in analytics.
    static constexpr const char* VideoPosition = "DailyBonus";

    /// One cell per step (designer-set, in order).
    std::vector<qv::Ref<BonusDay>> Days;
    qv::Ref<qv::GameObject> CanVideoBtn, NoVideoBtn, ClaimBtn;
    /// Today's step.
    int CurDayIndex = 0;
    /// The gift box takes over when this pop-up closes.
    bool IsShowOpenBox = false;
    /// Claimed in this showing: a second press while it fades out claims nothing.
    bool IsGetBonusFlag = false;
    /// The video button (CanVideoBtn and its greyed twin NoVideoBtn).
    VideoButton video;
    /// Local position of the claim button with and without the video buttons beside it.
    static constexpr float ClaimYWithVideo = 583.0f, ClaimYAlone = 480.0f;

    static void DescribeFields(qv::FieldTableBuilder<UIBonus>& b);
    /// Listens to the buttons and the video readiness.
    void Awake() override;
    void OnDestroy() override;

    /// Opens the pop-up on today's step.
    void ShowBonus();
    /// Closes it; the menu goes on (its buttons come in).
    void CloseBonus();
    /// Claims today's coins.
    void OnClickGetBtn();
    /// Claims twice as many by a video.
    void OnClickVideoBtn();
    /// Video readiness changed (only while it shows).
    void UpdateVideoBtn(bool isready);
    /// The video ended: a finished one claims doubled.
    void VideoFinish(bool IsFinish);

  private:
    void Claim(bool doubled);
    qv::Routine CloseAfter(float seconds);
    qv::EventToken videoToken, claimToken, canToken, noToken;
};

}  // namespace quorvex
