/*
 * Works out the season map as plain data, without touching widgets. Build goes from the current
 * season to a panel, from the panel to the first season, and then stacks seasons upwards until the
 * window is full. PointPos reads the finished window, while the state, fill, scroll and AfterRace
 * functions work from season and stage numbers alone. All of them share one stage numbering: 0 is
 * the season point, then come the stages, then the bonus if there is one.
 */
#include "game/ui/SeasonMapLayout.h"

#include <algorithm>

#include "game/core/SeasonManager.h"

namespace quorvex {

const SeasonMapLayout::Season* SeasonMapLayout::Window::Find(int season) const {
    for (const Season& s : seasons)
        if (s.point.season == season)
            return &s;
    return nullptr;
}

std::optional<glm::vec2> SeasonMapLayout::Window::PointPos(int season, int stage) const {
    const Season* s = Find(season);
    if (!s)
        return std::nullopt;
    if (stage <= 0)
        return s->point.pos;
    // Stage 1 sits at index 0, because stage 0 is the season point. The size check matters for the
    // top season, which has a stage count but no placed stages.
    if (stage < s->stageCount && std::size_t(stage) <= s->stages.size())
        return s->stages[std::size_t(stage - 1)].pos;
    if (stage == s->stageCount && s->bonus)
        return s->bonus->pos;
    // Past the last step the rider stands on the next season's point. With 3 stages and no bonus,
    // stage 3 already lands here.
    if (const Season* next = Find(season + 1))
        return next->point.pos;
    return std::nullopt;
}

int SeasonMapLayout::WindowPanel(int currentSeason) {
    // The formula would go negative for low seasons: season 1 gives 440 / 1280 - 3, truncated to
    // -2. Season 13 still gives 0 (3.96 - 3) and season 14 gives 1 (4.26 - 3).
    if (currentSeason <= 12)
        return 0;
    // Three panels below the one the current season's point lies in (truncated toward zero).
    return int((FirstStartHeight + PanelHeight / 2.0f + HeightDis * float(currentSeason - 1)) / PanelHeight -
               3.0f);
}

int SeasonMapLayout::PanelDesign(int windowPanel, int k, int panelCount) {
    if (panelCount <= 0)
        return 0;
    const int i = (windowPanel + k) % panelCount;
    // In C++ the remainder takes the sign of the dividend, so -1 % 4 is -1 and becomes design 3.
    return i < 0 ? i + panelCount : i;
}

int SeasonMapLayout::StartLevel(int windowPanel) {
    // Finds the first season above the lower edge of the first panel, half a panel below the
    // origin. For panel 1: (640 + 200) / 386 truncates to 2, so season 4 starts the window at
    // height -322; season 3 would lie at -708. Panel 0 gives -1 and so season 1.
    const int a = int(((float(windowPanel) - 0.5f) * PanelHeight - FirstStartHeight) / HeightDis);
    return a >= 0 ? a + 2 : 1;
}

float SeasonMapLayout::SeasonHeight(int season, int windowPanel) {
    return FirstStartHeight + HeightDis * float(season - 1) - PanelHeight * float(windowPanel);
}

SeasonMapLayout::Window SeasonMapLayout::Build(int currentSeason) {
    Window w;
    w.panel = WindowPanel(currentSeason);
    w.startLevel = StartLevel(w.panel);
    for (int i = 0; i < MaxSeasonPoints; ++i) {
        const int s = w.startLevel + i;
        const float y = SeasonHeight(s, w.panel);
        // The limit is 5698. In panel 0 season 16 at 5590 is the last to fit, and the loop ends
        // before MaxSeasonPoints.
        if (y >= maxHeight - 62.0f)
            break;
        Season season;
        season.point = {PointKind::Season, s, 0, {s % 2 != 0 ? xPosValue : -xPosValue, y}, SeasonLabel(s)};
        season.stageCount = SeasonManager::GetSubLevelCount(s);
        season.hasBonus = SeasonManager::HaveBonusLevel(s);
        w.endLevel = s;
        // The top point gets no line: it would run out of the window.
        if (maxHeight > y + HeightDis / 2.0f + 155.0f) {
            const bool right = season.point.pos.x > 0.0f;
            // The line climbs 386 units while crossing 352, about 48 degrees; from a right-hand
            // point it leans the other way, 180 - 48 = 132.
            season.line = Line{s, {0.0f, y + HeightDis / 2.0f}, right ? 132.0f : 48.0f};
            const int c = season.stageCount;
            // n is the number of steps up to the next season's point. With 3 stages and a bonus n
            // is 4: k = 1 and 2 become stages, k = 3 the bonus. A single stage without bonus gives
            // n = 1 and no points between.
            const int n = season.hasBonus ? c + 1 : c;
            for (int k = 1; k < n; ++k) {
                const float f = float(k) / float(n);
                // Points lie evenly along the line from this side to the other. In a right-hand
                // season with n = 4, k = 1 gives x = 176 - 352 × 0.25 = 88 and a rise of 96.5.
                const float x = right ? xPosValue - 2.0f * xPosValue * f : 2.0f * xPosValue * f - xPosValue;
                Point p{k < c ? PointKind::Stage : PointKind::Bonus,
                        s,
                        k,
                        {x, y + HeightDis * f},
                        StageLabel(s, k)};
                if (k < c)
                    season.stages.push_back(p);
                else
                    season.bonus = p;
            }
        }
        w.seasons.push_back(std::move(season));
    }
    return w;
}

std::string SeasonMapLayout::SeasonLabel(int season) {
    return std::to_string(season) + (SeasonManager::GetSubLevelCount(season) > 1 ? "-1" : "");
}

std::string SeasonMapLayout::StageLabel(int season, int stage) {
    return std::to_string(season) + "-" + std::to_string(stage + 1);
}

SeasonMapLayout::PointState SeasonMapLayout::SeasonState(int season, int curSeason, int curStage) {
    // The season point is stage 0, so it is finished as soon as the current stage is above 0.
    if (season < curSeason || (season == curSeason && curStage > 0))
        return PointState::Finished;
    return season == curSeason ? PointState::Current : PointState::Locked;
}

SeasonMapLayout::PointState SeasonMapLayout::StageState(int season, int stage, int curSeason, int curStage) {
    if (season < curSeason || (season == curSeason && stage < curStage))
        return PointState::Finished;
    return season == curSeason && stage == curStage ? PointState::Current : PointState::Locked;
}

SeasonMapLayout::PointState SeasonMapLayout::BonusState(int season, int stage, int curSeason, int curStage) {
    const PointState s = StageState(season, stage, curSeason, curStage);
    return s == PointState::Locked ? PointState::BonusAhead : s;
}

float SeasonMapLayout::LineFill(int level, int curSeason, int curStage) {
    if (level < curSeason)
        return 1.0f;
    if (level > curSeason)
        return 0.0f;
    // This must equal the step count Build divides the line by, or the fill would stop beside the
    // rider's point. At stage 2 of 4 steps both give 0.5.
    const int steps = SeasonManager::GetSubLevelCount(level) + (SeasonManager::HaveBonusLevel(level) ? 1 : 0);
    return steps > 0 ? std::clamp(float(curStage) / float(steps), 0.0f, 1.0f) : 0.0f;
}

float SeasonMapLayout::TargetViewPos(float pointHeight, int curStage) {
    const float t =
        (pointHeight + HeightDis * float(curStage + 2) * 0.25f) / (maxHeight - PanelHeight / 2.0f);
    // The bar runs downwards, hence the 1 - t. Season 1 in panel 0 at stage 0 gives (-200 + 193) /
    // 5120, clamped to 0, so the bar is at 1, the bottom.
    return 1.0f - std::clamp(t, 0.0f, 1.0f);
}

bool SeasonMapLayout::EndsOnNextSeason(int season, int endSub) {
    const int c = SeasonManager::GetSubLevelCount(season);
    // With a bonus, endSub == c is the bonus point itself; only c + 1 reaches the next season.
    return (endSub == c && !SeasonManager::HaveBonusLevel(season)) || endSub > c;
}

SeasonMapLayout::Progress SeasonMapLayout::AfterRace(bool won, int curSeason, int curStage, int season,
                                                     int stage) {
    Progress p;
    p.nextCurSeason = curSeason;
    p.nextCurStage = curStage;
    if (!won) {
        // The season manager takes the stage back when the result screen is left.
        if (curStage <= 0)
            return p;
        // A loss moves the rider back one stage within the same season.
        p.animate = true;
        p.startSub = curStage;
        p.endSub = curStage - 1;
        p.nextCurStage = curStage - 1;
        return p;
    }
    const int c = SeasonManager::GetSubLevelCount(curSeason);
    const bool bonus = SeasonManager::HaveBonusLevel(curSeason);
    p.animate = true;
    p.startSub = curStage;
    // If the manager has moved to another season, the ride runs to the end of this one. With 3
    // stages and no bonus, endSub is 3 even though the manager's stage already belongs to the new
    // season.
    p.endSub = curSeason == season ? stage : (bonus ? c + 1 : c);
    p.nextCurStage = p.endSub;
    // A position at the end of the line is the next season's stage 0, so the map's position rolls
    // over while endSub keeps the full distance.
    if (p.nextCurStage >= c + (bonus ? 1 : 0)) {
        p.nextCurSeason = curSeason + 1;
        p.nextCurStage = 0;
    }
    // Uses the old season and endSub, since nextCurStage may just have been reset to 0.
    p.unlockNext = EndsOnNextSeason(curSeason, p.endSub);
    return p;
}

}  // namespace quorvex
