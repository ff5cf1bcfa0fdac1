/*
 * Turns the raw hundredths of a victory trick row into units and seconds, parsing the camera
 * offsets only when first asked for, and binds the row's columns to members.
 */
#include "game/data/TricksData.h"

#include "engine/core/Log.h"
#include "game/data/HashList.h"

namespace quorvex {

float TricksData::GetXoffset(bool isright) const {
    // The flag, not an empty Xoffset, marks the work as done, so a blank text is not parsed and
    // warned about on each call.
    if (!xoffsetParsed) {
        xoffsetParsed = true;
        const std::string what = HashList::Describe("TricksData", ID, "ShowXoffset");
        Xoffset = HashList::ParseInts(ShowXoffset, 0, what);
        if (Xoffset.size() < 2)
            qv::Log::Warning(what + " has " + std::to_string(Xoffset.size()) +
                             " element(s), 2 expected (left#right); the missing ones count as 0");
    }
    // With Xoffset {150, -50} the right side gives -0.5; an index past the end gives 0.
    std::size_t index = isright ? 1 : 0;
    return index < Xoffset.size() ? float(Xoffset[index]) / 100.0f : 0.0f;
}

float TricksData::GetShowTime() const {
    return float(ShowTime) / 100.0f;
}

void TricksData::DescribeFields(qv::FieldTableBuilder<TricksData>& b) {
    b.Name("TricksData")
        .Field("ID", &TricksData::ID)
        .Field("Anima_Name", &TricksData::Anima_Name)
        .Field("DanceType", &TricksData::DanceType)
        .Field("m_Icon", &TricksData::m_Icon)
        .Field("m_Icon_lock", &TricksData::m_Icon_lock)
        .Field("ShowXoffset", &TricksData::ShowXoffset)
        .Field("ShowTime", &TricksData::ShowTime)
        .Field("random_sort", &TricksData::random_sort);
}

}  // namespace quorvex
