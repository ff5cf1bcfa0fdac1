/*
 * Binds the columns of a bike row to their members; the two int members start at 0, while the text
 * ones start unset.
 */
#include "game/data/BikeData.h"

namespace quorvex {

void BikeData::DescribeFields(qv::FieldTableBuilder<BikeData>& b) {
    b.Name("BikeData")
        .Field("ID", &BikeData::ID)
        .Field("m_Name", &BikeData::m_Name)
        .Field("m_Model", &BikeData::m_Model)
        .Field("m_Icon", &BikeData::m_Icon)
        .Field("m_Icon_lock", &BikeData::m_Icon_lock)
        .Field("random_sort", &BikeData::random_sort)
        .Field("m_Quality", &BikeData::m_Quality);
}

}  // namespace quorvex
