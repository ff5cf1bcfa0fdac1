/*
 * Builds the TutorialType name table on the first call and returns it thereafter.
 */
#include "game/shared/TutorialType.h"

namespace quorvex {

const qv::EnumInfo& DescribeEnum(TutorialType*) {
    static const qv::EnumInfo info{
        "TutorialType", {{"start", 0}, {"jump", 1}, {"climbingup", 2}, {"doublejump", 3}, {"Finish", 4}}};
    return info;
}

}  // namespace quorvex
