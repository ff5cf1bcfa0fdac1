#pragma once
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/render/Bounds.h"

namespace qv {

/// The orthographic view of a directional light that covers what one camera sees up to a shadow
/// distance, snapped to whole shadow-map texels so that shadows do not shimmer when the camera
/// moves.
struct ShadowProjection {
    glm::mat4 viewProjection{1.0f};  ///< world → light clip space (for drawing casters)
    glm::mat4 lookup{1.0f};          ///< world → shadow-map texture space 0..1 (for receivers)
    float texelWorldSize = 0.0f;     ///< world units one texel covers
    bool valid = false;

    /// Camera description for fitting.
    struct View {
        glm::vec3 position{0.0f};
        glm::vec3 forward{0, 0, 1}, up{0, 1, 0}, right{1, 0, 0};
        float nearPlane = 0.3f;
        float farPlane = 100.0f;
        float verticalFov = 60.0f;  ///< degrees (perspective)
        float aspect = 1.0f;
        bool orthographic = false;
        float orthographicSize = 5.0f;
    };

    /// Fits the light (shining along `lightDirection`) around `view` up to `shadowDistance`,
    /// reaching back toward the light far enough to hold `casters`. Invalid when the light
    /// direction is zero or the map size is not positive.
    static ShadowProjection Fit(const View& view, float shadowDistance, const glm::vec3& lightDirection,
                                const Bounds& casters, int mapSize);
};

}  // namespace qv
