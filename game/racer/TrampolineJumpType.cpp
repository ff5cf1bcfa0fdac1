/*
 * Supplies the table that pairs each jump's spelling with its number, built once on first call.
 */
#include "game/racer/TrampolineJumpType.h"

namespace quorvex {

const qv::EnumInfo& DescribeEnum(TrampolineJumpType*) {
    static const qv::EnumInfo info{
        "JumpType",
        {{"Random", -1}, {"Normal", 0}, {"TrunRound", 1}, {"BcakFlip", 2}, {"Fly", 3}, {"OneHand", 4}}};
    return info;
}

}  // namespace quorvex
