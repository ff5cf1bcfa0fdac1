/*
 * Gives ForceMode and CollisionDetectionMode their enumerator names, as EnumInfo tables and as
 * plain text.
 */
#include "engine/physics/PhysicsTypes.h"

namespace qv {

// The unnamed pointer only selects the overload and is never read, so a null ForceMode* will do.
// The table is built on the first call and shared afterwards.
const EnumInfo& DescribeEnum(ForceMode*) {
    static const EnumInfo info{"ForceMode",
                               {{"Force", 0}, {"Acceleration", 1}, {"Impulse", 2}, {"VelocityChange", 3}}};
    return info;
}

const EnumInfo& DescribeEnum(CollisionDetectionMode*) {
    static const EnumInfo info{"CollisionDetectionMode", {{"Discrete", 0}, {"Continuous", 1}}};
    return info;
}

const char* ToString(ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
            return "Force";
        case ForceMode::Acceleration:
            return "Acceleration";
        case ForceMode::Impulse:
            return "Impulse";
        case ForceMode::VelocityChange:
            return "VelocityChange";
    }
    // Reached only by a value outside the enumerators, such as ForceMode(7).
    return "?";
}

const char* ToString(CollisionDetectionMode mode) {
    switch (mode) {
        case CollisionDetectionMode::Discrete:
            return "Discrete";
        case CollisionDetectionMode::Continuous:
            return "Continuous";
    }
    return "?";
}

}  // namespace qv
