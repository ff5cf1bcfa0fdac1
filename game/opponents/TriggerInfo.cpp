/*
 * Ties each hint flag to a field name, which is all the code this data component has. Templates
 * refer to these strings, so a renamed one has to change in the templates too.
 */
#include "game/opponents/TriggerInfo.h"

namespace quorvex {

void TriggerInfo::DescribeFields(qv::FieldTableBuilder<TriggerInfo>& b) {
    b.Name("TriggerInfo")
        .Field("isOptional", &TriggerInfo::isOptional)
        .Field("isDelayedJump", &TriggerInfo::isDelayedJump)
        .Field("isClimbingUp", &TriggerInfo::isClimbingUp)
        .Field("isPerfectClimbingUp", &TriggerInfo::isPerfectClimbingUp)
        .Field("isBestWay", &TriggerInfo::isBestWay)
        .Field("isDoubleJump", &TriggerInfo::isDoubleJump)
        .Field("suddenFirstJumpWhenDoubleJump", &TriggerInfo::suddenFirstJumpWhenDoubleJump)
        .Field("isSwing", &TriggerInfo::isSwing);
}

}  // namespace quorvex
