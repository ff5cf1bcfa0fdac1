/*
 * Checks the season map's geometry and progress rules as plain calculations, without a scene.
 * Build turns a season into a window of season points, stage points and connecting lines, with
 * heights relative to the window's lowest panel. The other calls place the rider in that window,
 * choose the scroll position, classify points and work out the steps to animate after a race.
 * Season and stage counts come from the level table, which the fixture resets around each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "game/core/SeasonManager.h"
#include "game/platform/RecordingBridge.h"
#include "game/ui/SeasonMapLayout.h"

#include "game/GameTestReset.h"

namespace quorvex::test {
namespace {

using L = SeasonMapLayout;

/// The shipped level table (no scene): season 1 has one stage, season 3 three and a bonus level,
/// seasons past the table three each.
class SeasonMapLayoutTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetGameForTest(std::make_shared<RecordingBridge>()); }
    // DataManager is reached through a static call, so its state is not tied to the fixture object
    // and has to be cleared by hand.
    void TearDown() override { DataManager::Reset(); }
};

TEST_F(SeasonMapLayoutTest, TheFirstTwelveSeasonsShareTheWindowFromSeasonOne) {
    for (int season = 1; season <= 12; ++season) {
        const L::Window w = L::Build(season);
        EXPECT_EQ(w.panel, 0) << season;
        EXPECT_EQ(w.startLevel, 1) << season;
        EXPECT_EQ(w.endLevel, 16) << season;
    }
    const L::Window w = L::Build(1);
    ASSERT_EQ(w.seasons.size(), 16u);
    // Points rise 386 per season from -200, so season 16 stands at -200 + 15 * 386 = 5590.
    EXPECT_FLOAT_EQ(w.seasons.back().point.pos.y, 5590.0f);
    EXPECT_FALSE(w.seasons.back().line) << "the top season would run its line out of the window";
    // Index 14 is season 15, whose line still ends on a point inside the window.
    EXPECT_TRUE(w.seasons[14].line);
    EXPECT_FLOAT_EQ(w.seasons[0].point.pos.x, 176.0f);
    EXPECT_FLOAT_EQ(w.seasons[1].point.pos.x, -176.0f);
    // Neighbouring points lie 352 apart sideways and 386 in height, a climb of about 48 degrees.
    // The line from season 1 leans left, which mirrors the angle to 180 - 48 = 132.
    EXPECT_FLOAT_EQ(w.seasons[0].line->angle, 132.0f);
    EXPECT_FLOAT_EQ(w.seasons[1].line->angle, 48.0f);
}

TEST_F(SeasonMapLayoutTest, TheWindowMovesInWholePanelsAfterSeasonTwelve) {
    struct Case {
        int season, panel, start;
    };
    // Seasons 13 and 14 sit on either side of the first move. For season 14 the window starts at
    // season 4, whose height is -200 + 3 * 386 - 1280 = -322, so a first point below zero is
    // normal.
    for (const Case& c : {Case{13, 0, 1}, Case{14, 1, 4}, Case{20, 3, 10}, Case{40, 9, 30}}) {
        const L::Window w = L::Build(c.season);
        EXPECT_EQ(w.panel, c.panel) << c.season;
        EXPECT_EQ(w.startLevel, c.start) << c.season;
        EXPECT_FLOAT_EQ(w.seasons[0].point.pos.y,
                        -200.0f + 386.0f * float(c.start - 1) - 1280.0f * float(c.panel));
    }
    // The panel pattern is pinned to map height: the window's k-th panel shows design (p + k) mod n.
    EXPECT_EQ(L::PanelDesign(3, 0, 3), 0);
    // This is the same map height as the lowest panel of window 4 below, so both must give design
    // 1; otherwise the background would jump when the window moves.
    EXPECT_EQ(L::PanelDesign(3, 1, 3), 1);
    EXPECT_EQ(L::PanelDesign(4, 0, 3), 1);
}

TEST_F(SeasonMapLayoutTest, AThreeStageBonusSeasonSplitsItsLineInQuarters) {
    const L::Window w = L::Build(3);
    const L::Season* s = w.Find(3);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->stageCount, 3);
    ASSERT_TRUE(s->hasBonus);
    // Stage 0 is the season's own point, so only stages 1 and 2 are listed here. With the bonus
    // the line has four steps, which puts the points at its quarters.
    ASSERT_EQ(s->stages.size(), 2u);
    ASSERT_TRUE(s->bonus);
    const float y = s->point.pos.y;
    EXPECT_FLOAT_EQ(s->stages[0].pos.y, y + 386.0f / 4.0f);
    EXPECT_FLOAT_EQ(s->stages[0].pos.x, 176.0f - 352.0f / 4.0f);
    EXPECT_FLOAT_EQ(s->stages[1].pos.y, y + 386.0f / 2.0f);
    EXPECT_FLOAT_EQ(s->bonus->pos.y, y + 386.0f * 3.0f / 4.0f);
    // Labels count from 1 while stage indexes count from 0, so index 1 reads "3-2" and the bonus
    // at index 3 reads "3-4".
    EXPECT_EQ(s->stages[0].label, "3-2");
    EXPECT_EQ(s->bonus->label, "3-4");
    // The arguments are the line's season, then the rider's season and stage. Stage 4 means all
    // four steps are done and the line is full.
    for (int stage = 0; stage <= 4; ++stage)
        EXPECT_FLOAT_EQ(L::LineFill(3, 3, stage), float(stage) / 4.0f) << stage;
    EXPECT_FLOAT_EQ(L::LineFill(2, 3, 0), 1.0f);
    EXPECT_FLOAT_EQ(L::LineFill(4, 3, 3), 0.0f);
    // The rider's point walks stage, stage, bonus, next season.
    EXPECT_EQ(*w.PointPos(3, 3), s->bonus->pos);
    EXPECT_EQ(*w.PointPos(3, 4), w.Find(4)->point.pos);
    // A one-stage season has no points on its line; its end is the next season's point.
    EXPECT_TRUE(w.Find(1)->stages.empty());
    EXPECT_FALSE(w.Find(1)->bonus);
    EXPECT_EQ(*w.PointPos(1, 1), w.Find(2)->point.pos);
}

TEST_F(SeasonMapLayoutTest, LabelsAndPointStates) {
    EXPECT_EQ(L::SeasonLabel(1), "1") << "one stage";
    EXPECT_EQ(L::SeasonLabel(13), "13-1");
    EXPECT_EQ(L::SeasonLabel(40), "40-1") << "looped seasons have three stages";
    using S = L::PointState;
    struct Case {
        int season, curSeason, curStage;
        S state;
    };
    // The season point doubles as stage 0, so it is already Finished once the rider reaches stage
    // 1 of the same season.
    for (const Case& c : {Case{4, 5, 0, S::Finished}, Case{5, 5, 1, S::Finished}, Case{5, 5, 0, S::Current},
                          Case{6, 5, 2, S::Locked}})
        EXPECT_EQ(L::SeasonState(c.season, c.curSeason, c.curStage), c.state)
            << c.season << "@" << c.curSeason;
    EXPECT_EQ(L::StageState(5, 1, 5, 2), S::Finished);
    EXPECT_EQ(L::StageState(5, 2, 5, 2), S::Current);
    EXPECT_EQ(L::StageState(5, 2, 5, 1), S::Locked);
    // A bonus level not yet reached in the rider's own season has its own state instead of Locked.
    EXPECT_EQ(L::BonusState(6, 3, 6, 1), S::BonusAhead);
    EXPECT_EQ(L::BonusState(6, 3, 6, 3), S::Current);
    EXPECT_EQ(L::BonusState(6, 3, 7, 0), S::Finished);
}

// Every position a player can stand on from season 1 to 40: the window holds the season, its
// points and its end, labels are right, and the view scrolled for the rider shows the rider.
TEST_F(SeasonMapLayoutTest, EveryPositionOfSeasonsOneToFortyShowsTheRider) {
    for (int season = 1; season <= 40; ++season) {
        const L::Window w = L::Build(season);
        ASSERT_LE(w.seasons.size(), std::size_t(L::MaxSeasonPoints)) << season;
        ASSERT_EQ(w.endLevel - w.startLevel + 1, int(w.seasons.size())) << season;
        const L::Season* cur = w.Find(season);
        ASSERT_NE(cur, nullptr) << "season " << season << " outside its own window";
        ASSERT_NE(w.Find(season + 1), nullptr) << "season " << season << " cannot show its end";
        std::set<std::string> labels;
        for (const L::Season& s : w.seasons) {
            // The insert reports false for a label already in the set, so this proves that no two
            // seasons in a window share one.
            EXPECT_TRUE(labels.insert(s.point.label).second) << s.point.label;
            if (!s.line)
                continue;
            // Steps counts the season's own point as well, hence the minus one: season 3 has two
            // stages and a bonus, against 4 - 1.
            EXPECT_EQ(int(s.stages.size()) + (s.bonus ? 1 : 0), s.Steps() - 1) << s.point.season;
            for (const L::Point& p : s.stages)
                EXPECT_EQ(p.label, std::to_string(s.point.season) + "-" + std::to_string(p.stage + 1));
        }
        // The upper bound is included because the position after the last step is the next
        // season's point, which must be visible too.
        for (int stage = 0; stage <= cur->Steps(); ++stage) {
            const std::optional<glm::vec2> at = w.PointPos(season, stage);
            ASSERT_TRUE(at) << season << "-" << stage;
            const float f = L::TargetViewPos(cur->point.pos.y, stage);
            // The view shows heights from 4480 - 5120 f up to 5760 - 5120 f.
            const float bottom = L::maxHeight - L::PanelHeight - (L::maxHeight - L::PanelHeight / 2.0f) * f;
            // The rider must stay 60 units clear of both edges of the 1280-unit view. At f = 0.5,
            // for example, the bottom is 4480 - 2560 = 1920, so heights from 1980 to 3140 pass.
            EXPECT_GT(at->y, bottom + 60.0f) << season << "-" << stage;
            EXPECT_LT(at->y, bottom + L::PanelHeight - 60.0f) << season << "-" << stage;
        }
    }
}

// The cur pair is where the map still shows the rider, the second pair the stored progress. After
// a win the stored pair has already moved on; after a loss it has not, so AfterRace works out the
// step back itself.
TEST_F(SeasonMapLayoutTest, AfterRaceSteps) {
    struct Case {
        const char* what;
        bool won;
        int curSeason, curStage, season, stage;
        bool animate;
        int start, end;
        bool unlock;
        int nextSeason, nextStage;
    };
    const Case cases[] = {
        {"loss at stage 0 plays nothing", false, 5, 0, 5, 0, false, 0, 0, false, 5, 0},
        {"loss at stage 2 steps back", false, 4, 2, 4, 2, true, 2, 1, false, 4, 1},
        {"win inside a season", true, 4, 0, 4, 1, true, 0, 1, false, 4, 1},
        {"last stage, no bonus: next season", true, 4, 2, 5, 0, true, 2, 3, true, 5, 0},
        {"last elimination stage of a bonus season", true, 3, 2, 3, 3, true, 2, 3, false, 3, 3},
        {"bonus level won", true, 3, 3, 4, 0, true, 3, 4, true, 4, 0},
        {"one-stage season", true, 1, 0, 2, 0, true, 0, 1, true, 2, 0},
    };
    // Sub-steps run along the line of the season just raced. Winning stage index 2 of season 4
    // goes from 2 to 3, and 3 is already season 5's point, so the next season unlocks. In season 3
    // the same step only reaches the bonus and unlocks nothing.
    for (const Case& c : cases) {
        const L::Progress p = L::AfterRace(c.won, c.curSeason, c.curStage, c.season, c.stage);
        EXPECT_EQ(p.animate, c.animate) << c.what;
        if (!p.animate)
            continue;
        EXPECT_EQ(p.startSub, c.start) << c.what;
        EXPECT_EQ(p.endSub, c.end) << c.what;
        EXPECT_EQ(p.unlockNext, c.unlock) << c.what;
        EXPECT_EQ(p.nextCurSeason, c.nextSeason) << c.what;
        EXPECT_EQ(p.nextCurStage, c.nextStage) << c.what;
    }
}

}  // namespace
}  // namespace quorvex::test
