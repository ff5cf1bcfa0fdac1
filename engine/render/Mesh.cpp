/*
 * Keeps a mesh's geometry in main memory and copies it to the render device only when Upload is
 * called. Edits just raise the revision, and Upload compares it with the last uploaded one to
 * choose between creating, updating or reusing the device mesh. Static meshes may drop their
 * main-memory copy after an upload, and from then on only the device holds the geometry until
 * SetGeometry supplies more.
 */
#include "engine/render/Mesh.h"

#include "engine/core/Log.h"
#include "engine/render/RenderDevice.h"

namespace qv {
namespace {
bool g_releaseAfterUpload = false;
}

// One flag for all meshes, read at each upload; changing it does not affect copies already freed.
void Mesh::SetReleaseAfterUpload(bool release) {
    g_releaseAfterUpload = release;
}

bool Mesh::ReleasesAfterUpload() {
    return g_releaseAfterUpload;
}

Mesh::Mesh(std::string name) : name(std::move(name)) {}

Mesh::~Mesh() {
    RenderDevice* device = RenderDevice::Current();
    // An id belongs to the device generation that issued it; on a later device the same number
    // could name another mesh.
    if (gpu != 0 && device && device->Generation() == gpuGeneration) {
        device->DestroyMesh(gpu);
    }
}

void Mesh::SetGeometry(std::vector<MeshVertex> v, std::vector<std::uint32_t> i) {
    vertices = std::move(v);
    // Builders grow their vectors by doubling: without this a mesh could hold up to twice its size.
    vertices.shrink_to_fit();
    released = false;
    releaseWarned = false;
    indices.clear();
    indices.reserve(i.size());
    // Rounds down to whole triangles: 10 indices give 9, and the odd one counts as dropped.
    const std::size_t whole = i.size() / 3 * 3;
    std::size_t dropped = i.size() - whole;
    for (std::size_t t = 0; t < whole; t += 3) {
        if (i[t] < vertices.size() && i[t + 1] < vertices.size() && i[t + 2] < vertices.size()) {
            indices.insert(indices.end(), {i[t], i[t + 1], i[t + 2]});
        } else {
            dropped += 3;
        }
    }
    // Kept apart from the vector so that the count survives ReleaseIfAsked.
    indexCount = indices.size();
    if (dropped > 0) {
        Log::Warning("Mesh '" + name + "': " + std::to_string(dropped) +
                     " indices name missing vertices or end a partial triangle; dropped");
    }
    bounds = Bounds{};
    for (const MeshVertex& vert : vertices) {
        bounds.Encapsulate(vert.position);
    }
    Changed();
}

void Mesh::SwapVertices(std::vector<MeshVertex>& v) {
    if (v.size() != vertices.size() || vertices.empty()) {
        // Both arguments are passed as copies, so clearing the member indices inside SetGeometry
        // does not empty its input, and the caller's vector stays as it was.
        SetGeometry(v, indices);
        return;
    }
    // With an equal vertex count the indices stay valid. The caller gets the old buffer back and
    // can refill it without allocating.
    vertices.swap(v);
    bounds = Bounds{};
    for (const MeshVertex& vert : vertices) {
        bounds.Encapsulate(vert.position);
    }
    Changed();
}

void Mesh::SetColor(const glm::vec4& color) {
    if (released) {
        Log::Warning("Mesh '" + name + "': colour change after its geometry was released; ignored");
        return;
    }
    // Adding 0.5 rounds to nearest, as the conversion truncates: 0.5 becomes 128 and 1.0 becomes
    // 255. The clamp keeps the result within a byte.
    const glm::u8vec4 c(glm::clamp(color, 0.0f, 1.0f) * 255.0f + 0.5f);
    for (MeshVertex& v : vertices) {
        v.color = c;
    }
    Changed();
}

void Mesh::Changed() {
    ++revision;
    if (settledUsers > 0) {
        ++settledChanges;
    }
}

GpuId Mesh::Upload(RenderDevice& device) {
    if (indexCount == 0) {
        return 0;
    }
    if (gpu != 0 && gpuGeneration == device.Generation()) {
        // A released mesh has empty vectors, so there is nothing to update from.
        if (uploadedRevision != revision && !released) {
            device.UpdateMesh(gpu, vertices.data(), vertices.size(), indices.data(), indices.size());
            uploadedRevision = revision;
            ReleaseIfAsked();
        }
        return gpu;
    }
    if (released) {
        if (!releaseWarned) {
            Log::Error("Mesh '" + name +
                       "': its geometry was freed after the upload to an earlier device; it cannot be "
                       "drawn on this one");
            releaseWarned = true;
        }
        return 0;
    }
    gpu = device.CreateMesh(vertices.data(), vertices.size(), indices.data(), indices.size(), dynamic);
    gpuGeneration = device.Generation();
    uploadedRevision = revision;
    // If creation failed, the geometry is kept and the next call tries again.
    if (gpu != 0) {
        ReleaseIfAsked();
    }
    return gpu;
}

void Mesh::ReleaseIfAsked() {
    // After every upload, not only the first: new geometry given to an uploaded mesh goes too.
    if (!dynamic && g_releaseAfterUpload) {
        // Swapping with an empty temporary frees the memory; clear() would keep the capacity.
        std::vector<MeshVertex>().swap(vertices);
        std::vector<std::uint32_t>().swap(indices);
        released = true;
    }
}

}  // namespace qv
