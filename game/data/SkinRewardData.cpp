/*
 * Lists the columns of a chest-room reward row, binding each name to the member that holds it.
 */
#include "game/data/SkinRewardData.h"

namespace quorvex {

void SkinRewardData::DescribeFields(qv::FieldTableBuilder<SkinRewardData>& b) {
    b.Name("SkinRewardData")
        .Field("ID", &SkinRewardData::ID)
        .Field("RewardID", &SkinRewardData::RewardID)
        .Field("ShowIndex", &SkinRewardData::ShowIndex);
}

}  // namespace quorvex
