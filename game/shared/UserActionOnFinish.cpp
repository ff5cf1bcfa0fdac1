/*
 * Holds the UserActionOnFinish names with their numbers, which must stay equal to the enum's
 * values.
 */
#include "game/shared/UserActionOnFinish.h"

namespace quorvex {

const qv::EnumInfo& DescribeEnum(UserActionOnFinish*) {
    static const qv::EnumInfo info{
        "UserActionOnFinish",
        {{"Nothing", 0}, {"TryAgain", 1}, {"Exit", 2}, {"NextLevel", 3}, {"CompleteSeason", 4}}};
    return info;
}

}  // namespace quorvex
