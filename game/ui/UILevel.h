#pragma once
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace qv {
class UIRect;
class UIScrollView;
class UISprite;
}  // namespace qv

namespace quorvex {

class LevelPoint;
class MapItem;
class PlayerItem;
class UILevelLine;

/// The season map of the main menu: a vertical, scrollable window of at most 18 seasons over
/// endlessly repeating background panels, with the season, stage and bonus points, the progress
/// lines, the rider marker on the current point and the next season's picture, and the after-race
/// animation. The arithmetic is SeasonMapLayout's. Points and lines are clones of four templates,
/// recycled when the window moves. The menu calls InitInfo, UpdatePlayerInfo and ShowViewPos each
/// time it opens, then ShowGameFinish after a race.
class UILevel : public qv::Component {
    QV_COMPONENT(UILevel)
  public:
    // --- set in the scene ---------------------------------------------------------------------------
    /// The background panels (each 1280 high), bottom first.
    std::vector<qv::Ref<qv::UISprite>> bgList;
    /// What the panels drag: the map's scroll view (collected on first use).
    std::vector<qv::Ref<qv::UIScrollView>> DragList;
    qv::Ref<qv::UIScrollView> scrollview;
    /// The map's moving content (6400 high: from the bottom of the first panel to the window top).
    qv::Ref<qv::UIRect> content;
    qv::Ref<PlayerItem> PlayerFlag;
    qv::Ref<MapItem> MapFlag;
    /// Parent of every point; lines go under `lineParent`, drawn below the points.
    qv::Ref<qv::GameObject> infoParent, lineParent;
    /// Templates (resource paths) of a season point, a stage point, a line and a bonus point.
    std::string BigLevel = "Prefabs/UI/Map/BigLevel";
    std::string subLevel = "Prefabs/UI/Map/SubLevel";
    std::string line = "Prefabs/UI/Map/Line";
    std::string BonusPoint = "Prefabs/UI/Map/Bonus";

    // --- state --------------------------------------------------------------------------------------
    std::vector<qv::Ref<LevelPoint>> BigLevelPointList, disableBigLevelList;
    std::vector<qv::Ref<LevelPoint>> subLevelPointList, disablesubLevelList;
    std::vector<qv::Ref<UILevelLine>> LineList, disableLineList;
    std::vector<qv::Ref<LevelPoint>> BonusPointList, disableBonusList;
    /// Season and stage the map shows as current (they lag behind the season manager after a race
    /// until its animation has run).
    int CurLevel = -1;
    int CurSubLevel = -1;
    int StartLevel = 1;
    int EndLevel = 0;
    int LaststartLevel = -1;
    qv::Ref<LevelPoint> CurLevelPoint;
    /// An after-race animation is running.
    bool IsProgressFlag = false;

    /// Designer fields: bgList, scrollview, content, PlayerFlag, MapFlag, infoParent, lineParent
    /// and the four template paths.
    static void DescribeFields(qv::FieldTableBuilder<UILevel>& b);

    /// A map position (map units, y up from the first panel's centre) as the local position of a
    /// child anchored at the top centre of the content.
    static glm::vec3 ToContent(glm::vec2 mapPos);

    /// Places the background panels for the current season's window; returns its first panel.
    int CalBgPos();
    /// Builds the map for the current season's window (nothing when the window did not move).
    void InitInfo();
    /// Points the map at the season manager's position now and rebuilds at the next InitInfo
    /// when it showed another (progress changed without an after-race animation).
    void ResyncPosition();
    /// Puts every point and line among the spares (hidden).
    void ClearAll();
    LevelPoint* GetBiglevelPoint();
    LevelPoint* GetSublevelPoint();
    LevelPoint* GetBonusPoint();
    UILevelLine* GetLine();
    /// Rebuilds the rider marker and turns it the way its line goes.
    void UpdatePlayerInfo();
    void UpdatePlayerPos();
    void UpdateMapPos();
    void UpdatePlayerDir();
    /// Scroll value (0 top … 1 bottom) that shows the rider.
    float CalTargetViewPos() const;
    /// Scrolls to the rider at once.
    void ShowViewPos();
    /// Moves the rider marker to `pos` (map units) linearly over `movetime` s, the view following;
    /// a move still running is finished at once first.
    void MovePlayer(glm::vec2 pos, float movetime);
    /// Scrolls to the rider linearly over `timefill` s.
    void AutoMoveScrollView(float timefill);
    /// Scroll value now (0 top … 1 bottom).
    float SliderValue() const;
    /// Scrolls to `value` (0 top … 1 bottom) at once.
    void SetSliderValue(float value);
    /// The picture shrinks away (0.5 s) and hides.
    void HideMap();
    /// The picture pops up on `needpoint`'s next season point with the next season's picture.
    void ShowMap(LevelPoint* needpoint);
    void InitDragList();
    /// Lets the player drag the map, or not (while an animation runs).
    void SetDragState(bool IsCanDrag);
    /// Plays the finished race's progress (`IsWin`: rank 1), then ProgressFinish.
    void ShowGameFinish(bool IsWin);
    /// Ends the animation: re-syncs with the season manager, brings the menu's buttons in and lets
    /// the map be dragged again.
    void ProgressFinish();

  private:
    void Recycle(qv::GameObject& o, bool keep);
    LevelPoint* TakePoint(std::vector<qv::Ref<LevelPoint>>& spare, std::vector<qv::Ref<LevelPoint>>& used,
                          const std::string& tmpl);
    qv::TweenPtr playerMove, scrollMove;
    bool designsSet = false;
};

}  // namespace quorvex
