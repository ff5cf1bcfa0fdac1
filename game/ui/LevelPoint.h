#pragma once
#include <functional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Sequence.h"
#include "game/ui/SeasonMapLayout.h"

namespace qv {
class UILabel;
class UISprite;
}  // namespace qv

namespace quorvex {

class UILevel;
class UILevelLine;

/// A point of the season map: a season's point (with its lock, its line to the next season, its
/// stage and bonus points and the progress animation), a stage point or a bonus point. Points are
/// clones of the map's templates and are recycled, never destroyed.
class LevelPoint : public qv::Component {
    QV_COMPONENT(LevelPoint)
  public:
    // --- set in the templates ---------------------------------------------------------------------
    qv::Ref<qv::UISprite> BGSp;          ///< the point, recoloured by state
    qv::Ref<qv::GameObject> LockFlag;    ///< lock of a locked season
    qv::Ref<qv::UILabel> lockLabel;      ///< label while locked
    qv::Ref<qv::UILabel> UnlockLabel;    ///< label otherwise
    qv::Ref<qv::GameObject> LightObj;    ///< highlight of the current point
    qv::Ref<qv::GameObject> BonusStars;  ///< stars of a bonus point

    static inline const glm::vec4 FinishColor{0.972549f, 0.7490196f, 0.039215688f, 1.0f};
    static inline const glm::vec4 CurColor{0.5921569f, 0.8862745f, 0.2784314f, 1.0f};
    static inline const glm::vec4 lockColor{0.9529412f, 0.3137255f, 0.09803922f, 1.0f};
    static inline const glm::vec4 BonusColor{0.8392157f, 0.09803922f, 0.34901962f, 1.0f};
    /// Where the lock rests on a season point (map units, y up) and how high it bobs.
    static constexpr float LockRestHeight = 12.96f;
    static constexpr float LockBobHeight = 27.6f;
    /// Time to fill a whole line (seconds).
    static constexpr float LineFilltime = 1.5f;

    // --- state --------------------------------------------------------------------------------------
    SeasonMapLayout::PointKind kind = SeasonMapLayout::PointKind::Season;
    int CurLevelNum = 1;  ///< season number
    int SubLevelNum = 1;  ///< stage count of the season (season points); the stage (others)
    qv::Ref<UILevelLine> line;
    std::vector<qv::Ref<LevelPoint>> SubLevel;
    qv::Ref<LevelPoint> BonusLevel;
    qv::Ref<LevelPoint> NextLevelPoint;
    int StartSub = 0, EndSub = 0;
    std::function<void()> progressCallBack;
    /// The map the point belongs to (set when the map takes it).
    qv::Ref<UILevel> owner;
    /// The point's place on the map (map units, y up).
    glm::vec2 mapPos{0.0f};

    /// Designer fields: BGSp, LockFlag, lockLabel, UnlockLabel, LightObj, BonusStars.
    static void DescribeFields(qv::FieldTableBuilder<LevelPoint>& b);

    /// Makes this season `curlevel`'s point, shown for the position (callevel, calstage); clears
    /// the links of an earlier use.
    void InitBigLevel(int curlevel, int callevel, int calstage);
    /// Makes this stage `sublevel` (from 1) of season `curlevel`, labelled "season-(stage+1)".
    void initSubLevel(int curlevel, int sublevel, int callevel, int calstage);
    /// Makes this the bonus point (stage `sublevel`) of season `curlevel`.
    void initBonusInfo(int curlevel, int sublevel, int callevel, int calstage);
    /// Shows a season point's state (finished, current with its highlight, locked with its lock).
    void UpdateBigLevelInfo(int CurRealLevel, int CurSubLevel);
    /// Shows a stage point's state.
    void UpdateSublevelInfo(int sublevel, int CurRealLevel, int CurSubLevel);
    /// Shows a bonus point's state.
    void UpdateBonusInfo(int sublevel, int CurRealLevel, int CurSubLevel);
    /// Refreshes the point at stage `needsub` of this season with (this season, EndSub) as the
    /// position; past the season's end the next season's point is unlocked.
    void UpdatePoint(int needsub);
    /// Shows this season point as current, its lock at rest.
    void UnlockBigLevel();
    /// The lock bobs up and down for ever (until the point is refreshed).
    void ShowLockAnima();
    /// Map position of stage `calstage` of this season (see SeasonMapLayout::Window::PointPos).
    glm::vec2 GetPointPos(int calstage) const;
    /// The point of stage `calstage` of this season, or null past the window.
    LevelPoint* GetPoint(int calstage);
    /// Plays the progress from stage `startsub` to `endsub` on this season point (the line fills
    /// or empties, the rider moves, the points recolour, the next season unlocks at the end);
    /// `callback` runs when it is over. A running progress is stopped first.
    void ShowProgress(int startsub, int endsub, std::function<void()> callback);
    /// The progress animation is running.
    bool IsShowingProgress() const;

    void addLine(UILevelLine* value);
    void AddSublevel(LevelPoint* value);
    void AddBonusLevel(LevelPoint* value);
    void AddnextLevel(LevelPoint* value);

    void OnDisable() override;

  private:
    void SetColour(const glm::vec4& c);
    void SetLabels(const std::string& text, bool locked);
    void ResetLock();
    void StopHighlight();
    void StartHighlight();
    std::shared_ptr<qv::Sequence> progress;
};

}  // namespace quorvex
