/*
 * Works out how much one race adds to the level-reward bar, and holds the name tables for the two
 * shared enums.
 */
#include "game/shared/GameDefine.h"

#include <cstddef>

namespace quorvex {

int GameDefine::GetAddProgress(int gettimes, int subtimes) {
    // A stored count can only be damaged into a negative value; the first bar is the sane reading.
    std::size_t row = gettimes < 0 ? 0 : static_cast<std::size_t>(gettimes);
    // Counts of 4 and above stay on the last row, 15 races.
    if (row >= ProgressTimes.size())
        row = ProgressTimes.size() - 1;
    const int n = ProgressTimes[row];
    // With n = 9, subtimes 0 to 7 give 11 each, 88 together, and subtimes 8 gives 100; nine shares
    // of 11 would stop at 99.
    if (subtimes >= n - 1)
        return 100;
    return static_cast<int>(100.0f / static_cast<float>(n));
}

const qv::EnumInfo& DescribeEnum(GameDefine::GameMode*) {
    // Built on the first call and kept, so the returned reference stays valid.
    static const qv::EnumInfo info{"GameMode", {{"battleRoyale", 0}, {"fixedLap", 1}, {"tutorial", 2}}};
    return info;
}

const qv::EnumInfo& DescribeEnum(GameDefine::PlayerState*) {
    static const qv::EnumInfo info{"PlayerState",
                                   {{"OnGround", 0},
                                    {"OnAir", 1},
                                    {"ClimbingUp", 2},
                                    {"ClimbingDown", 3},
                                    {"OnZipline", 4},
                                    {"OnPole", 5},
                                    {"OnLadder", 6},
                                    {"OnRope", 7},
                                    {"OnSwing", 8},
                                    {"OnRamp", 9},
                                    {"OnAirBoots", 10}}};
    return info;
}

}  // namespace quorvex
