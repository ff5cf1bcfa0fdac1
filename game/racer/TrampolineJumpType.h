#pragma once
#include <cstdint>

#include "engine/assets/FieldTable.h"

namespace quorvex {

/// The trick a trampoline launch plays. The trampoline component names it as its own nested type
/// (`using JumpType = TrampolineJumpType;`), so level data write "Random", "Normal", "TrunRound",
/// "BcakFlip", "Fly", "OneHand" (or the numbers). The member spellings are the artists' and are
/// kept as they are.
enum class TrampolineJumpType : std::int32_t {
    Random = -1,  ///< drawn from the trampoline's weights at each launch
    Normal = 0,
    TrunRound = 1,
    BcakFlip = 2,  ///< the head info is hidden while it plays
    Fly = 3,
    OneHand = 4,
};

/// Enum table for designer-set fields (found by the field table through ADL).
const qv::EnumInfo& DescribeEnum(TrampolineJumpType*);

}  // namespace quorvex
