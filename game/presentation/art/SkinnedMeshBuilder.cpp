/*
 * Gathers shapes in one mesh builder per bone, then joins them into a single skinned mesh. Part
 * number, name position and the bone index stored per vertex are the same number, which is what
 * ties a shape to its bone.
 */
#include "game/presentation/art/SkinnedMeshBuilder.h"

namespace quorvex {

// With no names there is still one part, because both Bone() overloads fall back to parts[0].
SkinnedMeshBuilder::SkinnedMeshBuilder(std::vector<std::string> boneNames)
    : names(std::move(boneNames)), parts(names.empty() ? 1 : names.size()) {}

qv::MeshBuilder& SkinnedMeshBuilder::Bone(int index) {
    return parts[index >= 0 && std::size_t(index) < parts.size() ? std::size_t(index) : 0];
}

qv::MeshBuilder& SkinnedMeshBuilder::Bone(const std::string& name) {
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name)
            return parts[i];
    return parts[0];
}

int SkinnedMeshBuilder::VertexCount() const {
    int n = 0;
    for (const qv::MeshBuilder& p : parts)
        n += p.VertexCount();
    return n;
}

std::shared_ptr<qv::SkinnedMesh> SkinnedMeshBuilder::Build(std::string name) const {
    auto out = std::make_shared<qv::SkinnedMesh>();
    out->name = std::move(name);
    out->boneNames = names;
    for (std::size_t b = 0; b < parts.size(); ++b) {
        const std::shared_ptr<qv::Mesh> m = parts[b].Build(out->name);
        // Taken before this part's vertices are appended: after a first part of 8 vertices, index
        // 2 of the next part becomes 10.
        const auto base = std::uint32_t(out->vertices.size());
        out->vertices.insert(out->vertices.end(), m->Vertices().begin(), m->Vertices().end());
        out->vertexBones.insert(out->vertexBones.end(), m->Vertices().size(), std::uint16_t(b));
        for (std::uint32_t i : m->Indices())
            out->indices.push_back(base + i);
    }
    return out;
}

}  // namespace quorvex
