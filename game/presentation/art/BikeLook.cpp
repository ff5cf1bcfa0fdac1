/*
 * Turns the look fields of a bike into meshes when the component wakes. Awake makes a text key
 * from the fields, looks it up in a cache shared by all bikes, builds the meshes on a miss and
 * hands them to the child renderers.
 */
#include "game/presentation/art/BikeLook.h"

#include <map>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/presentation/art/BikeMeshBuilder.h"

namespace quorvex {

void BikeLook::DescribeFields(qv::FieldTableBuilder<BikeLook>& b) {
    b.Name("BikeLook")
        .Field("frame", &BikeLook::frame)
        .Field("wheel", &BikeLook::wheel)
        .Field("tyre", &BikeLook::tyre)
        .Field("frameColor", &BikeLook::frameColor)
        .Field("accent", &BikeLook::accent)
        .Field("rimColor", &BikeLook::rimColor)
        .Field("tyreColor", &BikeLook::tyreColor)
        .Field("tier", &BikeLook::tier);
}

// Every field that shapes the mesh has to be written here; one left out would let two different
// looks share a cache entry.
std::string BikeLook::Key() const {
    std::ostringstream s;
    auto c = [&](const glm::vec4& v) { s << v.r << ',' << v.g << ',' << v.b << ',' << v.a << ';'; };
    s << frame << '|' << wheel << '|' << tyre << '|';
    c(frameColor);
    c(accent);
    c(rimColor);
    c(tyreColor);
    s << tier;
    return s.str();
}

void BikeLook::Awake() {
    // Lives until the program ends and keeps its meshes alive through shared pointers. The
    // object's name is not in the key, so a shared mesh carries the name of the bike that built it
    // first.
    static std::map<std::string, BikeMeshBuilder::Meshes> cache;
    const std::string key = Key();
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.emplace(key, BikeMeshBuilder::Build(*this, GetGameObject().Name())).first;
    const BikeMeshBuilder::Meshes& m = it->second;
    const std::pair<const char*, std::shared_ptr<qv::SkinnedMesh>> parts[] = {
        {"Frame", m.frame}, {"Wheels", m.wheels}, {"Glow", m.glow}};
    // A child that is missing or has no skinned renderer is skipped.
    for (const auto& [child, mesh] : parts)
        if (qv::GameObject* o = GetGameObject().Find(child))
            if (auto* r = o->GetComponent<qv::SkinnedMeshRenderer>())
                r->SetSharedMesh(mesh);
}

}  // namespace quorvex
