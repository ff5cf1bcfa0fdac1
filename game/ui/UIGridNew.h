#pragma once
#include <functional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/tween/Easing.h"
#include "engine/ui/UIGrid.h"

namespace qv {
class Transform;
}

namespace quorvex {

/// How UIGridNew orders its children before placing them.
enum class GridSorting {
    None,        ///< sibling order
    Alphabetic,  ///< by name
    Horizontal,  ///< by their current x, then y
    Vertical,    ///< by their current y, then x
    Custom,      ///< by onCustomSort
};
const qv::EnumInfo& DescribeEnum(GridSorting*);

/// A grid of widgets that can also fly its cells open from its origin and fold them back
/// (OpenGrid / CloseGrid), each child moving and fading over `Duration`.
///
/// Placement (Reposition): child k of the ordered children (inactive ones skipped with
/// `hideInactive`) goes to column c and row r — along rows with Horizontal, down columns with
/// Vertical, `maxPerLine` per line (0: one line) — at local position (c × cellWidth,
/// r × cellHeight), reference units, y down; the whole grid then shifts so that its `pivot`
/// (fractions of the used cells' span, x right, y down; (0, 0) = top-left) lies on the origin.
/// With `animateSmoothly` the children glide there over `Duration`. It repositions before its
/// first frame (unless OpenGrid or CloseGrid came first) and whenever `mReposition` is set (then
/// clears it), and calls `onReposition`.
/// `keepWithinPanel` is kept for the designer but does nothing: no panel of ours scrolls a grid.
class UIGridNew : public qv::Component {
    QV_COMPONENT(UIGridNew)
  public:
    qv::GridArrangement arrangement = qv::GridArrangement::Horizontal;
    GridSorting sorting = GridSorting::None;
    glm::vec3 pivot{0.0f, 0.0f, 0.0f};
    int maxPerLine = 0;
    float cellWidth = 200.0f;
    float cellHeight = 200.0f;
    bool animateSmoothly = false;
    bool hideInactive = true;
    bool keepWithinPanel = false;
    /// Set to reposition in the next frame.
    bool mReposition = false;
    /// Seconds of the open and close moves (and of a smooth reposition).
    float Duration = 0.3f;
    /// Curves of the open and close moves' position and alpha (linear on construction).
    qv::Ease PosAnimationCurve = qv::Ease::Linear;
    qv::Ease AlphaAnimationCurve = qv::Ease::Linear;

    /// Called after every reposition.
    std::function<void()> onReposition;
    /// The order for GridSorting::Custom (true when a goes before b).
    std::function<bool(const qv::Transform*, const qv::Transform*)> onCustomSort;

    static void DescribeFields(qv::FieldTableBuilder<UIGridNew>& b);

    void Start() override;
    void Update() override;

    /// Places the children now (see above).
    void Reposition();
    /// The children in placing order (the ones Reposition places).
    std::vector<qv::Transform*> GetChildList() const;
    /// Every placed child starts at the origin and flies to its cell while fading in.
    void OpenGrid();
    /// Every placed child flies back to the origin while fading out.
    void CloseGrid();
    /// The cell (column, row) of the k-th placed child.
    glm::ivec2 CellOf(int k) const;

  private:
    void ResetPositionAnima(const std::vector<qv::Transform*>& list, bool isOpen);
    glm::vec2 PivotShift(int count) const;
    bool placed = false;
};

}  // namespace quorvex
