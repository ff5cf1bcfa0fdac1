/*
 * Draws a world's active UI roots in two steps over one shared draw list. Build lays out the roots
 * and lets the visible widgets fill the list with quads; Draw then uploads the whole list as a
 * single mesh and issues a draw call per batch, switching texture and scissor between batches.
 * Build has to come first, as it clears the list and the counters that Draw reads and adds to. The
 * shader and the mesh are kept between frames, and the mesh is tied to the device generation that
 * made it.
 */
#include "engine/ui/UIRenderer.h"

#include <algorithm>

#include <cmath>
#include <glm/common.hpp>

#include <glm/mat4x4.hpp>

#include "engine/core/World.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderLibrary.h"
#include "engine/render/Texture.h"
#include "engine/ui/Font.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/UIRoot.h"

namespace qv {
namespace {

constexpr const char* kShaderName = "Hidden/UI";

// The normal carries two switches, in x (straight-alpha texture) and y (grey). Being per vertex,
// they can differ between quads of one draw call.
const char* kVertex = R"(
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec4 a_Color;
layout(location = 3) in vec2 a_UV;
uniform mat4 qv_MVP;
out vec4 v_Color;
out vec2 v_UV;
out vec2 v_Flags;
void main() {
    v_Color = a_Color;
    v_UV = a_UV;
    v_Flags = a_Normal.xy;
    gl_Position = qv_MVP * vec4(a_Position.xy, 0.0, 1.0);
}
)";

// Colours arrive premultiplied. A straight-alpha texture (a render texture, a picture) is
// premultiplied here; greyed widgets keep their brightness and lose their colour.
const char* kFragment = R"(
in vec4 v_Color;
in vec2 v_UV;
in vec2 v_Flags;
uniform sampler2D _MainTex;
layout(location = 0) out vec4 o_Color;
void main() {
    vec4 t = texture(_MainTex, v_UV);
    if (v_Flags.x > 0.5) {
        t.rgb *= t.a;
    }
    vec4 c = t * v_Color;
    if (v_Flags.y > 0.5) {
        float l = dot(c.rgb, vec3(0.299, 0.587, 0.114));
        c.rgb = vec3(l);
    }
    o_Color = c;
}
)";

std::shared_ptr<Shader> UiShader() {
    if (!ShaderLibrary::Contains(kShaderName)) {
        ShaderSource src;
        src.name = kShaderName;
        src.renderQueue = 4000;
        ShaderSource::Pass pass;
        pass.vertex = kVertex;
        pass.fragment = kFragment;
        pass.state.blend = BlendMode::Premultiplied;
        pass.state.cull = CullMode::Off;
        // With depth neither tested nor written, the order of the indices decides what covers
        // what.
        pass.state.depthTest = DepthTest::Always;
        pass.state.depthWrite = false;
        src.passes.push_back(std::move(pass));
        ShaderLibrary::Register(std::move(src));
    }
    return ShaderLibrary::Find(kShaderName);
}

}  // namespace

UIRenderer::UIRenderer() = default;

UIRenderer::~UIRenderer() {
    ReleaseDeviceResources();
    if (current == this)
        current = nullptr;
}

void UIRenderer::ReleaseDeviceResources() {
    RenderDevice* device = RenderDevice::Current();
    // A mesh id belongs to the device generation that made it; on a newer device the same number
    // could name another mesh, so it is then just forgotten.
    if (mesh && device && device->Generation() == meshGeneration)
        device->DestroyMesh(mesh);
    mesh = 0;
}

void UIRenderer::Render(World& world, Renderer& renderer) {
    RenderTexture* offscreen = renderer.OffscreenTarget();
    const GpuId target = offscreen ? offscreen->Target(renderer.Device()) : 0;
    Render(world, renderer.Device(), target, renderer.OutputSize());
}

void UIRenderer::Render(World& world, RenderDevice& device, GpuId target, glm::ivec2 size) {
    // A zero height would divide by zero in the reference width, W / H × 1280.
    size = glm::max(size, glm::ivec2(1));
    Build(world, size);
    Draw(device, target, size);
}

