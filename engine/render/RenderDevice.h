#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>

#include "engine/render/RenderTypes.h"

namespace qv {

/// The graphics backend under the renderer: resources (meshes, textures, render targets,
/// programs) and draw calls. Two implementations: GlRenderDevice (OpenGL 3.3 core or GLES 3.0,
/// needs a current context) and NullRenderDevice (headless: hands out ids and counts the work,
/// never touches GL). Main thread only.
///
/// Lifetime: one device is "current" at a time (the most recently constructed one still alive);
/// resources created on it carry its Generation() so that a cache made for an older device is
/// re-created, never used. Destroying the device drops every resource it made.
///
/// Trap: the GL device caches state. Code that issues its own GL calls between renderer calls
/// (a UI overlay) must call InvalidateState() afterwards; Renderer::Render does so at its start.
class RenderDevice {
  public:
    RenderDevice();
    virtual ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    /// The current device, or null when none exists.
    static RenderDevice* Current();
    /// A number unique to this device instance (never reused within a run).
    std::uint64_t Generation() const { return generation; }

    /// True for the headless device.
    virtual bool IsNull() const = 0;
    /// "OpenGL 4.5 (Core Profile) Mesa ... on llvmpipe", "null", ...
    virtual std::string Describe() const = 0;
    /// True when the device compiles shaders with the GLSL ES preamble.
    virtual bool IsGles() const = 0;
    /// Largest multisample count a colour target may use (1 = none).
    virtual int MaxSamples() const = 0;
    /// Whether targets of this colour format can be rendered to.
    virtual bool SupportsRenderFormat(TextureFormat format) const = 0;
    /// Largest anisotropy the device accepts (1 = no anisotropic filtering).
    virtual float MaxAnisotropy() const = 0;

    // Meshes (MeshVertex layout, 32-bit indices, triangles).
    /// Uploads a mesh; `dynamic` meshes are expected to be refilled every frame. 0 on failure.
    virtual GpuId CreateMesh(const MeshVertex* vertices, std::size_t vertexCount,
                             const std::uint32_t* indices, std::size_t indexCount, bool dynamic) = 0;
    /// Replaces a mesh's contents (sizes may change).
    virtual void UpdateMesh(GpuId mesh, const MeshVertex* vertices, std::size_t vertexCount,
                            const std::uint32_t* indices, std::size_t indexCount) = 0;
    /// Frees a mesh; 0 and unknown ids are ignored.
    virtual void DestroyMesh(GpuId mesh) = 0;

    // Textures.
    /// Creates a texture; `rgba` holds width × height RGBA8 pixels, bottom row first (may be null
    /// for an uninitialised texture). 0 on failure.
    virtual GpuId CreateTexture(const TextureDesc& desc, const std::uint8_t* rgba) = 0;
    /// Frees a texture made by CreateTexture; 0 and unknown ids are ignored.
    virtual void DestroyTexture(GpuId texture) = 0;

    // Render targets.
    /// Creates a framebuffer with its attachments. 0 on failure (logged).
    virtual GpuId CreateTarget(const TargetDesc& desc) = 0;
    /// Frees a target and its attachments.
    virtual void DestroyTarget(GpuId target) = 0;
    /// The sampleable texture of colour attachment `index`, or of the depth buffer for index −1
    /// (only with TargetDesc::depthTexture). 0 for multisampled targets and missing attachments.
    virtual GpuId TargetTexture(GpuId target, int index) const = 0;
    /// Makes `target` (0 = the screen) the draw target with the given viewport in pixels.
    virtual void BindTarget(GpuId target, int x, int y, int width, int height) = 0;
    /// With two colour attachments: whether the second one receives output (particles and other
    /// passes that have no depth-and-normals output switch it off).
    virtual void SetSecondOutput(bool enabled) = 0;
    /// Clears the bound target: colour attachment 0 to `color`, the second attachment (if any) to
    /// `second` (by default: facing the camera at the far plane), depth to 1.
    virtual void Clear(bool clearColor, const glm::vec4& color, bool clearDepth,
                       const glm::vec4& second = glm::vec4(0.5f, 0.5f, 1.0f, 0.0f)) = 0;
    /// Copies colour from `source` into `destination` (0 = the screen), resolving multisampling;
    /// both must have the same size. With `allColors` both colour attachments are copied.
    virtual void Resolve(GpuId source, GpuId destination, int width, int height, bool allColors) = 0;
    /// Reads the RGBA8 pixels of `target` (0 = the screen's back buffer) into `out` (width × height ×
    /// 4 bytes), top row first. False (and `out` untouched) when nothing can be read.
    virtual bool ReadPixels(GpuId target, int width, int height, std::uint8_t* out) = 0;

