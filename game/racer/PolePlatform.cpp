/*
 * Exposes a pole's settings to the field table by name: the base platform's fields first, then the
 * pole's own, with the PoleType values mapped to text names.
 */
#include "game/racer/PolePlatform.h"

#include "engine/physics/BoxCollider.h"

namespace quorvex {

const qv::EnumInfo& DescribeEnum(PolePlatform::PoleType*) {
    static const qv::EnumInfo info{"PoleType", {{"Gliding", 0}, {"GlidingNew", 1}}};
    return info;
}

void PolePlatform::DescribeFields(qv::FieldTableBuilder<PolePlatform>& b) {
    b.Name("PolePlatform");
    PlatformBase::DescribeBaseFields(b);
    b.Field("poleType", &PolePlatform::poleType)
        .Field("downGravity", &PolePlatform::downGravity)
        .Field("exitForce", &PolePlatform::exitForce);
}

}  // namespace quorvex
