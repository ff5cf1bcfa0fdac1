#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace quorvex {

/// The coin layout of one bonus level: the root component of a coin-path template
/// ("Prefabs/CoinPaths/" + the level row's mCoinPath). Format and authoring: docs/level-objects.md.
class CoinPath : public qv::Component {
    QV_COMPONENT(CoinPath)
  public:
    /// One world position per coin, in the order the coins are laid out. The coin manager keeps the
    /// path object at the origin, so these are also positions in the level's frame.
    std::vector<glm::vec3> PointList;
    /// Objects a level author placed to find the points; the game never reads them.
    std::vector<qv::Ref<qv::GameObject>> CoinObjList;

    /// Designer fields ("PointList", "CoinObjList").
    static void DescribeFields(qv::FieldTableBuilder<CoinPath>& b);
};

}  // namespace quorvex
