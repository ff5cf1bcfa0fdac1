#pragma once
#include <memory>

#include <LinearMath/btVector3.h>

class btTypedConstraint;

namespace qv {

class PhysicsScene;
class RigidBody;

/// What the physics scene keeps for one registered joint. Internal to the physics layer.
struct JointLink {
    PhysicsScene* scene = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;  ///< null while a body is missing
    RigidBody* a = nullptr;
    RigidBody* b = nullptr;
    bool keepPivots = false;  ///< a rebuild makes the joint again with the pivots it had
    btVector3 pivotA{0, 0, 0}, pivotB{0, 0, 0};
};

}  // namespace qv
