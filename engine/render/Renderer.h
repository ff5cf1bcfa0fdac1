#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "engine/render/Bounds.h"
#include "engine/render/RenderStats.h"
#include "engine/render/ShadowProjection.h"

namespace qv {

class Camera;
class Light;
class Material;
class Mesh;
class MeshRenderer;
class ParticleSystem;
class RenderDevice;
class RenderEnvironment;
class RenderTexture;
class World;
struct ShaderProgram;

/// Draws a World: every active camera in order of depth, each with its shadow map, opaque
/// geometry front to back, sky, transparent geometry back to front, particles, then its image
/// effects; cameras without a target texture draw into the output (the screen, or the renderer's
/// own RGBA8 picture when offscreen). Multisampling (RenderSettings::AntiAliasing) applies to
/// cameras that clear their picture. Rigid bodies are drawn at their interpolated pose
/// (RenderPoses). Main thread only; the device's context must be current during every call.
///
///     auto renderer = Renderer::CreateGl();              // or CreateNull() headless
///     bridge.SetRenderer([&](float alpha) {
///         renderer->SetOutputSize(backend->WindowSize());
///         renderer->Render(world, alpha);
///     });
class Renderer {
  public:
    /// Drives `device` (never null).
    explicit Renderer(std::unique_ptr<RenderDevice> device);
    /// Frees the renderer's own device resources, then the device.
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// A renderer on the GL context current now (`gles`: an OpenGL ES 3 context).
    static std::unique_ptr<Renderer> CreateGl(bool gles = false);
    /// A renderer on the headless device (counts work, draws nothing).
    static std::unique_ptr<Renderer> CreateNull();

    RenderDevice& Device() { return *device; }
    /// True on the headless device.
    bool IsNull() const;

    /// Size of the output in pixels (the window's drawable size). Values below 1 become 1.
    void SetOutputSize(glm::ivec2 size);
    glm::ivec2 OutputSize() const { return outputSize; }
    /// Draw into the renderer's own RGBA8 picture instead of the screen (no window: tests,
    /// benchmarks, EGL surfaceless).
    void SetOffscreen(bool offscreen);
    bool IsOffscreen() const { return offscreen; }
    /// The offscreen picture (null unless offscreen); a UI can show it or effects can read it.
    RenderTexture* OffscreenTarget() const { return offscreenTarget.get(); }

    /// Draws one frame of `world`; `alpha` (0..1) is the physics interpolation factor.
    void Render(World& world, float alpha);

    /// The last frame's output as RGBA8 pixels, top row first (width × height × 4 bytes); empty
    /// when nothing can be read (headless). On the screen, call it before the frame is presented.
    std::vector<std::uint8_t> ReadPixels();
    /// Writes ReadPixels as a PNG file. False (with a log line) when there is nothing to read or
    /// the file cannot be written.
    bool SaveScreenshot(const std::string& path);

    /// What the last frame did.
    const RenderStats& Stats() const { return stats; }

    /// For profiling: called after each pass of every camera with its name — "shadows", "scene"
    /// (opaque, sky, transparent, particles), then the type name of each image effect that drew —
    /// so that a benchmark can finish the GPU work (glFinish) and time the passes one by one.
    /// Leave it empty (the default) in the game: finishing each pass stalls a real GPU.
    void SetPassObserver(std::function<void(const char* pass)> observer) {
        passObserver = std::move(observer);
    }

  private:
    struct DrawItem {
        MeshRenderer* renderer = nullptr;
        Material* material = nullptr;
        std::uint32_t gpuMesh = 0;
        std::uint64_t meshRevision = 0;
        int indexCount = 0;
        glm::mat4 world{1.0f};
        Bounds bounds;
        int layer = 0;
        int queue = 2000;
        float sortDepth = 0.0f;
        bool castShadows = true;
        bool receiveShadows = true;
        bool hasMainTex = false;
        std::uint64_t order = 0;  // MeshRenderer::sceneOrder: items are drawn in this order
    };
    struct CameraFrame;
    /// Items drawn together: one instanced call when `instanced`, else one call each.
    struct Batch {
        std::vector<int> items;
        bool instanced = false;
        int firstInstance = 0;
        float depth = 0.0f;
    };

    void Gather(World& world, float alpha);
    // Adds the item of `r`; false when it has nothing to draw. `fromCache`: its pose cache held.
    bool AddItem(MeshRenderer& r, float alpha, bool& fromCache);
    // Fills in what an item takes from its renderer and material, marks the renderer drawn this
    // gather and appends the item.
    void PushItem(DrawItem& item, MeshRenderer& r);
    // Adds the settled renderers that some camera's view or shadow volume reaches.
    void GatherSettled(World& world, const std::vector<Camera*>& cameras, float alpha);
    void SetupFrame(Camera& camera, CameraFrame& frame);
    bool WantsShadows(const Camera& camera) const;
    ShadowProjection FitShadow(const CameraFrame& frame, Light& light, const Bounds& casters, int size) const;
    void RenderCamera(Camera& camera);
    bool RenderShadowMap(CameraFrame& frame, Light& light);
    void DrawScene(CameraFrame& frame, std::uint32_t target, bool depthNormals);
    void BuildOpaqueBatches(CameraFrame& frame, const std::vector<int>& opaqueItems);
    void UploadInstances(CameraFrame& frame);
    void DrawItems(CameraFrame& frame, const std::vector<Batch>& batches, bool depthNormals);
    void DrawSky(CameraFrame& frame);
    void DrawParticles(CameraFrame& frame);
    void UseProgram(CameraFrame& frame, ShaderProgram& program);
    void EnsureShadowTarget(int size);

    std::unique_ptr<RenderDevice> device;
    std::unique_ptr<RenderTexture> screen;
    std::unique_ptr<RenderTexture> offscreenTarget;
    std::shared_ptr<Material> defaultMaterial;
    std::shared_ptr<Material> skyMaterial;
    std::shared_ptr<Mesh> skyDome;
    std::shared_ptr<Material> shadowMaterial;
    glm::ivec2 outputSize{720, 1280};
    bool offscreen = false;
    RenderTexture* lastOutput = nullptr;

    std::vector<DrawItem> items;
    std::uint64_t gatherStamp = 0;
    int settledUnseen = 0;  // settled renderers no view reached this frame (counted as culled)
    std::vector<std::pair<MeshRenderer*, bool>> settleScratch;
    std::vector<MeshRenderer*> unsettleScratch;
    std::vector<std::pair<std::uint64_t, std::uint32_t>> orderScratch;
    std::vector<DrawItem> sortedScratch;
    std::vector<int> visible;
    Light* light = nullptr;
    RenderEnvironment* environment = nullptr;
    World* currentWorld = nullptr;

    std::uint32_t shadowTarget = 0;
    std::uint64_t shadowTargetGeneration = 0;
    int shadowSize = 0;
    std::uint32_t shadowTexture = 0;
    /// What the shadow map holds (light window, casters, their meshes and poses): a frame whose
    /// key is the same reuses the map instead of drawing it again.
    std::vector<std::uint64_t> shadowKey, shadowKeyScratch;

    std::uint32_t particleMesh = 0;
    std::uint64_t particleMeshGeneration = 0;
    std::vector<MeshVertex> particleScratch;
    std::vector<std::uint32_t> particleIndices;
    std::vector<InstanceData> instanceScratch;

    std::function<void(const char*)> passObserver;
    std::uint64_t constantsStamp = 1;
    RenderStats stats;
};

}  // namespace qv
