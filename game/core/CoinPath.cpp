/*
 * Binds the layout's two template field names to the members they fill.
 */
#include "game/core/CoinPath.h"

namespace quorvex {

void CoinPath::DescribeFields(qv::FieldTableBuilder<CoinPath>& b) {
    b.Name("CoinPath").Field("PointList", &CoinPath::PointList).Field("CoinObjList", &CoinPath::CoinObjList);
}

}  // namespace quorvex
