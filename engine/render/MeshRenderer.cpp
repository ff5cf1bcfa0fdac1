/*
 * Resolves a renderer's fields into a mesh and a material, and keeps the renderer listed in its
 * world's RenderScene between OnEnable and OnDisable. Awake fills in what is still missing, while
 * ApplyFields resolves again over what is there. Setters call Unsettle before they swap a mesh or
 * material, because a settled renderer keeps its draw data. Materials come from SharedFor until
 * GetMaterial clones one.
 */
#include "engine/render/MeshRenderer.h"

#include <map>
#include <tuple>

#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/RenderScene.h"
#include "engine/render/ShaderLibrary.h"
#include "engine/render/Texture.h"

namespace qv {

void MeshRenderer::DescribeFields(FieldTableBuilder<MeshRenderer>& b) {
    b.Name("MeshRenderer")
        .Field("mesh", &MeshRenderer::mesh)
        .Field("shader", &MeshRenderer::shader)
        .Field("color", &MeshRenderer::color)
        .Field("texture", &MeshRenderer::texture)
        .Field("castShadows", &MeshRenderer::castShadows)
        .Field("receiveShadows", &MeshRenderer::receiveShadows);
}

std::shared_ptr<Material> MeshRenderer::SharedFor(const std::string& shaderName, const glm::vec4& c,
                                                  const std::string& texturePath) {
    using Key = std::tuple<std::string, float, float, float, float, std::string>;
    // Weak pointers let a material die with its last user; its key stays and is filled again on
    // the next request.
    static std::map<Key, std::weak_ptr<Material>> cache;
    const Key key{shaderName, c.r, c.g, c.b, c.a, texturePath};
    // A new key gets an empty entry here, so unseen and expired materials take the same path
    // below.
    if (auto existing = cache[key].lock()) {
        return existing;
    }
    auto s = ShaderLibrary::Find(shaderName);
    auto m = std::make_shared<Material>(s ? s : ShaderLibrary::Find("Quorvex/Lit"), shaderName);
    m->SetColor(c);
    if (!texturePath.empty()) {
        m->SetMainTexture(Texture::Load(texturePath));
    }
    cache[key] = m;
    return m;
}

void MeshRenderer::Unsettle() {
    if (registeredIn) {
        RenderScene::Of(*registeredIn).renderers.Unsettle(*this);
    }
}

void MeshRenderer::SetMesh(std::shared_ptr<Mesh> value) {
    Unsettle();
    meshData = std::move(value);
}

void MeshRenderer::ApplyFields() {
    Unsettle();
    // An empty name leaves a mesh given through SetMesh in place.
    if (!mesh.empty()) {
        meshData = MeshLibrary::Find(mesh);
    }
    material = SharedFor(shader, color, texture);
    privateMaterial = false;
}

void MeshRenderer::Awake() {
    if (!meshData && !mesh.empty()) {
        meshData = MeshLibrary::Find(mesh);
    }
    if (!material) {
        material = SharedFor(shader, color, texture);
    }
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> value) {
    Unsettle();
    material = std::move(value);
    privateMaterial = false;
}

Material& MeshRenderer::GetMaterial() {
    if (!material) {
        material = SharedFor(shader, color, texture);
    }
    // The flag limits cloning to the first call; ApplyFields and SetSharedMaterial clear it, so
    // the next call clones again.
    if (!privateMaterial) {
        Unsettle();
        material = material->Clone();
        privateMaterial = true;
    }
    return *material;
}

void MeshRenderer::OnEnable() {
    registeredIn = &GetGameObject().GetWorld();
    RenderScene::Of(*registeredIn).renderers.Add(*this);
}

void MeshRenderer::OnDisable() {
    if (registeredIn) {
        RenderScene::Of(*registeredIn).renderers.Remove(*this);
        registeredIn = nullptr;
    }
}

MeshRenderer::~MeshRenderer() {
    // Harmless after an earlier OnDisable, which left registeredIn null.
    OnDisable();
}

}  // namespace qv
