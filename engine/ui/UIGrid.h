#pragma once
#include <glm/vec2.hpp>

#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"

namespace qv {

/// Which way a grid fills its lines.
enum class GridArrangement {
    Horizontal,  ///< along a row, `maxPerLine` per row, rows going down
    Vertical     ///< down a column, `maxPerLine` per column, columns going right
};
const EnumInfo& DescribeEnum(GridArrangement*);

/// Places its children in cells of `cellWidth` × `cellHeight` units: child k (in sibling order,
/// inactive ones skipped with `hideInactive`) goes to column c and row r by setting its
/// Transform's local position to (c × cellWidth, r × cellHeight) — y down. Anchor the children
/// where the first cell is (their anchors place cell 0; the grid moves them from there).
/// Repositions before its first frame and whenever Reposition is called; `sortByName` orders
/// the children by name first (alphabetic, as item lists are named "Item00", "Item01", ...).
class UIGrid : public Component {
    QV_COMPONENT(UIGrid)
  public:
    GridArrangement arrangement = GridArrangement::Horizontal;
    /// Cells per line; 0: one line.
    int maxPerLine = 0;
    float cellWidth = 200.0f;
    float cellHeight = 200.0f;
    bool hideInactive = true;
    bool sortByName = false;

    /// Designer fields: arrangement, maxPerLine, cellWidth, cellHeight, hideInactive, sortByName.
    static void DescribeFields(FieldTableBuilder<UIGrid>& b);

    /// Places the children now.
    void Reposition();
    /// The cell (column, row) of the k-th placed child.
    glm::ivec2 CellOf(int k) const;

    void Start() override;
};

}  // namespace qv
