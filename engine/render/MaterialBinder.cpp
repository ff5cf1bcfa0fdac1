/*
 * Walks the slots of a shader program and sends the device what each one asks for. A slot's
 * property is looked up once, in the material and then among the globals, and the slot's kind
 * picks the part to send: texture, scale and offset, texture size or plain value. Slots of the
 * handled kinds and types are written even without a property, so values left by an earlier draw
 * don't show through.
 */
#include "engine/render/MaterialBinder.h"

#include "engine/render/Material.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace qv {

void MaterialBinder::Bind(RenderDevice& device, const ShaderProgram& program, const Material* material) {
    for (const ShaderProgram::Slot& slot : program.slots) {
        const Material::Property* p = material ? material->Find(slot.property) : nullptr;
        if (!p) {
            p = Material::FindGlobal(slot.property);
        }
        switch (slot.kind) {
            case ShaderProgram::SlotKind::Texture: {
                GpuId id = 0;
                if (p && p->texture) {
                    id = p->texture->Upload(device);
                }
                // Zero covers three cases alike: no property, a property without a texture, and an
                // upload that returned no id.
                if (id == 0) {
                    id = Texture::White()->Upload(device);
                }
                device.BindTexture(slot.unit, id);
                break;
            }
            case ShaderProgram::SlotKind::TextureST:
                device.SetUniform(slot.location, p ? p->scaleOffset : glm::vec4(1.0f, 1.0f, 0.0f, 0.0f));
                break;
            case ShaderProgram::SlotKind::TexelSize: {
                float w = 1.0f, h = 1.0f;
                if (p && p->texture) {
                    w = static_cast<float>(p->texture->Width());
                    h = static_cast<float>(p->texture->Height());
                }
                // A 256 x 128 texture gives (1/256, 1/128, 256, 128). Without a texture both sizes
                // stay 1, so the shader gets finite values.
                device.SetUniform(slot.location, glm::vec4(1.0f / w, 1.0f / h, w, h));
                break;
            }
            case ShaderProgram::SlotKind::Value: {
                const glm::vec4 v = p ? p->value : glm::vec4(0.0f);
                switch (slot.type) {
                    case UniformType::Float:
                        device.SetUniform(slot.location, v.x);
                        break;
                    case UniformType::Vec2:
                        device.SetUniform(slot.location, glm::vec2(v));
                        break;
                    case UniformType::Vec3:
                        device.SetUniform(slot.location, glm::vec3(v));
                        break;
                    case UniformType::Vec4:
                        device.SetUniform(slot.location, v);
                        break;
                    case UniformType::Int:
                        // The cast drops the fraction: 2.9 becomes 2 and -2.9 becomes -2.
                        device.SetUniformInt(slot.location, static_cast<int>(v.x));
                        break;
                    default:
                        break;
                }
                break;
            }
        }
    }
}

}  // namespace qv
