#pragma once
#include <cstdint>

#include "engine/assets/FieldTable.h"

namespace quorvex {

/// Which screen is in front (UIManager.CurrentUIType). Each screen writes its own value when it
/// opens; only the back key reads it. The numbers are the screens' fixed ids.
enum class UIType : std::int32_t {
    MainUI = 0,
    StoreUI = 1,
    SettingUI = 2,
    RateUI = 3,
    GameUI = 4,
    ResultUI = 5,
    ExitUI = 6,
    LoadingUI = 7,
    BonusUI = 8,
    UnlockUI = 9,
    SearchUI = 10,
    BoxUI = 11,
    BonusResultUI = 12,
    VideoCoinUI = 13,
    ChestRoomUI = 14,
};

/// Enum table: the names above (script output, templates).
const qv::EnumInfo& DescribeEnum(UIType*);

/// The name of `type` ("SearchUI"), or its number as text for a value outside the table.
std::string UITypeName(UIType type);

}  // namespace quorvex
