#include "game/presentation/Quality.h"

namespace quorvex {

std::string QualityName(Quality quality) {
    if (const std::string* name =
            DescribeEnum(static_cast<Quality*>(nullptr)).NameOf(static_cast<int>(quality)))
        return *name;
    // Not reachable through the grading; keeps a cast-in value readable in the log.
    return std::to_string(static_cast<int>(quality));
}

const qv::EnumInfo& DescribeEnum(Quality*) {
    static const qv::EnumInfo info{"Quality", {{"Worst", 0}, {"Low", 100}, {"Medium", 200}, {"High", 300}}};
    return info;
}

}  // namespace quorvex
