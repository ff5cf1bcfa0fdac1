/*
 * Turns a character's look settings into skinned meshes and hands them to the renderers. Awake(),
 * BodyMesh() and GlowMesh() go through MeshesOf(), which looks up Key() in one shared cache and
 * runs the mesh builder on a miss. A new field that changes the shape must therefore also go into
 * Key().
 */
#include "game/presentation/art/CharacterLook.h"

#include <map>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/presentation/art/CharacterMeshBuilder.h"

namespace quorvex {

namespace {
std::map<std::string, CharacterMeshBuilder::Meshes>& Cache() {
    static std::map<std::string, CharacterMeshBuilder::Meshes> cache;
    return cache;
}
// The key leaves out the object's name, so the first object with a look names the meshes that
// later ones share. The returned reference stays valid because std::map does not move its entries
// and nothing here erases them.
const CharacterMeshBuilder::Meshes& MeshesOf(const CharacterLook& look) {
    auto& cache = Cache();
    const std::string key = look.Key();
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.emplace(key, CharacterMeshBuilder::Build(look, look.GetGameObject().Name())).first;
    return it->second;
}
}  // namespace

void CharacterLook::DescribeFields(qv::FieldTableBuilder<CharacterLook>& b) {
    b.Name("CharacterLook")
        .Field("body", &CharacterLook::body)
        .Field("headgear", &CharacterLook::headgear)
        .Field("accessory", &CharacterLook::accessory)
        .Field("primary", &CharacterLook::primary)
        .Field("secondary", &CharacterLook::secondary)
        .Field("skin", &CharacterLook::skin)
        .Field("gear", &CharacterLook::gear)
        .Field("accent", &CharacterLook::accent)
        .Field("shortSleeves", &CharacterLook::shortSleeves)
        .Field("shorts", &CharacterLook::shorts)
        .Field("tier", &CharacterLook::tier);
}

std::string CharacterLook::Key() const {
    std::ostringstream s;
    auto c = [&](const glm::vec4& v) { s << v.r << ',' << v.g << ',' << v.b << ',' << v.a << ';'; };
    s << body << '|' << headgear << '|' << accessory << '|';
    c(primary);
    c(secondary);
    c(skin);
    c(gear);
    c(accent);
    // The flags print as 0 or 1, so the tier can follow without a separator: 012 is long sleeves,
    // shorts, tier 2.
    s << shortSleeves << shorts << tier;
    return s.str();
}

std::shared_ptr<const qv::SkinnedMesh> CharacterLook::BodyMesh() const {
    return MeshesOf(*this).body;
}

std::shared_ptr<const qv::SkinnedMesh> CharacterLook::GlowMesh() const {
    return MeshesOf(*this).glow;
}

void CharacterLook::Awake() {
    const CharacterMeshBuilder::Meshes& m = MeshesOf(*this);
    if (auto* skinR = GetComponent<qv::SkinnedMeshRenderer>())
        skinR->SetSharedMesh(m.body);
    if (qv::GameObject* glow = GetGameObject().Find("Glow"))
        if (auto* glowR = glow->GetComponent<qv::SkinnedMeshRenderer>())
            glowR->SetSharedMesh(m.glow);
}

}  // namespace quorvex
