/*
 * Binds the two text columns of an opponent name row to their members.
 */
#include "game/data/AINameData.h"

namespace quorvex {

void AINameData::DescribeFields(qv::FieldTableBuilder<AINameData>& b) {
    b.Name("AINameData").Field("ID", &AINameData::ID).Field("Name", &AINameData::Name);
}

}  // namespace quorvex
