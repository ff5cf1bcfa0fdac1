/*
 * Stores shader property values as small lists searched linearly by the integer id that
 * Shader::PropertyToId gives for a name. Each material has its own list, and one process-wide list
 * holds the globals. Property setters go through Slot, which finds or adds the entry and raises
 * the revision, while getters go through Find and return a default without adding anything. The
 * fallback from material to global is not made here: a reader asks Find first, then FindGlobal.
 */
#include "engine/render/Material.h"

#include "engine/core/Log.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderLibrary.h"
#include "engine/render/Texture.h"

namespace qv {
namespace {

// A function-local static is built on first use, so globals can be set during static
// initialisation of other code.
std::vector<Material::Property>& Globals() {
    static std::vector<Material::Property> globals;
    return globals;
}

// The returned reference lasts only until another global is added, since push_back may move the
// list. No material's revision changes here, so comparing Revision alone does not reveal a new
// global value.
Material::Property& GlobalSlot(std::string_view name) {
    const int id = Shader::PropertyToId(name);
    for (Material::Property& p : Globals()) {
        if (p.id == id) {
            return p;
        }
    }
    Globals().push_back(Material::Property{});
    Globals().back().id = id;
    return Globals().back();
}

}  // namespace

Material::Material(std::shared_ptr<Shader> s, std::string n) : name(std::move(n)) {
    // Goes through SetShader so that a null shader is replaced before anything uses it.
    SetShader(std::move(s));
    SetVector("_Color", glm::vec4(1.0f));
}

std::shared_ptr<Material> Material::Create(std::string_view shaderName) {
    return std::make_shared<Material>(ShaderLibrary::Find(shaderName), std::string(shaderName));
}

// The property list is copied but the textures in it are shared pointers, so both materials refer
// to the same texture objects. The assignment also replaces the white "_Color" set by the
// constructor.
std::shared_ptr<Material> Material::Clone() const {
    auto copy = std::make_shared<Material>(shader, name);
    copy->properties = properties;
    copy->renderQueue = renderQueue;
    return copy;
}

void Material::SetShader(std::shared_ptr<Shader> value) {
    if (!value) {
        Log::Warning("Material '" + name + "' has no shader; drawn with the error shader");
        value = ShaderLibrary::Error();
    }
    shader = std::move(value);
    ++revision;
}

int Material::PassCount() const {
    return shader ? shader->PassCount() : 0;
}

// Any negative queue means "not set". With a shader queue of 3000, a stored 2450 gives 2450, a
// stored 0 gives 0, and −1 gives 3000 again.
int Material::RenderQueue() const {
    return renderQueue >= 0 ? renderQueue : (shader ? shader->RenderQueue() : 2000);
}

// The revision grows even if the caller then writes an equal value. Use the reference at once:
// adding another property may move the list.
Material::Property& Material::Slot(std::string_view n, bool texture) {
    ++revision;
    const int id = Shader::PropertyToId(n);
    for (Property& p : properties) {
        if (p.id == id) {
            // Once a texture, always a texture: a later SetFloat on the same name must not clear
            // the mark.
            p.isTexture = p.isTexture || texture;
            return p;
        }
    }
    properties.push_back(Property{});
    properties.back().id = id;
    properties.back().isTexture = texture;
    return properties.back();
}

const Material::Property* Material::Lookup(std::string_view n) const {
    return Find(Shader::PropertyToId(n));
}

const Material::Property* Material::Find(int id) const {
    for (const Property& p : properties) {
        if (p.id == id) {
            return &p;
        }
    }
    return nullptr;
}

void Material::SetFloat(std::string_view n, float value) {
    Slot(n, false).value = glm::vec4(value, 0.0f, 0.0f, 0.0f);
}

void Material::SetVector(std::string_view n, const glm::vec4& value) {
    Slot(n, false).value = value;
}

// Null empties the texture but keeps the entry with its scale and offset, so HasProperty still
// returns true.
void Material::SetTexture(std::string_view n, std::shared_ptr<Texture> texture) {
    Slot(n, true).texture = std::move(texture);
}

// Keeps the colour texture obtained now, not the render texture itself.
void Material::SetTexture(std::string_view n, const RenderTexture* texture) {
    SetTexture(n, texture ? texture->ColorTexture() : nullptr);
}

// scaleOffset holds scale in xy and offset in zw. Setting either before the texture creates the
// entry with the other half at its default.
void Material::SetTextureOffset(std::string_view n, const glm::vec2& offset) {
    Property& p = Slot(n, true);
    p.scaleOffset.z = offset.x;
    p.scaleOffset.w = offset.y;
}

void Material::SetTextureScale(std::string_view n, const glm::vec2& scale) {
    Property& p = Slot(n, true);
    p.scaleOffset.x = scale.x;
    p.scaleOffset.y = scale.y;
}

glm::vec4 Material::GetVector(std::string_view n) const {
    const Property* p = Lookup(n);
    return p ? p->value : glm::vec4(0.0f);
}

bool Material::HasMainTexture() const {
    // The id is looked up once per process, which relies on a name keeping its id.
    static const int mainTex = Shader::PropertyToId("_MainTex");
    const Property* p = Find(mainTex);
    return p && p->texture != nullptr;
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view n) const {
    const Property* p = Lookup(n);
    return p ? p->texture : nullptr;
}

glm::vec2 Material::GetTextureOffset(std::string_view n) const {
    const Property* p = Lookup(n);
    return p ? glm::vec2(p->scaleOffset.z, p->scaleOffset.w) : glm::vec2(0.0f);
}

glm::vec2 Material::GetTextureScale(std::string_view n) const {
    const Property* p = Lookup(n);
    return p ? glm::vec2(p->scaleOffset.x, p->scaleOffset.y) : glm::vec2(1.0f);
}

bool Material::HasProperty(std::string_view n) const {
    return Lookup(n) != nullptr;
}

void Material::SetGlobalTexture(std::string_view n, std::shared_ptr<Texture> texture) {
    Property& p = GlobalSlot(n);
    p.isTexture = true;
    p.texture = std::move(texture);
}

void Material::SetGlobalVector(std::string_view n, const glm::vec4& value) {
    GlobalSlot(n).value = value;
}

std::shared_ptr<Texture> Material::GetGlobalTexture(std::string_view n) {
    const Property* p = FindGlobal(Shader::PropertyToId(n));
    return p ? p->texture : nullptr;
}

const Material::Property* Material::FindGlobal(int id) {
    for (const Property& p : Globals()) {
        if (p.id == id) {
            return &p;
        }
    }
    return nullptr;
}

}  // namespace qv
