/*
 * On Awake this component looks up its generated picture and its renderer, then finds or builds a
 * material and hands it to the renderer. The materials sit in a static map that the ArtMaterial
 * objects share. A missing renderer or picture ends Awake with a warning before that map is
 * touched.
 */
#include "game/presentation/ArtMaterial.h"

#include <map>
#include <memory>
#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "game/presentation/ArtTextures.h"

namespace quorvex {

void ArtMaterial::DescribeFields(qv::FieldTableBuilder<ArtMaterial>& b) {
    b.Name("ArtMaterial")
        .Field("texture", &ArtMaterial::texture)
        .Field("shader", &ArtMaterial::shader)
        .Field("color", &ArtMaterial::color)
        .Field("textureScale", &ArtMaterial::textureScale);
}

void ArtMaterial::Awake() {
    auto* renderer = GetComponent<qv::MeshRenderer>();
    auto picture = ArtTextures::Get(texture);
    if (!renderer || !picture) {
        qv::Log::Warning(
            "ArtMaterial on '" + GetGameObject().Path() +
            "': " + (renderer ? "no generated picture '" + texture + "'" : std::string("no MeshRenderer")) +
            "; material unchanged");
        return;
    }
    using Key = std::tuple<std::string, std::string, float, float, float, float, float, float>;
    // Weak pointers let a material die with its last owner; its entry then locks to null and the
    // material is rebuilt under the same key.
    static std::map<Key, std::weak_ptr<qv::Material>> shared;
    // Tiling is part of the key, so one picture tiled in two ways gives two materials.
    const Key key{texture, shader, color.r, color.g, color.b, color.a, textureScale.x, textureScale.y};
    std::shared_ptr<qv::Material> m = shared[key].lock();
    if (!m) {
        m = qv::Material::Create(shader);
        m->SetColor(color);
        m->SetMainTexture(picture);
        m->SetTextureScale("_MainTex", {textureScale.x, textureScale.y});
        shared[key] = m;
    }
    renderer->SetSharedMaterial(m);
}

}  // namespace quorvex
