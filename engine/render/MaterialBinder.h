#pragma once

namespace qv {

class Material;
class RenderDevice;
struct ShaderProgram;

/// Sets the material-driven uniforms of a program: each uniform takes the material's property of
/// the same name, else the global one (Material::SetGlobal*), else the default (zero, a white
/// texture, scale 1 / offset 0). Shared by the scene passes and Graphics::Blit.
class MaterialBinder {
  public:
    /// Binds `material`'s values (null: globals and defaults only) to the current `program`.
    static void Bind(RenderDevice& device, const ShaderProgram& program, const Material* material);
};

}  // namespace qv
