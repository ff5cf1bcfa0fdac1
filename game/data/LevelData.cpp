/*
 * Answers per-stage questions about one season from its "#"-separated cells. Each getter parses
 * its cell on the first call, keeps the result in a mutable cache and from then on only indexes
 * it, so a cell changed after that call has no effect. Past the end of a list, backgrounds and
 * road colours reuse entry 0, while reward and key flags read as 0.
 */
#include "game/data/LevelData.h"

#include "engine/core/Log.h"
#include "game/data/HashList.h"

namespace quorvex {
namespace {
// A flag list holds 0/1; a bad element must never switch a reward on.
constexpr int kFlagFallback = 0;
// Colour indices count from 1, so 1 is the one value every road texture list has.
constexpr int kRoadColorFallback = 1;

int FlagAt(const std::vector<int>& flags, int sublevel) {
    // An empty list ends here too. With flags 0 and 1, stage 1 gives 1, and stages -1 and 2 give
    // 0.
    if (sublevel < 0 || std::size_t(sublevel) >= flags.size())
        return 0;
    return flags[std::size_t(sublevel)];
}
}  // namespace

std::string LevelData::GetBgID(int sublevel) const {
    // A separate flag marks the parse as done, because an unset cell also yields an empty list and
    // would otherwise be parsed again on every call.
    if (!bgidsParsed) {
        bgidsParsed = true;
        bgids = HashList::ParseTexts(BGID, HashList::Describe("LevelData", ID, "BGID"));
    }
    // Must return before the indexing below, which reads entry 0 without a further check.
    if (bgids.empty()) {
        if (!bgidsReported) {
            bgidsReported = true;
            qv::Log::Warning(HashList::Describe("LevelData", ID, "BGID") +
                             " is empty: no background for its stages");
        }
        return std::string();
    }
    if (sublevel < 0 || std::size_t(sublevel) >= bgids.size())
        return bgids[0];
    return bgids[std::size_t(sublevel)];
}

int LevelData::GetRoadColor(int sublevel) const {
    if (!roadcolorsParsed) {
        roadcolorsParsed = true;
        // A bad element keeps its place, so later stages do not shift: "2##3" gives 2, 1, 3.
        roadcolors = HashList::ParseInts(RoadColor, kRoadColorFallback,
                                         HashList::Describe("LevelData", ID, "RoadColor"));
    }
    if (roadcolors.empty()) {
        if (!roadcolorsReported) {
            roadcolorsReported = true;
            qv::Log::Warning(HashList::Describe("LevelData", ID, "RoadColor") +
                             " is empty: using road colour " + std::to_string(kRoadColorFallback));
        }
        return kRoadColorFallback;
    }
    if (sublevel < 0 || std::size_t(sublevel) >= roadcolors.size())
        return roadcolors[0];
    return roadcolors[std::size_t(sublevel)];
}

int LevelData::GetBoxRewardFlag(int sublevel) const {
    if (!boxrewardParsed) {
        boxrewardParsed = true;
        boxrewardstr = HashList::ParseInts(BoxRewardFlag, kFlagFallback,
                                           HashList::Describe("LevelData", ID, "BoxRewardFlag"));
    }
    return FlagAt(boxrewardstr, sublevel);
}

int LevelData::GetKeyFlag(int sublevel) const {
    if (!keyParsed) {
        keyParsed = true;
        Keystr = HashList::ParseInts(KeyFlag, kFlagFallback, HashList::Describe("LevelData", ID, "KeyFlag"));
    }
    return FlagAt(Keystr, sublevel);
}

int LevelData::StageCount(const std::vector<std::shared_ptr<const LevelData>>* table, int season) {
    const int n = table != nullptr ? int(table->size()) : 0;
    // With 10 rows, season 10 reads row 9 and season 11 gives 3. A null table counts as 0 rows.
    if (season >= 1 && season - 1 < n) {
        const std::shared_ptr<const LevelData>& row = (*table)[std::size_t(season - 1)];
        return row ? row->mSublevel_count : 3;
    }
    return 3;
}

void LevelData::DescribeFields(qv::FieldTableBuilder<LevelData>& b) {
    // DataTable finds its key through the name "ID"; without that entry its keyed form would stay
    // empty.
    b.Name("LevelData")
        .Field("ID", &LevelData::ID)
        .Field("mLevelRes_Name", &LevelData::mLevelRes_Name)
        .Field("mSublevel_count", &LevelData::mSublevel_count)
        .Field("mCoinPath", &LevelData::mCoinPath)
        .Field("BGID", &LevelData::BGID)
        .Field("RoadColor", &LevelData::RoadColor)
        .Field("MapName", &LevelData::MapName)
        .Field("BoxRewardFlag", &LevelData::BoxRewardFlag)
        .Field("KeyFlag", &LevelData::KeyFlag);
}

}  // namespace quorvex
