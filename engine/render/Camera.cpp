/*
 * Turns a camera's settings into view and projection matrices and uses them to convert between
 * world and viewport. Enabling a camera adds it to its world's RenderScene list, which is the list
 * Main searches, so a camera that was never enabled is not found. Both viewport conversions use
 * lastAspect, so their results belong to that picture shape.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/World.h"
#include "engine/render/RenderScene.h"
#include "engine/render/RenderTexture.h"

namespace qv {

const EnumInfo& DescribeEnum(CameraClearFlags*) {
    static const EnumInfo info{"CameraClearFlags",
                               {{"Skybox", 1}, {"SolidColor", 2}, {"Depth", 3}, {"Nothing", 4}}};
    return info;
}

void Camera::DescribeFields(FieldTableBuilder<Camera>& b) {
    b.Name("Camera")
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("depth", &Camera::depth)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("renderShadows", &Camera::renderShadows)
        .Field("isMain", &Camera::isMain);
}

// An isMain camera wins at once, even when it draws into a texture. The fallback is returned only
// after the loop, because a main camera may stand later in the list.
Camera* Camera::Main(const World& world) {
    Camera* firstScreen = nullptr;
    for (Camera* c : RenderScene::Of(world).cameras) {
        if (c->isMain) {
            return c;
        }
        if (!firstScreen && !c->targetTexture) {
            firstScreen = c;
        }
    }
    return firstScreen;
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    // The world is left-handed as seen through a camera (+x right, +y up, +z forward); GL views
    // look down −z, so the z flip makes the view right-handed again.
    const glm::mat4 world = glm::translate(glm::mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
    return glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(world);
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    // Keeps the planes usable: a near of 0 becomes 0.0001, and far stays at least 0.1% beyond
    // near, so the projection never divides by a zero depth range.
    const float n = std::max(1e-4f, nearClipPlane);
    const float f = std::max(n * 1.001f, farClipPlane);
    if (orthographic) {
        const float h = orthographicSize;
        return glm::ortho(-h * aspect, h * aspect, -h, h, n, f);
    }
    return glm::perspective(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)), aspect, n, f);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = ProjectionMatrix(lastAspect) * view;
    // In perspective, w is the distance along the view axis, so a point level with the camera
    // would otherwise divide by zero.
    const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, -view.z};
}

glm::vec3 Camera::ViewportPointToDirection(float x, float y) const {
    // Takes the same picture point back to the world on the near (−1) and far (+1) planes; their
    // difference gives the direction, for orthographic cameras too.
    const glm::mat4 inv = glm::inverse(ProjectionMatrix(lastAspect) * ViewMatrix());
    const glm::vec4 nearP = inv * glm::vec4(x * 2 - 1, y * 2 - 1, -1, 1);
    const glm::vec4 farP = inv * glm::vec4(x * 2 - 1, y * 2 - 1, 1, 1);
    return glm::normalize(glm::vec3(farP) / farP.w - glm::vec3(nearP) / nearP.w);
}

void Camera::OnEnable() {
    registeredIn = &GetGameObject().GetWorld();
    RenderScene::Add(RenderScene::Of(*registeredIn).cameras, this);
}

void Camera::OnDisable() {
    // The null check lets the destructor call this again after a normal disable.
    if (registeredIn) {
        RenderScene::Remove(RenderScene::Of(*registeredIn).cameras, this);
        registeredIn = nullptr;
    }
}

Camera::~Camera() {
    OnDisable();
}

}  // namespace qv
