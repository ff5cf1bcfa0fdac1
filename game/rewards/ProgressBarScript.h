#pragma once
#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace qv {
class UILabel;
class UISlider;
}  // namespace qv

namespace quorvex {

/// The small season bar: how far the current season has come, with the season number at each end
/// and marks at the stage boundaries (two- and three-stage seasons have overlays of their own).
/// After a win it moves from the previous stop to the new one. The stop points are fixed: two
/// stages 0, 0.46, 1; three stages 0, 0.273, 0.643, 1; one stage 0 then 1.
class ProgressBarScript : public qv::Component {
    QV_COMPONENT(ProgressBarScript)
  public:
    /// The bar, the season labels at its ends and the stage-mark overlays (designer-set).
    qv::Ref<qv::UISlider> LevelSlider;
    qv::Ref<qv::UILabel> LastLabel, NextLabel;
    qv::Ref<qv::GameObject> TowBarObj, ThreeBarObj;
    /// True while a move of the bar runs.
    bool FillAnimRunning = false;

    /// Seconds a move from one stop to the next takes.
    static constexpr float StepSeconds = 0.5f;

    /// Where the bar starts and where it goes for a season of `stagecount` stages at stage
    /// `curStage` (the stage about to be played; stagecount when the season is done).
    struct Span {
        float start = 0.0f;
        float target = 0.0f;
    };
    static Span SpanFor(int stagecount, int curStage);

    /// Designer fields.
    static void DescribeFields(qv::FieldTableBuilder<ProgressBarScript>& b);

    /// Shows the current season. After a won race (`IsResult` and `isWin`) the bar moves from the
    /// previous stop to the new one (a win that completed a season shows that season full);
    /// otherwise it stands at the current stop at once.
    void InitShow(bool IsResult, bool isWin);
    /// Moves the bar from the start to the target stop in StepSeconds.
    void ShowProgress();
    /// Moves the bar on to full, StepSeconds for each stage still to play (at once when none).
    void ShowFill();

    /// Season numbers shown at the ends, stage count and stage of the last InitShow.
    int lastSeason = 1, nextSeason = 2, stagecount = 1, curStage = 0;

  private:
    qv::Routine Move(float from, float to, float seconds);
    void SetValue(float v);
    Span span;
};

}  // namespace quorvex
