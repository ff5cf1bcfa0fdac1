#pragma once
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace quorvex {

/// The season map's arithmetic, shared by the map screen (UILevel) and the tests: which seasons the
/// moving window holds, where every season, stage and bonus point and every line sits, what each
/// reads and how it is coloured, where the rider stands and where the view scrolls to, and what the
/// after-race animation plays. Stage counts and bonus seasons come from SeasonManager (the level
/// table must be loadable). Heights are map units measured upwards from the map origin (the centre
/// of the window's first background panel); x is measured from the centre line, right positive.
class SeasonMapLayout {
  public:
    static constexpr float FirstStartHeight = -200.0f;  ///< season 1's point above the origin
    static constexpr float HeightDis = 386.0f;          ///< from one season's point to the next
    static constexpr float xPosValue = 176.0f;          ///< odd seasons right, even seasons left
    static constexpr float maxHeight = 5760.0f;         ///< top of the window
    static constexpr float PanelHeight = 1280.0f;       ///< one background panel
    static constexpr int MaxSeasonPoints = 18;

    enum class PointKind { Season, Stage, Bonus };
    enum class PointState { Finished, Current, Locked, BonusAhead };

    struct Point {
        PointKind kind = PointKind::Season;
        int season = 1;
        int stage = 0;  ///< 0 for a season point
        glm::vec2 pos{0.0f};
        std::string label;
    };
    struct Line {
        int season = 1;
        glm::vec2 pos{0.0f};  ///< its middle
        float angle = 0.0f;   ///< degrees about the screen axis, counter-clockwise with y up
    };
    /// One season of the window: its point, its line to the next season (none for the top one),
    /// its stage points in order and its bonus point.
    struct Season {
        Point point;
        std::optional<Line> line;
        std::vector<Point> stages;
        std::optional<Point> bonus;
        int stageCount = 1;
        bool hasBonus = false;
        /// Stage count plus the bonus level: how many steps fill the line.
        int Steps() const { return stageCount + (hasBonus ? 1 : 0); }
    };
    struct Window {
        int panel = 0;       ///< first background panel (CalBgPos)
        int startLevel = 1;  ///< first season (StartLevel)
        int endLevel = 0;    ///< last season placed (EndLevel)
        std::vector<Season> seasons;
        /// The window's season s, or null when it lies outside.
        const Season* Find(int season) const;
        /// Where the rider stands for (season, stage): the season point at stage 0, a stage point,
        /// the bonus point, or the next season's point at the season's end (GetPointPos). Null
        /// when that point is outside the window.
        std::optional<glm::vec2> PointPos(int season, int stage) const;
    };

    /// First background panel of the window for the current season (CalBgPos).
    static int WindowPanel(int currentSeason);
    /// Which of `panelCount` background designs the window's k-th panel shows: the pattern stays
    /// fixed to absolute map height while the window moves.
    static int PanelDesign(int windowPanel, int k, int panelCount);
    /// First season of the window that starts at `windowPanel` (StartLevel).
    static int StartLevel(int windowPanel);
    /// Height of season s's point in the window that starts at `windowPanel`.
    static float SeasonHeight(int season, int windowPanel);
    /// Every point and line of the window for the current season (InitInfo).
    static Window Build(int currentSeason);

    /// "7-1" for a season of more than one stage, "7" for a one-stage season.
    static std::string SeasonLabel(int season);
    /// Stage k (from 0) of season s reads "s-(k+1)".
    static std::string StageLabel(int season, int stage);

    /// States of the points for the position (curSeason, curStage) the map shows as current.
    static PointState SeasonState(int season, int curSeason, int curStage);
    static PointState StageState(int season, int stage, int curSeason, int curStage);
    static PointState BonusState(int season, int stage, int curSeason, int curStage);
    /// How full season `level`'s line is (0..1) for that position (InitLineInfo).
    static float LineFill(int level, int curSeason, int curStage);

    /// Scroll bar value (0 = top of the window, 1 = bottom) that shows the rider whose season point
    /// stands at height `pointHeight` at stage `curStage` (CalTargetViewPos).
    static float TargetViewPos(float pointHeight, int curStage);

    /// What the map plays after a race (ShowGameFinish). `curSeason`/`curStage` are what the map
    /// shows, `season`/`stage` where the season manager stands now.
    struct Progress {
        bool animate = false;  ///< false: nothing to play, the buttons come in at once
        int startSub = 0, endSub = 0;
        bool unlockNext = false;                  ///< the animation ends on the next season's point
        int nextCurSeason = 1, nextCurStage = 0;  ///< what the map shows while it plays
    };
    static Progress AfterRace(bool won, int curSeason, int curStage, int season, int stage);
    /// The animation ends on the next season's point (UnlockNext).
    static bool EndsOnNextSeason(int season, int endSub);
};

}  // namespace quorvex
