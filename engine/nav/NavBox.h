#pragma once
#include <glm/vec2.hpp>

namespace qv {

/// One solid obstacle of a level as the navigation layer sees it: a box in the scene's x–y plane
/// (the plane racers move in), turned about the z axis. The game gathers these from the level's
/// solid colliders; depth (z) plays no part, so a collider that is not in the racers' plane must
/// be left out by the caller.
struct NavBox {
    /// Centre in scene units (x right, y up).
    glm::vec2 center{0.0f};
    /// Half the size along the box's own x and y axes, in scene units (>= 0). A zero thickness is
    /// allowed: walls thinner than a cell still block (the builder widens them to one cell).
    glm::vec2 halfExtents{0.0f};
    /// Rotation about the scene z axis in degrees, counter-clockwise (Transform's z Euler angle).
    float angleDegrees = 0.0f;
};

}  // namespace qv
