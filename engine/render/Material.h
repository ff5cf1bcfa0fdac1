#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace qv {

class Shader;
class Texture;
class RenderTexture;

/// A shader plus the values of its properties, by name: floats, vectors, colours (all stored as
/// vec4), textures with their scale and offset. Renderers share one material (`SharedMaterial`)
/// unless one asks for a private copy (MeshRenderer::GetMaterial), exactly so that changing one
/// rider's colour does not repaint the others. A shader that reads a property the material does
/// not have gets a global value (Material::SetGlobal*) or else a default: zero, white for "_Color",
/// a white texture, scale 1 and offset 0.
class Material {
  public:
    /// A material drawn with `shader`; null draws the magenta error shader (and says so once).
    explicit Material(std::shared_ptr<Shader> shader, std::string name = "");
    /// A material with the shader named `shaderName` (ShaderLibrary::Find; a missing name logs a
    /// warning and gives the error shader).
    static std::shared_ptr<Material> Create(std::string_view shaderName);
    /// An independent copy with the same shader and values.
    std::shared_ptr<Material> Clone() const;

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    /// The shader (never null: the error shader stands in).
    const std::shared_ptr<Shader>& GetShader() const { return shader; }
    void SetShader(std::shared_ptr<Shader> value);
    /// Number of passes of the shader.
    int PassCount() const;
    /// Draw order bucket: the shader's unless set (>= 3000 draws back to front after opaque).
    int RenderQueue() const;
    void SetRenderQueue(int queue) { renderQueue = queue; }

    /// "_Color" (white by default).
    glm::vec4 Color() const { return GetColor("_Color"); }
    void SetColor(const glm::vec4& value) { SetColor("_Color", value); }
    /// "_MainTex" (null by default).
    std::shared_ptr<Texture> MainTexture() const { return GetTexture("_MainTex"); }
    /// True when "_MainTex" is set; cheap enough for every renderer every frame (no name lookup,
    /// no reference count).
    bool HasMainTexture() const;
    void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }

    void SetFloat(std::string_view name, float value);
    void SetInt(std::string_view name, int value) { SetFloat(name, static_cast<float>(value)); }
    void SetVector(std::string_view name, const glm::vec4& value);
    void SetColor(std::string_view name, const glm::vec4& value) { SetVector(name, value); }
    /// Sets a texture (null clears it back to the default white).
    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);
    /// Sets a render texture's colour picture (null clears).
    void SetTexture(std::string_view name, const RenderTexture* texture);
    /// Scale and offset of a texture property (its "_ST" uniform).
    void SetTextureOffset(std::string_view name, const glm::vec2& offset);
    void SetTextureScale(std::string_view name, const glm::vec2& scale);

    float GetFloat(std::string_view name) const { return GetVector(name).x; }
    int GetInt(std::string_view name) const { return static_cast<int>(GetFloat(name)); }
    /// A vector property, or zero when missing.
    glm::vec4 GetVector(std::string_view name) const;
    glm::vec4 GetColor(std::string_view name) const { return GetVector(name); }
    std::shared_ptr<Texture> GetTexture(std::string_view name) const;
    glm::vec2 GetTextureOffset(std::string_view name) const;
    glm::vec2 GetTextureScale(std::string_view name) const;
    /// True when the property was set on this material.
    bool HasProperty(std::string_view name) const;

    /// Values every material falls back to (the renderer publishes "_CameraDepthNormalsTexture").
    static void SetGlobalTexture(std::string_view name, std::shared_ptr<Texture> texture);
    static void SetGlobalVector(std::string_view name, const glm::vec4& value);
    static void SetGlobalFloat(std::string_view name, float value) {
        SetGlobalVector(name, glm::vec4(value));
    }
    static std::shared_ptr<Texture> GetGlobalTexture(std::string_view name);

    /// One stored property (the renderer reads these by id).
    struct Property {
        int id = -1;
        bool isTexture = false;
        glm::vec4 value{0.0f};
        std::shared_ptr<Texture> texture;
        glm::vec4 scaleOffset{1.0f, 1.0f, 0.0f, 0.0f};
    };
    /// The property with Shader::PropertyToId id, or null.
    const Property* Find(int id) const;
    /// The global property with that id, or null.
    static const Property* FindGlobal(int id);
    /// Grows on every change (lets the renderer skip re-binding an unchanged material).
    std::uint64_t Revision() const { return revision; }

  private:
    Property& Slot(std::string_view name, bool texture);
    const Property* Lookup(std::string_view name) const;

    std::string name;
    std::shared_ptr<Shader> shader;
    std::vector<Property> properties;
    int renderQueue = -1;
    std::uint64_t revision = 1;
};

}  // namespace qv
