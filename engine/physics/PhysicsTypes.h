#pragma once
#include "engine/assets/FieldTable.h"

namespace qv {

/// How RigidBody::AddForce treats its vector (m = mass, dt = fixed step):
enum class ForceMode {
    Force = 0,           ///< newtons, acting over the next step: Δv = F·dt/m
    Acceleration = 1,    ///< units/s², over the next step, mass ignored: Δv = a·dt
    Impulse = 2,         ///< N·s, at once: Δv = J/m
    VelocityChange = 3,  ///< units/s, at once, mass ignored: Δv = v
};

/// Collision detection of a rigid body.
enum class CollisionDetectionMode {
    Discrete = 0,    ///< overlap tests at the step's end poses; fast bodies may tunnel through thin walls
    Continuous = 1,  ///< a swept sphere stops fast bodies at the first wall they would pass through
};

/// Whether a query reports trigger volumes.
enum class QueryTriggers {
    Ignore = 0,   ///< trigger volumes are passed through (the default everywhere)
    Collide = 1,  ///< trigger volumes are hit like solid colliders
};

/// Field-table descriptions (templates write the member names).
const EnumInfo& DescribeEnum(ForceMode*);
const EnumInfo& DescribeEnum(CollisionDetectionMode*);

/// Text of a mode for log lines and the debug dump ("Impulse").
const char* ToString(ForceMode mode);
const char* ToString(CollisionDetectionMode mode);

}  // namespace qv
