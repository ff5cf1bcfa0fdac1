#pragma once
#include <glm/vec3.hpp>

namespace qv {

/// One segment of the navigation debug view, in scene coordinates (z = 0).
struct NavDebugLine {
    /// What the segment shows; the renderer picks a colour by it.
    enum class Kind {
        MeshBoundary,  ///< an edge of the mesh: free space ends here (a solid or the level's edge)
        MeshInterior,  ///< an edge shared by two polygons
        Path,          ///< a leg of an agent's last path
    };
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
    Kind kind = Kind::MeshBoundary;
};

}  // namespace qv