void UIRenderer::Build(World& world, glm::ivec2 size) {
    // Cleared before the early return, so a world without roots leaves an empty list and Draw
    // stops at once.
    list.Clear();
    stats = Stats{};
    const std::vector<UIRoot*> roots = UIRoot::ActiveRoots(world);
    if (roots.empty())
        return;
    SpriteAtlas::Shared().EnsureBuilt(UIRoot::PixelsPerUnit(size));
    for (UIRoot* root : roots) {
        root->Layout(size);
        for (UIRect* r : root->DrawOrder()) {
            ++stats.widgets;
            if (r->WorldAlpha() <= 0.0f)
                continue;
            if (r->IsClipped() && r->ClipBounds().Empty())
                continue;
            list.SetContext(r->ToRoot(), r->WorldAlpha(), r->WorldTint(), r->WorldGrey(), r->ClipBounds(),
                            r->IsClipped());
            r->Fill(list);
        }
    }
    // Glyphs made while filling go to their textures before anything is drawn.
    Font::FlushAll();
    stats.quads = list.QuadCount();
    stats.batches = static_cast<int>(list.Batches().size());
}

void UIRenderer::Draw(RenderDevice& device, GpuId target, glm::ivec2 size) {
    if (list.Batches().empty())
        return;
    if (!shader)
        shader = UiShader();
    ShaderProgram* program = shader ? shader->Program(device, 0, 0) : nullptr;
    if (!program)
        return;  // the shader logged why
    if (mesh && meshGeneration != device.Generation())
        mesh = 0;
    if (!mesh) {
        mesh = device.CreateMesh(list.Vertices().data(), list.Vertices().size(), list.Indices().data(),
                                 list.Indices().size(), true);
        meshGeneration = device.Generation();
    } else {
        device.UpdateMesh(mesh, list.Vertices().data(), list.Vertices().size(), list.Indices().data(),
                          list.Indices().size());
    }
    if (!mesh)
        return;
    device.BindTarget(target, 0, 0, size.x, size.y);
    device.SetState(shader->PassState(0));
    device.SetDepthBias(0.0f, 0.0f);
    device.UseProgram(program->id);
    // Reference units to clip space: x right, y down, the whole root on the whole target.
    const glm::vec2 ref = UIRoot::ReferenceSize(size);
    glm::mat4 proj(1.0f);
    // x 0 maps to -1 and ref.x to 1; y 0 maps to 1 and ref.y to -1.
    proj[0][0] = 2.0f / ref.x;
    proj[1][1] = -2.0f / ref.y;
    proj[3][0] = -1.0f;
    proj[3][1] = 1.0f;
    device.SetUniform(program->Loc(ShaderBuiltin::MVP), proj);
    int unit = 0;
    const int mainTex = Shader::PropertyToId("_MainTex");
    for (const ShaderProgram::Slot& slot : program->slots)
        if (slot.property == mainTex && slot.kind == ShaderProgram::SlotKind::Texture)
            unit = slot.unit;
    const float ppu = UIRoot::PixelsPerUnit(size);
    Texture* bound = nullptr;
    bool first = true;
    bool scissorOn = false;
    for (const UIDrawList::Batch& b : list.Batches()) {
        // `first` is needed because a batch without a texture holds null, the same as the initial
        // `bound`, and would otherwise bind nothing.
        if (first || b.texture != bound) {
            Texture* tex = b.texture ? b.texture : Texture::White().get();
            GpuId id = tex->Upload(device);
            if (!id)
                id = Texture::White()->Upload(device);
            device.BindTexture(unit, id);
            // Keeps the batch's own pointer, not the white substitute, so a following batch
            // without a texture compares equal.
            bound = b.texture;
            first = false;
            ++stats.textures;
        }
        if (b.clipped) {
            // Rounded outwards so partly covered edge pixels stay: at 1.5 pixels per unit, x from
            // 10.5 to 20.5 is 15.75 to 30.75, giving 15 to 31.
            const int x0 = static_cast<int>(std::floor(b.clip.x * ppu));
            const int x1 = static_cast<int>(std::ceil(b.clip.Right() * ppu));
            const int y0 = static_cast<int>(std::floor(b.clip.y * ppu));
            const int y1 = static_cast<int>(std::ceil(b.clip.Bottom() * ppu));
            // The scissor's y counts from the bottom of the target: with 600 pixels of height, y0
            // 100 and y1 250 give a start of 350 and a height of 150.
            device.SetScissor(true, x0, size.y - y1, x1 - x0, y1 - y0);
            scissorOn = true;
            ++stats.clipped;
        } else if (scissorOn) {
            device.SetScissor(false, 0, 0, 0, 0);
            scissorOn = false;
        }
        device.DrawMesh(mesh, b.firstIndex, b.indexCount);
    }
    // Left on, the last clip would also cut whatever is drawn next on this device.
    if (scissorOn)
        device.SetScissor(false, 0, 0, 0, 0);
}

}  // namespace qv
