/*
 * Drives the season bar between fixed stops. InitShow reads season and stage, works out the span
 * and either starts a move or sets the bar at once; ShowProgress and ShowFill reuse the span and
 * counts it stored, so it has to run first. The moves share one slider and one running flag, so
 * earlier routines are stopped before a new move starts.
 */
#include "game/rewards/ProgressBarScript.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISlider.h"
#include "game/core/SeasonManager.h"
#include "game/ui/Tools.h"

namespace quorvex {

namespace {
constexpr std::array<float, 3> kTwoStages{0.0f, 0.46f, 1.0f};
constexpr std::array<float, 4> kThreeStages{0.0f, 0.273f, 0.643f, 1.0f};

// Pairs the stop before `stage` with its own: stage 2 of three gives 0.273 to 0.643. Stage 0 has
// no earlier stop and gives 0 to 0; a stage beyond the last is clamped to the last step.
template <std::size_t N>
ProgressBarScript::Span Between(const std::array<float, N>& stops, int stage) {
    const int last = int(N) - 1;
    const int at = std::clamp(stage, 0, last);
    return {at == 0 ? 0.0f : stops[std::size_t(at - 1)], stops[std::size_t(at)]};
}
}  // namespace

void ProgressBarScript::DescribeFields(qv::FieldTableBuilder<ProgressBarScript>& b) {
    b.Name("ProgressBarScript")
        .Field("LevelSlider", &ProgressBarScript::LevelSlider)
        .Field("LastLabel", &ProgressBarScript::LastLabel)
        .Field("NextLabel", &ProgressBarScript::NextLabel)
        .Field("TowBarObj", &ProgressBarScript::TowBarObj)
        .Field("ThreeBarObj", &ProgressBarScript::ThreeBarObj);
}

ProgressBarScript::Span ProgressBarScript::SpanFor(int stages, int stage) {
    if (stages >= 3)
        return Between(kThreeStages, stage);
    if (stages == 2)
        return Between(kTwoStages, stage);
    return {0.0f, stage > 0 ? 1.0f : 0.0f};
}

void ProgressBarScript::InitShow(bool IsResult, bool isWin) {
    const int season = SeasonManager::CurrentSeason();
    stagecount = SeasonManager::GetSubLevelCount(season);
    curStage = SeasonManager::CurrentStage();
    lastSeason = season;
    nextSeason = season + 1;
    // Relies on the season data already being moved on by the win. Season 3 at stage 0 then shows
    // labels 2 and 3 with season 2's stage count as the current stage, so the span ends at 1.
    if (IsResult && isWin && curStage == 0 && season > 1) {
        // The win has just completed the previous season: show that one full.
        lastSeason = season - 1;
        nextSeason = season;
        stagecount = curStage = SeasonManager::GetSubLevelCount(season - 1);
    }
    Tools::SetText(LastLabel, std::to_string(lastSeason));
    Tools::SetText(NextLabel, std::to_string(nextSeason));
    Tools::SetActive(ThreeBarObj, stagecount >= 3);
    Tools::SetActive(TowBarObj, stagecount == 2);
    span = SpanFor(stagecount, curStage);
    if (IsResult && isWin) {
        ShowProgress();
    } else {
        // A stopped Move never reaches its last line, so the flag has to be cleared here.
        StopAllRoutines();
        FillAnimRunning = false;
        SetValue(span.target);
    }
}

void ProgressBarScript::ShowProgress() {
    StopAllRoutines();
    StartRoutine(Move(span.start, span.target, StepSeconds));
}

void ProgressBarScript::ShowFill() {
    // Two stages left, as at stage 1 of three, take 2 × 0.5 = 1 second.
    const float seconds = float(std::max(stagecount - curStage, 0)) * StepSeconds;
    // Starts from where the slider stands now, so cutting into a running move causes no jump.
    const float from = LevelSlider ? LevelSlider->Value() : span.target;
    StopAllRoutines();
    if (seconds <= 0.0f) {
        FillAnimRunning = false;
        SetValue(1.0f);
        return;
    }
    StartRoutine(Move(from, 1.0f, seconds));
}

qv::Routine ProgressBarScript::Move(float from, float to, float seconds) {
    FillAnimRunning = true;
    SetValue(from);
    float elapsed = 0.0f;
    while (elapsed < seconds) {
        co_await qv::NextFrame{};
        elapsed += qv::Time::DeltaTime();
        // The cap makes the last frame land on `to` however long that frame was. A duration of 0
        // never enters the loop, so nothing is divided by it.
        SetValue(from + (to - from) * std::min(elapsed / seconds, 1.0f));
    }
    FillAnimRunning = false;
}

void ProgressBarScript::SetValue(float v) {
    if (LevelSlider)
        LevelSlider->SetValue(v);
}

}  // namespace quorvex
