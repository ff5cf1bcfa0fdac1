/*
 * Builds the name table for GameFinishState once, on first use, and shares it afterwards.
 */
#include "game/shared/GameFinishState.h"

namespace quorvex {

const qv::EnumInfo& DescribeEnum(GameFinishState*) {
    static const qv::EnumInfo info{"GameFinishState",
                                   {{"Failed", 0}, {"LevelCompleted", 1}, {"SeasonCompleted", 2}}};
    return info;
}

}  // namespace quorvex
