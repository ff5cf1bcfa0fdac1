#pragma once
#include <vector>

#include <glm/vec2.hpp>

#include "engine/nav/NavBox.h"

namespace qv {

/// Everything the navigation builder needs to know of a level: the rectangle racers may be in and
/// the solid boxes inside it. Scene units, scene x–y plane. The rectangle's edges act as walls.
struct NavLevelGeometry {
    /// Lower-left corner of the level bounds (smallest x and y).
    glm::vec2 boundsMin{0.0f};
    /// Upper-right corner of the level bounds (largest x and y).
    glm::vec2 boundsMax{0.0f};
    /// The solid obstacles; boxes reaching outside the bounds are clipped.
    std::vector<NavBox> solids;
};

}  // namespace qv
