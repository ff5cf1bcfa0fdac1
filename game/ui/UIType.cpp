/*
 * Maps UIType values to their names through a single table, which UITypeName searches before
 * falling back to the number as text.
 */
#include "game/ui/UIType.h"

namespace quorvex {

// The pointer is never read; its type alone selects this overload, which is why UITypeName can
// pass null.
const qv::EnumInfo& DescribeEnum(UIType*) {
    // The rows repeat the enum by hand, so a new value needs a row here too: without one, 15 would
    // come out as "15".
    static const qv::EnumInfo info{"UIType",
                                   {{"MainUI", 0},
                                    {"StoreUI", 1},
                                    {"SettingUI", 2},
                                    {"RateUI", 3},
                                    {"GameUI", 4},
                                    {"ResultUI", 5},
                                    {"ExitUI", 6},
                                    {"LoadingUI", 7},
                                    {"BonusUI", 8},
                                    {"UnlockUI", 9},
                                    {"SearchUI", 10},
                                    {"BoxUI", 11},
                                    {"BonusResultUI", 12},
                                    {"VideoCoinUI", 13},
                                    {"ChestRoomUI", 14}}};
    return info;
}

std::string UITypeName(UIType type) {
    if (const std::string* name = DescribeEnum(static_cast<UIType*>(nullptr)).NameOf(int(type)))
        return *name;
    return std::to_string(int(type));
}

}  // namespace quorvex
