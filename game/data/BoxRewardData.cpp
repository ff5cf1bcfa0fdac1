/*
 * Binds the columns of a gift box row; RewardType tells readers how to interpret the RewardID
 * text.
 */
#include "game/data/BoxRewardData.h"

namespace quorvex {

void BoxRewardData::DescribeFields(qv::FieldTableBuilder<BoxRewardData>& b) {
    b.Name("BoxRewardData")
        .Field("ID", &BoxRewardData::ID)
        .Field("RewardType", &BoxRewardData::RewardType)
        .Field("RewardID", &BoxRewardData::RewardID);
}

}  // namespace quorvex
