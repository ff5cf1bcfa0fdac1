/*
 * Turns a background row's CamPos text into a world position, parsing it once and reusing the
 * cached integers, and binds the row's columns.
 */
#include "game/data/BgData.h"

#include "engine/core/Log.h"
#include "game/data/HashList.h"

namespace quorvex {

glm::vec3 BgData::GetCamPos() const {
    const bool hasText = CamPos && !CamPos->empty();
    if (hasText && !camposParsed) {
        camposParsed = true;
        campos = HashList::ParseInts(CamPos, 0, HashList::Describe("BgData", ID, "CamPos"));
    }
    // Has its own flag because a row without text is never parsed, yet should warn only once.
    if (campos.size() < 3 && !camposReported) {
        camposReported = true;
        qv::Log::Warning(HashList::Describe("BgData", ID, "CamPos") + " has " +
                         std::to_string(campos.size()) +
                         " element(s), 3 expected (x#y#z); the missing ones count as 0");
    }
    glm::vec3 v(0.0f);
    // Missing components keep the 0 set above: 150 and -20 alone give (1.5, -0.2, 0).
    for (std::size_t i = 0; i < 3 && i < campos.size(); ++i)
        v[int(i)] = float(campos[i]) / 100.0f;
    return v;
}

void BgData::DescribeFields(qv::FieldTableBuilder<BgData>& b) {
    b.Name("BgData")
        .Field("ID", &BgData::ID)
        .Field("mRes_Name", &BgData::mRes_Name)
        .Field("CamPos", &BgData::CamPos);
}

}  // namespace quorvex
