#pragma once
#include <array>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderDevice.h"

namespace qv {

/// The OpenGL backend: OpenGL 3.3 core, or OpenGL ES 3.0 (`gles`), on the context that is
/// current when it is constructed. Every call must happen with that context current; the
/// destructor frees what the device made, so destroy it before the context.
class GlRenderDevice final : public RenderDevice {
  public:
    /// Wraps the current context; `gles` selects the GLSL ES preamble for shaders. Logs the
    /// driver and the capabilities found.
    explicit GlRenderDevice(bool gles = false);
    ~GlRenderDevice() override;

    bool IsNull() const override { return false; }
    std::string Describe() const override { return description; }
    bool IsGles() const override { return gles; }
    int MaxSamples() const override { return maxSamples; }
    bool SupportsRenderFormat(TextureFormat format) const override;
    float MaxAnisotropy() const override { return maxAnisotropy; }

    GpuId CreateMesh(const MeshVertex* vertices, std::size_t vertexCount, const std::uint32_t* indices,
                     std::size_t indexCount, bool dynamic) override;
    void UpdateMesh(GpuId mesh, const MeshVertex* vertices, std::size_t vertexCount,
                    const std::uint32_t* indices, std::size_t indexCount) override;
    void DestroyMesh(GpuId mesh) override;

    GpuId CreateTexture(const TextureDesc& desc, const std::uint8_t* rgba) override;
    void DestroyTexture(GpuId texture) override;

    GpuId CreateTarget(const TargetDesc& desc) override;
    void DestroyTarget(GpuId target) override;
    GpuId TargetTexture(GpuId target, int index) const override;
    void BindTarget(GpuId target, int x, int y, int width, int height) override;
    void SetSecondOutput(bool enabled) override;
    void Clear(bool clearColor, const glm::vec4& color, bool clearDepth, const glm::vec4& second) override;
    void Resolve(GpuId source, GpuId destination, int width, int height, bool allColors) override;
    bool ReadPixels(GpuId target, int width, int height, std::uint8_t* out) override;

    GpuId CreateProgram(std::string_view vertexSource, std::string_view fragmentSource,
                        std::string* errors) override;
    void DestroyProgram(GpuId program) override;
    std::vector<UniformInfo> ActiveUniforms(GpuId program) const override;
    void UseProgram(GpuId program) override;
    void SetUniform(int location, float value) override;
    void SetUniform(int location, const glm::vec2& value) override;
    void SetUniform(int location, const glm::vec3& value) override;
    void SetUniform(int location, const glm::vec4& value) override;
    void SetUniform(int location, const glm::mat3& value) override;
    void SetUniform(int location, const glm::mat4& value) override;
    void SetUniformInt(int location, int value) override;
    void BindTexture(int unit, GpuId texture) override;

    void SetState(const RenderState& state) override;
    void SetScissor(bool enabled, int x, int y, int width, int height) override;
    void SetDepthBias(float slopeFactor, float units) override;
    void DrawMesh(GpuId mesh, int firstIndex, int indexCount) override;
    void SetInstances(const InstanceData* instances, std::size_t count) override;
    void DrawMeshInstanced(GpuId mesh, int firstIndex, int indexCount, int firstInstance,
                           int instanceCount) override;
    void DrawFullScreenTriangle() override;
    void Finish() override;
    void Flush() override;
    void InvalidateState() override;
    void EndFrame() override;

  private:
    struct MeshRecord {
        unsigned vbo = 0, ebo = 0;
        std::size_t vertexBytes = 0, indexBytes = 0;
        bool dynamic = false;
        bool shortIndices = false;  // static meshes of at most 65,536 vertices keep 16-bit indices
        long instanceOffset = -1;   // where attributes 4–10 point into the instance stream (−1: unset)
    };
    struct TargetRecord {
        TargetDesc desc;
        std::array<unsigned, 2> colorTex{};
        std::array<unsigned, 2> colorBuffer{};
        unsigned depthBuffer = 0, depthTex = 0;
    };
    void ApplyDrawBuffers();
    void ApplyState(const RenderState& s, bool force);
    bool HasExtension(const char* name) const;

    std::unordered_map<GpuId, MeshRecord> meshes;     // keyed by vertex array name
    std::unordered_map<GpuId, TargetRecord> targets;  // keyed by framebuffer name
    std::string description;
    bool gles = false;
    bool rgb565Renderable = false;
    int maxSamples = 1;
    float maxAnisotropy = 1.0f;
    unsigned emptyVao = 0;
    bool canReleaseCompiler = false;  // glReleaseShaderCompiler: GL 4.1, GLES 2 and later
    bool compiledThisFrame = false;
    unsigned instanceVbo = 0;
    std::size_t instanceBytes = 0;
    // Upload scratch: vertices packed to the device layout, indices narrowed (kept between uploads
    // so that rewriting a rider's skin every frame allocates nothing).
    std::vector<unsigned char> packedVertices;
    std::vector<std::uint16_t> shortIndices;

    // Cached state (see InvalidateState).
    GpuId boundTarget = ~0u;
    int boundColorCount = 1;
    bool secondOutput = true;
    GpuId currentProgram = ~0u;
    std::array<GpuId, 16> boundTextures{};
    int activeUnit = -1;
    RenderState state;
    bool stateKnown = false;
    float biasSlope = 0, biasUnits = 0;
    bool biasKnown = false;
    std::array<int, 4> viewport{-1, -1, -1, -1};
};

}  // namespace qv
