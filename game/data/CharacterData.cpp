/*
 * Binds table column names to the character members that receive their cells.
 */
#include "game/data/CharacterData.h"

namespace quorvex {

void CharacterData::DescribeFields(qv::FieldTableBuilder<CharacterData>& b) {
    // Each string must equal its header cell exactly; a column without a match is silently skipped
    // on load.
    b.Name("CharacterData")
        .Field("ID", &CharacterData::ID)
        .Field("m_Name", &CharacterData::m_Name)
        .Field("m_Model", &CharacterData::m_Model)
        .Field("m_Aiuse", &CharacterData::m_Aiuse)
        .Field("m_Icon", &CharacterData::m_Icon)
        .Field("m_Icon_lock", &CharacterData::m_Icon_lock)
        .Field("random_sort", &CharacterData::random_sort)
        .Field("m_Quality", &CharacterData::m_Quality);
}

}  // namespace quorvex
