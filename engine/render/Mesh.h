#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Bounds.h"
#include "engine/render/RenderTypes.h"

namespace qv {

class RenderDevice;

/// Triangle geometry kept on the CPU (for rebuilding, bounds and tests) and uploaded to the device
/// on first draw; the upload is cached until the geometry changes or the device is replaced.
/// Share meshes through std::shared_ptr: one box mesh serves every box of a level.
/// With SetReleaseAfterUpload(true) a static mesh frees its CPU copy once it is on the device
/// (the game's scenery would otherwise be held twice); counts and bounds stay readable.
class Mesh {
  public:
    /// An empty mesh; `name` appears in log lines.
    explicit Mesh(std::string name = "");
    /// Frees the device copy (when its device is still the current one).
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    const std::string& Name() const { return name; }

    /// Replaces the geometry. Triangles that name a vertex out of range are dropped with one
    /// warning; a trailing partial triangle is dropped too. Recomputes the bounds.
    void SetGeometry(std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices);
    /// Replaces the vertices alone, keeping the triangle list, by swapping `v` in (it receives the
    /// old vertices, so a caller that rewrites the vertices every frame allocates nothing). With a
    /// different vertex count it falls back to SetGeometry with the current triangles. Recomputes
    /// the bounds.
    void SwapVertices(std::vector<MeshVertex>& v);
    /// The vertices.
    const std::vector<MeshVertex>& Vertices() const { return vertices; }
    /// The triangle list (three indices per triangle).
    const std::vector<std::uint32_t>& Indices() const { return indices; }
    /// Number of triangles (also after the CPU copy was released).
    int TriangleCount() const { return static_cast<int>(indexCount / 3); }
    /// Number of indices a draw of the whole mesh uses (also after the CPU copy was released).
    int IndexCount() const { return static_cast<int>(indexCount); }
    /// False once the CPU copy was released after an upload: Vertices() and Indices() then read
    /// empty. SetGeometry gives the mesh a CPU copy again.
    bool HasCpuGeometry() const { return !released; }
    /// Box around every vertex, in the mesh's own space.
    const Bounds& LocalBounds() const { return bounds; }
    /// Sets every vertex colour (the look of a one-colour part).
    void SetColor(const glm::vec4& color);

    /// Grows whenever the geometry changes (SetGeometry, SwapVertices, SetColor): what drew this
    /// mesh before may need drawing again.
    std::uint64_t Revision() const { return revision; }

    /// Meshes rebuilt every frame (particles, trails) ask the device for streaming storage.
    void SetDynamic(bool dynamic) { this->dynamic = dynamic; }

    /// The device copy, uploading it first when missing or out of date. 0 for an empty mesh, and 0
    /// with one error line for a released mesh asked for by a device other than the one it went to.
    GpuId Upload(RenderDevice& device);

    /// Process-wide: when on, a static (non-dynamic) mesh frees its vertices and indices right
    /// after each upload. Meant for the game's one long-lived device; off by default because
    /// tests and tools make several devices in one run, and a released mesh cannot be uploaded to
    /// a second device. Dynamic meshes always keep their copy (they are rewritten every frame).
    /// Main thread only; meshes already released stay released when it is switched off.
    static void SetReleaseAfterUpload(bool release);
    /// The switch above.
    static bool ReleasesAfterUpload();

  private:
    /// Frees the CPU copy of a static mesh just uploaded, when SetReleaseAfterUpload is on.
    void ReleaseIfAsked();

    std::string name;
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    Bounds bounds;
    std::size_t indexCount = 0;
    bool dynamic = false;
    bool released = false;
    bool releaseWarned = false;
    GpuId gpu = 0;
    std::uint64_t gpuGeneration = 0;
    std::uint64_t revision = 1;
    std::uint64_t uploadedRevision = 0;

    friend class RendererSet;
    void Changed();
    // Settled renderers drawing this mesh (RendererSet): they keep its bounds, so a change to it
    // must reach them although nobody looks at them each frame.
    mutable int settledUsers = 0;
    static inline std::uint64_t settledChanges = 0;
};

}  // namespace qv
