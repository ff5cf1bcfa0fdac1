#pragma once
#include <memory>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"

namespace qv {

class RenderTexture;
class World;

/// What a camera does to its target before drawing.
enum class CameraClearFlags {
    Skybox = 1,      ///< clear depth and draw the environment's sky gradient behind everything
    SolidColor = 2,  ///< clear to backgroundColor
    Depth = 3,       ///< keep the picture, clear only depth (overlays drawn over an earlier camera)
    Nothing = 4      ///< keep picture and depth
};
const EnumInfo& DescribeEnum(CameraClearFlags*);

/// Extra pictures a camera makes for its image effects.
enum DepthTextureMode : unsigned {
    kDepthTextureNone = 0,
    kDepthTextureDepthNormals = 2  ///< "_CameraDepthNormalsTexture": view normal xy + 16-bit depth
};

/// A perspective (or orthographic) view of the world, drawn each frame in order of `depth` into
/// its targetTexture or the screen. The view looks along the object's +z with +y up and +x to the
/// right of the picture. Image effects are components on the same object that implement
/// ImageEffect; they run in component order after the scene is drawn.
class Camera : public Component {
    QV_COMPONENT(Camera)
  public:
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    float fieldOfView = 60.0f;  ///< vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  ///< half the view height in world units
    float depth = 0.0f;             ///< draw order: lower first
    int cullingMask = -1;           ///< bit per layer; −1 = everything
    bool renderShadows = true;      ///< previews can skip the shadow pass
    bool isMain = false;            ///< the camera Camera::Main prefers
    /// Where the camera draws (null = the screen). Shared so that a UI widget can keep showing it.
    std::shared_ptr<RenderTexture> targetTexture;
    /// Bits of DepthTextureMode; image effects that need depth and normals set it.
    unsigned depthTextureMode = kDepthTextureNone;

    static void DescribeFields(FieldTableBuilder<Camera>& b);

    /// The camera to treat as the player's view in `world`: the first active and enabled camera with
    /// isMain, else the first one drawing to the screen, else null.
    static Camera* Main(const World& world);

    /// World-to-view matrix (GL convention: the view looks down −z).
    glm::mat4 ViewMatrix() const;
    /// View-to-clip matrix for a target of width / height = `aspect`.
    glm::mat4 ProjectionMatrix(float aspect) const;
    /// Width / height of the last picture drawn (9:16 before the first).
    float Aspect() const { return lastAspect; }
    /// A world point in viewport space: x, y in 0..1 from the bottom left, z = distance in front of
    /// the camera along its view axis (negative behind).
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    /// The world direction through a viewport point (x, y in 0..1 from the bottom left).
    glm::vec3 ViewportPointToDirection(float x, float y) const;

    void OnEnable() override;
    void OnDisable() override;
    ~Camera() override;

  private:
    friend class Renderer;
    float lastAspect = 720.0f / 1280.0f;
    World* registeredIn = nullptr;
};

}  // namespace qv
