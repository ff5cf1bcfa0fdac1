#include "engine/nav/NavMeshPath.h"

#include <glm/geometric.hpp>

namespace qv {

NavMeshPath::NavMeshPath(std::vector<glm::vec3> points, NavMeshPathStatus pathStatus)
    : corners(std::move(points)), status(pathStatus) {
    if (status == NavMeshPathStatus::Invalid)
        corners.clear();
}

void NavMeshPath::Clear() {
    corners.clear();
    status = NavMeshPathStatus::Invalid;
}

float NavMeshPath::Length(const std::vector<glm::vec3>& points) {
    // Summed in double: a lap-long path has hundreds of corners, and float sums of that many
    // terms lose the last digits that separate two close racers.
    double sum = 0;
    for (size_t i = 1; i < points.size(); ++i)
        sum += double(glm::distance(points[i - 1], points[i]));
    return float(sum);
}

}  // namespace qv
