/*
 * Binds a reward row's key and the ID of its bike, both as optional text.
 */
#include "game/data/BikeRewardData.h"

namespace quorvex {

void BikeRewardData::DescribeFields(qv::FieldTableBuilder<BikeRewardData>& b) {
    b.Name("BikeRewardData").Field("ID", &BikeRewardData::ID).Field("RewardID", &BikeRewardData::RewardID);
}

}  // namespace quorvex
