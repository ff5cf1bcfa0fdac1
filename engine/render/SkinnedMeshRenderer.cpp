/*
 * Poses a bone-bound mesh on the CPU and hands the result to the base renderer as an ordinary
 * mesh. UpdateSkin does the work: it builds one matrix per bone relative to this object, moves
 * each vertex by its single bone and writes the result into `posed`. It runs when the mesh or the
 * bones are set, and in LateUpdate while posing is enabled.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"

namespace qv {

void SkinnedMeshRenderer::DescribeFields(FieldTableBuilder<SkinnedMeshRenderer>& b) {
    b.Name("SkinnedMeshRenderer")
        .Field("shader", &MeshRenderer::shader)
        .Field("color", &MeshRenderer::color)
        .Field("texture", &MeshRenderer::texture)
        .Field("castShadows", &MeshRenderer::castShadows)
        .Field("receiveShadows", &MeshRenderer::receiveShadows)
        .Field("updateWhenOffscreen", &SkinnedMeshRenderer::updateWhenOffscreen);
}

void SkinnedMeshRenderer::SetSharedMesh(std::shared_ptr<const SkinnedMesh> value) {
    source = std::move(value);
    if (source && bones.size() != source->boneNames.size())
        bones.resize(source->boneNames.size());
    if (!posed) {
        posed = std::make_shared<Mesh>(source ? source->name : "Skinned");
        posed->SetDynamic(true);
    }
    UpdateSkin();
}

void SkinnedMeshRenderer::SetBones(const std::vector<Transform*>& value) {
    bones.clear();
    // A null transform still takes a place in the list, because vertices refer to bones by
    // position.
    for (Transform* t : value)
        bones.emplace_back(t ? &t->GetGameObject() : nullptr);
    if (source && bones.size() < source->boneNames.size())
        bones.resize(source->boneNames.size());
    UpdateSkin();
}

std::vector<Transform*> SkinnedMeshRenderer::Bones() const {
    std::vector<Transform*> out;
    for (const Ref<GameObject>& b : bones)
        out.push_back(b ? &b->GetTransform() : nullptr);
    return out;
}

void SkinnedMeshRenderer::LateUpdate() {
    if (posingEnabled)
        UpdateSkin();
}

void SkinnedMeshRenderer::UpdateSkin() {
    if (!source || source->vertices.empty()) {
        SetMesh(nullptr);
        return;
    }
    const glm::mat4 toLocal = glm::inverse(GetTransform().LocalToWorld());
    // Every entry is reset, so a bone that has gone leaves no matrix from the previous pose.
    matrices.assign(bones.size(), BoneMatrix{});
    bool any = false;
    for (std::size_t i = 0; i < bones.size(); ++i) {
        if (GameObject* b = bones[i].Get(); b && !b->IsDestroying()) {
            BoneMatrix& m = matrices[i];
            m.point = toLocal * b->GetTransform().LocalToWorld();
            const glm::mat3 r(m.point);
            // The first axis length stands for the scale of all three: at a uniform scale of 2,
            // dividing by 2 leaves a pure rotation and normals keep their length.
            const float s = glm::length(r[0]);
            m.normal = s > 0.0f ? r * (1.0f / s) : r;
            m.present = true;
            any = true;
        }
    }
    if (!any) {
        SetMesh(nullptr);
        return;
    }
    const std::size_t n = source->vertices.size();
    work.resize(n);
    const bool hasBones = source->vertexBones.size() >= n;
    for (std::size_t v = 0; v < n; ++v) {
        const MeshVertex& in = source->vertices[v];
        MeshVertex& out = work[v];
        out.color = in.color;
        out.uv = in.uv;
        // Without a bone index for every vertex, the whole mesh follows bone 0.
        const std::size_t bi = hasBones ? source->vertexBones[v] : 0;
        if (bi >= matrices.size() || !matrices[bi].present) {
            // All three corners of a part's triangles share its bone: collapsed, they draw nothing.
            out.position = glm::vec3(0.0f);
            out.normal = in.normal;
            continue;
        }
        const BoneMatrix& m = matrices[bi];
        // With w = 1 the bone's offset applies: an unrotated, unscaled bone at x = 3 takes a
        // vertex at x = 1 to x = 4. The normal uses the 3×3 part, which has no offset.
        out.position = glm::vec3(m.point * glm::vec4(in.position, 1.0f));
        out.normal = m.normal * in.normal;
    }
    if (posed->Vertices().size() == n && !posed->Indices().empty())
        posed->SwapVertices(work);
    else
        posed->SetGeometry(work, source->indices);
    SetMesh(posed);
}

}  // namespace qv
