#include "engine/render/ShadowProjection.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace qv {

ShadowProjection ShadowProjection::Fit(const View& view, float shadowDistance,
                                       const glm::vec3& lightDirection, const Bounds& casters, int mapSize) {
    ShadowProjection out;
    if (mapSize <= 0 || glm::length(lightDirection) < 1e-6f) {
        return out;
    }
    const glm::vec3 f = glm::normalize(lightDirection);
    glm::vec3 up = std::abs(f.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    // Same handedness as cameras (right = up × forward), so triangles keep their facing.
    const glm::vec3 r = glm::normalize(glm::cross(up, f));
    const glm::vec3 u = glm::cross(f, r);
    glm::mat4 lightView(1.0f);
    lightView[0] = glm::vec4(r.x, u.x, -f.x, 0);
    lightView[1] = glm::vec4(r.y, u.y, -f.y, 0);
    lightView[2] = glm::vec4(r.z, u.z, -f.z, 0);  // view z = −forward (GL looks down −z)

    // Corners of the camera's volume between its near plane and the shadow distance.
    const float nearD = view.nearPlane;
    const float farD = std::max(nearD + 0.01f, std::min(view.farPlane, shadowDistance));
    glm::vec3 corners[8];
    for (int i = 0; i < 2; ++i) {
        const float d = i == 0 ? nearD : farD;
        const float halfH =
            view.orthographic ? view.orthographicSize : d * std::tan(glm::radians(view.verticalFov) * 0.5f);
        const float halfW = halfH * view.aspect;
        const glm::vec3 c = view.position + view.forward * d;
        corners[i * 4 + 0] = c - view.right * halfW - view.up * halfH;
        corners[i * 4 + 1] = c + view.right * halfW - view.up * halfH;
        corners[i * 4 + 2] = c + view.right * halfW + view.up * halfH;
        corners[i * 4 + 3] = c - view.right * halfW + view.up * halfH;
    }
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (const glm::vec3& c : corners) {
        const glm::vec3 p = glm::vec3(lightView * glm::vec4(c, 1.0f));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // Casters between the light and the slice must land in the map: extend toward the light.
    if (!casters.IsEmpty()) {
        const Bounds lc = casters.Transformed(lightView);
        hi.z = std::max(hi.z, lc.max.z);
    }
    hi.z += 1.0f;
    lo.z -= 1.0f;

    // Snap the window to texels; its size only changes when the camera turns.
    const float size = std::max(hi.x - lo.x, hi.y - lo.y);
    const float texel = size / static_cast<float>(mapSize);
    lo.x = std::floor(lo.x / texel) * texel;
    lo.y = std::floor(lo.y / texel) * texel;
    const float width = texel * static_cast<float>(mapSize);
    const glm::mat4 proj = glm::ortho(lo.x, lo.x + width, lo.y, lo.y + width, -hi.z, -lo.z);
    out.viewProjection = proj * lightView;
    const glm::mat4 bias =
        glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
    out.lookup = bias * out.viewProjection;
    out.texelWorldSize = texel;
    out.valid = true;
    return out;
}

}  // namespace qv
