#pragma once

namespace qv {

/// How far a computed path gets.
enum class NavMeshPathStatus {
    /// The path reaches the destination.
    Complete,
    /// The destination cannot be reached; the path ends at the reachable point nearest to it.
    Partial,
    /// No path: nothing was computed, or the start or destination is off the mesh.
    Invalid,
};

/// "complete", "partial" or "invalid", for log lines and debug dumps.
inline const char* NavMeshPathStatusName(NavMeshPathStatus status) {
    switch (status) {
        case NavMeshPathStatus::Complete:
            return "complete";
        case NavMeshPathStatus::Partial:
            return "partial";
        default:
            return "invalid";
    }
}

}  // namespace qv
