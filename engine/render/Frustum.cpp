/*
 * Takes six inward-facing planes out of a matrix and rejects a box as soon as one plane has all of
 * it on the outer side.
 */
#include "engine/render/Frustum.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace qv {

Frustum::Frustum(const glm::mat4& m) {
    const glm::mat4 t = glm::transpose(m);  // rows of m as columns of t
    // Inside means -w <= x <= w, so w + x >= 0 gives row 3 plus row 0 and w - x >= 0 gives row 3
    // minus row 0; y and z likewise.
    planes[0] = t[3] + t[0];
    planes[1] = t[3] - t[0];
    planes[2] = t[3] + t[1];
    planes[3] = t[3] - t[1];
    planes[4] = t[3] + t[2];
    planes[5] = t[3] - t[2];
    for (glm::vec4& p : planes) {
        // Unit normals make w a true distance; a zero normal is left alone to avoid dividing by
        // zero.
        const float len = glm::length(glm::vec3(p));
        if (len > 0.0f) {
            p /= len;
        }
    }
}

bool Frustum::Intersects(const Bounds& box) const {
    if (box.IsEmpty()) {
        return false;
    }
    for (const glm::vec4& p : planes) {
        // The corner furthest along the plane normal.
        const glm::vec3 v(p.x >= 0 ? box.max.x : box.min.x, p.y >= 0 ? box.max.y : box.min.y,
                          p.z >= 0 ? box.max.z : box.min.z);
        if (glm::dot(glm::vec3(p), v) + p.w < 0.0f) {
            return false;
        }
    }
    return true;
}

}  // namespace qv
