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
    UpdateSkin();
}

void SkinnedMeshRenderer::UpdateSkin() {
    if (!source || source->vertices.empty()) {
        SetMesh(nullptr);
        return;
    }
    const glm::mat4 toLocal = glm::inverse(GetTransform().LocalToWorld());
    std::vector<glm::mat4> matrices(bones.size());
    std::vector<bool> present(bones.size(), false);
    bool any = false;
    for (std::size_t i = 0; i < bones.size(); ++i) {
        if (GameObject* b = bones[i].Get(); b && !b->IsDestroying()) {
            matrices[i] = toLocal * b->GetTransform().LocalToWorld();
            present[i] = true;
            any = true;
        }
    }
    if (!any) {
        SetMesh(nullptr);
        return;
    }
    work.resize(source->vertices.size());
    for (std::size_t v = 0; v < work.size(); ++v) {
        const MeshVertex& in = source->vertices[v];
        MeshVertex& out = work[v];
        out = in;
        const std::size_t bi = v < source->vertexBones.size() ? source->vertexBones[v] : 0;
        if (bi >= matrices.size() || !present[bi]) {
            // All three corners of a part's triangles share its bone: collapsed, they draw nothing.
            out.position = glm::vec3(0.0f);
            continue;
        }
        const glm::mat4& m = matrices[bi];
        out.position = glm::vec3(m * glm::vec4(in.position, 1.0f));
        const glm::vec3 n = glm::mat3(m) * in.normal;
        const float len = glm::length(n);
        out.normal = len > 0.0f ? n / len : in.normal;
    }
    posed->SetGeometry(work, source->indices);
    SetMesh(posed);
}

}  // namespace qv