    // Programs.
    /// Compiles and links a program from complete sources (preamble included). 0 on failure;
    /// the compiler's messages go to `errors`.
    virtual GpuId CreateProgram(std::string_view vertexSource, std::string_view fragmentSource,
                                std::string* errors) = 0;
    /// Frees a program.
    virtual void DestroyProgram(GpuId program) = 0;
    /// The active uniforms of a linked program (empty on the null device).
    virtual std::vector<UniformInfo> ActiveUniforms(GpuId program) const = 0;
    /// Makes `program` current.
    virtual void UseProgram(GpuId program) = 0;
    /// Sets uniforms of the current program; a location of −1 is ignored.
    virtual void SetUniform(int location, float value) = 0;
    virtual void SetUniform(int location, const glm::vec2& value) = 0;
    virtual void SetUniform(int location, const glm::vec3& value) = 0;
    virtual void SetUniform(int location, const glm::vec4& value) = 0;
    virtual void SetUniform(int location, const glm::mat3& value) = 0;
    virtual void SetUniform(int location, const glm::mat4& value) = 0;
    virtual void SetUniformInt(int location, int value) = 0;
    /// Binds `texture` (0 = none) to texture unit `unit`.
    virtual void BindTexture(int unit, GpuId texture) = 0;

    // Drawing.
    /// Sets blending, culling and depth state.
    virtual void SetState(const RenderState& state) = 0;
    /// Limits the following draws to the rectangle (`x`, `y`, `width`, `height`) in pixels of the
    /// bound target, origin at its bottom-left (GL's convention); `enabled` false draws everywhere
    /// again. Binding another target does not reset it: whoever turns it on turns it off.
    virtual void SetScissor(bool enabled, int x, int y, int width, int height) = 0;
    /// Slope-scaled depth bias for the following draws (0, 0 = off).
    virtual void SetDepthBias(float slopeFactor, float units) = 0;
    /// Draws `indexCount` indices of `mesh` from `firstIndex`.
    virtual void DrawMesh(GpuId mesh, int firstIndex, int indexCount) = 0;
    /// Replaces the per-instance stream that DrawMeshInstanced reads (one stream, refilled per pass).
    virtual void SetInstances(const InstanceData* instances, std::size_t count) = 0;
    /// Draws `instanceCount` copies of `mesh`; copy i takes entry firstInstance + i of the stream.
    virtual void DrawMeshInstanced(GpuId mesh, int firstIndex, int indexCount, int firstInstance,
                                   int instanceCount) = 0;
    /// Draws one triangle covering the viewport (vertex ids 0..2; the vertex shader makes the
    /// positions).
    virtual void DrawFullScreenTriangle() = 0;
    /// Waits until the device has finished all work (benchmarks).
    virtual void Finish() = 0;
    /// Hands the frame's queued work to the driver without waiting (end of a frame). A swap does
    /// that for a window, but not for an offscreen (pbuffer) surface: there a software driver
    /// would keep every streamed buffer of the frame alive until its queue filled up.
    virtual void Flush() {}
    /// Forgets cached state after foreign GL calls.
    virtual void InvalidateState() = 0;
    /// Called by the renderer at the end of each frame. A device that compiled programs during
    /// the frame lets the driver's shader compiler free its working memory: Mesa keeps several
    /// megabytes of built-in function code after a compile. The next compile rebuilds it (a few
    /// milliseconds next to the tens a new program costs anyway). Default: nothing.
    virtual void EndFrame() {}

    /// Work counted since the last ResetStats.
    const DeviceStats& Stats() const { return stats; }
    /// Zeroes the counters (the renderer does this at the start of each frame).
    void ResetStats() { stats = DeviceStats{}; }

  protected:
    DeviceStats stats;

  private:
    std::uint64_t generation;
};

}  // namespace qv
