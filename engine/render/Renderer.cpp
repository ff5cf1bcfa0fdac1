/*
 * Draws one World per Render call, camera by camera, and can read the picture back. Gather and
 * then GatherSettled fill the shared list of draw items; batches refer to it by index, so it must
 * not change once the cameras start drawing. For each camera RenderCamera culls and sorts the
 * items, refreshes the shadow map, draws the scene and passes the result through the image
 * effects. Instance data goes through one scratch buffer that the shadow pass and the scene pass
 * fill in turn. Device handles are kept with the device generation they were made under and are
 * not used after it changes.
 */
#include "engine/render/Renderer.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_inverse.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/GlRenderDevice.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialBinder.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderEnvironment.h"
#include "engine/render/RenderPoses.h"
#include "engine/render/RenderScene.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderLibrary.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture.h"

namespace qv {

// What one camera needs while it is drawn. SetupFrame fills the size, matrices and axes;
// RenderCamera adds the stamp, the shadow data and the batches, whose numbers are indices into the
// item list.
struct Renderer::CameraFrame {
    Camera* camera = nullptr;
    int width = 1, height = 1;
    glm::mat4 view{1.0f}, proj{1.0f}, viewProj{1.0f}, invViewProj{1.0f};
    glm::vec3 position{0.0f}, forward{0, 0, 1}, up{0, 1, 0}, right{1, 0, 0};
    bool shadows = false;
    bool softShadows = false;
    ShadowProjection shadow;
    // Compared with the stamp kept in a shader program, so that UseProgram uploads the camera's
    // constants once per program and camera.
    std::uint64_t stamp = 0;
    std::vector<Renderer::Batch> opaque, transparent;
};

namespace {

const RenderEnvironment& DefaultEnvironment() {
    static const RenderEnvironment env;
    return env;
}

bool ClearsColor(CameraClearFlags f) {
    return f == CameraClearFlags::Skybox || f == CameraClearFlags::SolidColor;
}

// Normals take the inverse transpose of the upper 3x3 so that they stay perpendicular to a
// stretched surface: a scale of (2, 1, 1) scales normals by (0.5, 1, 1). The columns are padded to
// four floats.
InstanceData MakeInstance(const glm::mat4& world) {
    InstanceData d;
    for (int c = 0; c < 4; ++c) {
        d.model[c] = world[c];
    }
    const glm::mat3 n = glm::inverseTranspose(glm::mat3(world));
    for (int c = 0; c < 3; ++c) {
        d.normal[c] = glm::vec4(n[c], 0.0f);
    }
    return d;
}

// Clamps first so that bright colours do not wrap round, then adds a half because the conversion
// cuts off the fraction: 0.5 becomes 128 and 1.0 becomes 255.
glm::u8vec4 ToBytes(const glm::vec4& c) {
    return glm::u8vec4(glm::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

Renderer::Renderer(std::unique_ptr<RenderDevice> d) : device(std::move(d)) {
    // A null argument turns into the device that draws nothing, so the other methods use the
    // device without testing it.
    if (!device) {
        device = std::make_unique<NullRenderDevice>();
    }
    screen = RenderTexture::WrapScreen(outputSize.x, outputSize.y);
    defaultMaterial = Material::Create("Quorvex/Lit");
    skyMaterial = Material::Create("Quorvex/Sky");
    // A smooth unit sphere (shared vertices): the sky shader colours it by direction.
    {
        // The grid has 17 rows of 33 vertices, 561 in all: the last column repeats the positions
        // of the first to close the seam. The rows run from the south pole (latitude -pi/2) to the
        // north pole.
        constexpr int kSegments = 32, kRings = 16;
        std::vector<MeshVertex> v;
        std::vector<std::uint32_t> idx;
        for (int r = 0; r <= kRings; ++r) {
            const float lat = glm::pi<float>() * (static_cast<float>(r) / kRings - 0.5f);
            for (int s = 0; s <= kSegments; ++s) {
                const float lon = glm::two_pi<float>() * static_cast<float>(s) / kSegments;
                MeshVertex mv;
                mv.position = {std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon)};
                v.push_back(mv);
            }
        }
        for (int r = 0; r < kRings; ++r) {
            for (int s = 0; s < kSegments; ++s) {
                // a and b are the same column in neighbouring rows, and a row is kSegments + 1 =
                // 33 vertices long. For r = 1 and s = 2 that gives a = 35 and b = 68, and the quad
                // becomes triangles (35, 68, 36) and (36, 68, 69).
                const auto a = static_cast<std::uint32_t>(r * (kSegments + 1) + s);
                const auto b = a + kSegments + 1;
                idx.insert(idx.end(), {a, b, a + 1, a + 1, b, b + 1});
            }
        }
        skyDome = std::make_shared<Mesh>("SkyDome");
        skyDome->SetGeometry(std::move(v), std::move(idx));
    }
    shadowMaterial = Material::Create("Hidden/ShadowCaster");
}

// Gives back what was made on the device while the device still exists. Handles from an earlier
// generation are skipped, because after a device change the same number may belong to something
// else.
Renderer::~Renderer() {
    RenderTexture::ClearPool();
    offscreenTarget.reset();
    if (shadowTarget && shadowTargetGeneration == device->Generation()) {
        device->DestroyTarget(shadowTarget);
    }
    if (particleMesh && particleMeshGeneration == device->Generation()) {
        device->DestroyMesh(particleMesh);
    }
}

std::unique_ptr<Renderer> Renderer::CreateGl(bool gles) {
    return std::make_unique<Renderer>(std::make_unique<GlRenderDevice>(gles));
}

std::unique_ptr<Renderer> Renderer::CreateNull() {
    return std::make_unique<Renderer>(std::make_unique<NullRenderDevice>());
}

bool Renderer::IsNull() const {
    return device->IsNull();
}

void Renderer::SetOutputSize(glm::ivec2 size) {
    // A minimised window can report 0 x 0. At least one pixel each way keeps the aspect ratio,
    // which divides by the height, finite.
    outputSize = glm::max(size, glm::ivec2(1));
    screen->Resize(outputSize.x, outputSize.y);
    if (offscreenTarget) {
        offscreenTarget->Resize(outputSize.x, outputSize.y);
    }
}

// Switching off keeps the target for the next time, and SetOutputSize goes on resizing it
// meanwhile. It is made here, on first use, at the current output size.
void Renderer::SetOffscreen(bool value) {
    offscreen = value;
    if (offscreen && !offscreenTarget) {
        offscreenTarget = std::make_unique<RenderTexture>(outputSize.x, outputSize.y, 24);
    }
}

namespace {
// Frames in a row a renderer must be drawn from its pose cache before it settles: an object that
// pauses between moves would otherwise go in and out of the grid.
constexpr int kSettleFrames = 30;
// Unique across renderers, so that two of them drawing one world never mistake each other's marks.
std::uint64_t gatherStamps = 0;
}  // namespace

// Second half of making an item: the caller has already filled in the mesh, the world matrix and
// the bounds. Takes the item by reference to complete it, then stores a copy in the list.
void Renderer::PushItem(DrawItem& item, MeshRenderer& r) {
    // Read at every draw, settled or not: a material, layer or shadow switch shows at once.
    item.material = r.SharedMaterial() ? r.SharedMaterial().get() : defaultMaterial.get();
    // Queues from 3000 up are treated as transparent throughout: drawn one by one after the sky,
    // and left out of the shadow map.
    item.queue = item.material->RenderQueue();
    item.layer = r.GetGameObject().Layer();
    item.castShadows = r.castShadows;
    item.receiveShadows = r.receiveShadows;
    item.hasMainTex = item.material->HasMainTexture();
    item.order = r.sceneOrder;
    // Tells GatherSettled that this renderer already has an item in the current frame.
    r.gatherMark = gatherStamp;
    items.push_back(item);
}

// Makes an item for one renderer and returns false, adding nothing, when there is no mesh, no
// triangle or no device copy. fromCache reports whether the stored pose was still good; on the
// frame that fills the cache it is false, so a still object first counts as still one frame later.
bool Renderer::AddItem(MeshRenderer& r, float alpha, bool& fromCache) {
    fromCache = false;
    const std::shared_ptr<Mesh>& mesh = r.GetMesh();
    if (!mesh || mesh->TriangleCount() == 0) {
        return false;
    }
    DrawItem item;
    item.renderer = &r;
    item.gpuMesh = mesh->Upload(*device);
    if (item.gpuMesh == 0) {
        return false;
    }
    item.meshRevision = mesh->Revision();
    item.indexCount = mesh->IndexCount();
    MeshRenderer::PoseCache& pose = r.poseCache;
    const std::uint64_t stamp = r.GetTransform().WorldStamp();
    const Bounds& local = mesh->LocalBounds();
    // Any one of these can make the stored matrix or bounds wrong: a move anywhere up the
    // transform chain, a pose registered or removed, another mesh, or the same mesh reshaped so
    // that its local bounds differ. The last case keeps the mesh pointer, which is why the bounds
    // are compared too.
    if (pose.valid && pose.stamp == stamp && pose.poseGeneration == RenderPoses::Generation() &&
        pose.mesh == mesh.get() && pose.localBounds.min == local.min && pose.localBounds.max == local.max) {
        item.world = pose.world;
        item.bounds = pose.bounds;
        fromCache = true;
    } else {
        bool posed = false;
        item.world = RenderPoses::WorldMatrix(r.GetTransform(), alpha, posed);
        item.bounds = local.Transformed(item.world);
        // A posed renderer moves with its body between transform writes: never kept.
        pose = {!posed, stamp, RenderPoses::Generation(), mesh.get(), local, item.world, item.bounds};
    }
    PushItem(item, r);
    return true;
}

// First half of collecting the items: takes the renderers in the moving part of the set and
// settles those that have held still long enough. Must run before GatherSettled, which relies on
// the light, the stamp and the items prepared here.
void Renderer::Gather(World& world, float alpha) {
    items.clear();
    RenderScene& scene = RenderScene::Of(world);
    // The light that was enabled first lights the whole scene. With none the pointer is null,
    // which means no shadows and a black light colour.
    light = scene.lights.empty() ? nullptr : scene.lights.front();
    environment = scene.environments.empty() ? nullptr : scene.environments.front();
    RendererSet& set = scene.renderers;
    // Comes before Moving() is read, so that settled renderers which have changed are back in the
    // moving part and are gathered in this loop.
    set.CatchUp(world);
    gatherStamp = ++gatherStamps;
    settleScratch.clear();
    for (MeshRenderer* r : set.Moving()) {
        bool fromCache = false;
        if (!AddItem(*r, alpha, fromCache) || !fromCache) {
            // One miss starts the count again: after 29 still frames and one move, another 30
            // cached frames are needed.
            r->stillFrames = 0;
            continue;
        }
        // Skinned meshes change shape under a still transform: they stay moving.
        if (++r->stillFrames >= kSettleFrames && !dynamic_cast<SkinnedMeshRenderer*>(r)) {
            // The last item is the one AddItem has just pushed for this renderer.
            const DrawItem& item = items.back();
            settleScratch.emplace_back(r, item.castShadows && item.queue < 3000);
        }
    }
    // Done after the loop because settling takes renderers out of the part that the loop walks.
    // Their items for this frame are already in the list, and the gather mark keeps GatherSettled
    // from adding them again.
    for (auto [r, caster] : settleScratch) {
        set.Settle(*r, caster);
    }
}

// A true result also guarantees that light is not null; GatherSettled and RenderCamera dereference
// it on the strength of this test. A map size of 0 means shadows are switched off in the settings.
bool Renderer::WantsShadows(const Camera& camera) const {
    return light && light->shadows != LightShadows::None && light->intensity > 0.0f && camera.renderShadows &&
           RenderSettings::ShadowMapSize() > 0;
}

// Second half of collecting: adds the settled renderers that lie in some camera's view volume or
// in the light volume fitted to it, so the cost follows what is seen and not the size of the
// world. Afterwards it restores the drawing order and counts what was left out.
void Renderer::GatherSettled(World& world, const std::vector<Camera*>& cameras, float alpha) {
    RendererSet& set = RenderScene::Of(world).renderers;
    unsettleScratch.clear();
    // A settled renderer's pose cache holds by construction (whatever could change it brings the
    // renderer back to the moving part first), so its item is made without looking up the chain.
    auto take = [&](MeshRenderer& r) {
        // Overlapping volumes report the same renderer more than once, for example two cameras or
        // a camera and its light. The mark lets it in the first time only; a second item would
        // draw it twice.
        if (r.gatherMark == gatherStamp) {
            return;
        }
        const MeshRenderer::PoseCache& pose = r.poseCache;
        const std::shared_ptr<Mesh>& mesh = r.GetMesh();
        DrawItem item;
        // The cached pose belongs to one mesh. If the renderer now has another mesh or none, the
        // id stays 0 and the slower path below works everything out afresh.
        item.gpuMesh = mesh && mesh.get() == pose.mesh ? mesh->Upload(*device) : 0;
        if (item.gpuMesh == 0) {
            bool fromCache = false;
            // A renderer whose item had to be rebuilt is still drawn this frame, but it no longer
            // fits its place among the settled ones, so it is noted for return to the moving part.
            // The same goes for one that can no longer be drawn.
            if (!AddItem(r, alpha, fromCache) || !fromCache) {
                unsettleScratch.push_back(&r);
            }
            return;
        }
        item.renderer = &r;
        item.meshRevision = mesh->Revision();
        item.indexCount = mesh->IndexCount();
        item.world = pose.world;
        item.bounds = pose.bounds;
        PushItem(item, r);
    };
    if (set.SettledCount() > 0) {
        for (Camera* camera : cameras) {
            CameraFrame frame;
            SetupFrame(*camera, frame);
            set.Query(Frustum(frame.viewProj), take);
            if (WantsShadows(*camera)) {
                // Starts from the bounds of the settled casters, seen or not, and adds the items
                // gathered so far. RenderShadowMap forms its bounds in the same way, so both fit
                // the light volume to the same kind of input.
                Bounds casters = set.CasterBounds();
                for (const DrawItem& item : items) {
                    if (item.castShadows && item.queue < 3000) {
                        casters.Encapsulate(item.bounds);
                    }
                }
                const ShadowProjection shadow =
                    casters.IsEmpty() ? ShadowProjection{}
                                      : FitShadow(frame, *light, casters, RenderSettings::ShadowMapSize());
                if (shadow.valid) {
                    // An object outside the view can still throw its shadow into it, so the light
                    // volume is searched as well as the view volume.
                    set.Query(Frustum(shadow.viewProjection), take);
                }
            }
        }
    }
    // Waits until the queries are over, because it changes the set they walk through.
    for (MeshRenderer* r : unsettleScratch) {
        set.Unsettle(*r);
    }
    // The order the renderers were enabled in, as when every one was gathered each frame: batches
    // and ties in the depth sorts come out the same.
    // Sorted by key and index, then moved once: the items themselves are too big to swap around.
    orderScratch.clear();
    // Pairs each order with its place in the list: orders 7, 2, 5 give (7,0), (2,1), (5,2), which
    // sort to places 1, 2, 0. Equal orders fall back to the place, so the result is fixed.
    for (std::size_t i = 0; i < items.size(); ++i) {
        orderScratch.emplace_back(items[i].order, static_cast<std::uint32_t>(i));
    }
    std::sort(orderScratch.begin(), orderScratch.end());
    sortedScratch.clear();
    for (const auto& [order, index] : orderScratch) {
        sortedScratch.push_back(items[index]);
    }
    // Swapping keeps the memory of both lists for the next frame. From here to the end of the
    // frame the positions in items are final, and the batches may store them.
    items.swap(sortedScratch);
    int settledTaken = 0;
    for (const DrawItem& item : items) {
        // A cell of 0 or more means the renderer is still settled. This has to follow the Unsettle
        // loop so that both numbers describe the same state: with 100 settled and 30 of them in
        // the list, 70 are unseen.
        settledTaken += item.renderer->cell >= 0 ? 1 : 0;
    }
    settledUnseen = static_cast<int>(set.SettledCount()) - settledTaken;
}

// Draws one frame. alpha is handed on to RenderPoses, which places bodies with it. The items are
// collected once for the whole frame, and the cameras then share them.
void Renderer::Render(World& world, float alpha) {
    // Whatever drew since the last frame (an overlay, the UI) may have changed GL state.
    device->InvalidateState();
    device->ResetStats();
    stats = RenderStats{};
    RenderTexture::CollectTemporaries();
    currentWorld = &world;
    Gather(world, alpha);
    // A copy is sorted, so the scene's own list keeps the order of enabling. Cameras of equal
    // depth are drawn in that order because the sort is stable.
    std::vector<Camera*> cameras = RenderScene::Of(world).cameras;
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    GatherSettled(world, cameras, alpha);
    for (Camera* camera : cameras) {
        RenderCamera(*camera);
    }
    // Remembered so that ReadPixels reads the target of this frame even if SetOffscreen is called
    // before the next one.
    lastOutput = offscreen ? offscreenTarget.get() : screen.get();
    stats.device = device->Stats();
    device->EndFrame();
    // RenderShadowMap and DrawParticles dereference this pointer, so they may run only inside
    // Render.
    currentWorld = nullptr;
}

// Makes a program current and, the first time it is used for this camera, uploads the constants of
// camera, light, sky, fog, time and shadow. Callers set what belongs to an object or material
// afterwards.
void Renderer::UseProgram(CameraFrame& frame, ShaderProgram& p) {
    device->UseProgram(p.id);
    // Done at every switch, before the early return: texture units belong to the device and not to
    // the program, so a draw in between may have put another texture in this one.
    if (frame.shadows && p.shadowMapUnit >= 0) {
        device->BindTexture(p.shadowMapUnit, shadowTexture);
    }
    // A program keeps its uniform values while others are in use. Five batches with one program
    // therefore upload the constants once, and the next camera uploads them again under a new
    // stamp.
    if (p.frameStamp == frame.stamp) {
        return;
    }
    p.frameStamp = frame.stamp;
    const RenderEnvironment& env = environment ? *environment : DefaultEnvironment();
    const Camera& cam = *frame.camera;
    device->SetUniform(p.Loc(ShaderBuiltin::View), frame.view);
    device->SetUniform(p.Loc(ShaderBuiltin::ViewProj), frame.viewProj);
    device->SetUniform(p.Loc(ShaderBuiltin::InvViewProj), frame.invViewProj);
    device->SetUniform(p.Loc(ShaderBuiltin::CameraPos), frame.position);
    // Keeps the far plane beyond the near one: near 0.3 with far 0.1 gives 0.31. The reciprocal is
    // sent along so that shaders need not divide.
    const float farP = std::max(cam.farClipPlane, cam.nearClipPlane + 0.01f);
    device->SetUniform(p.Loc(ShaderBuiltin::ProjectionParams),
                       glm::vec4(cam.nearClipPlane, farP, 1.0f / farP, 0.0f));
    const float w = static_cast<float>(frame.width), h = static_cast<float>(frame.height);
    device->SetUniform(p.Loc(ShaderBuiltin::ScreenParams), glm::vec4(w, h, 1.0f / w, 1.0f / h));
    glm::vec3 lightDir(0.0f, 1.0f, 0.0f), lightColor(0.0f);
    if (light) {
        // Points from the surface towards the light, the opposite of the way the light shines.
        // Without a light the direction is straight up and the colour is black.
        lightDir = -light->GetTransform().Forward();
        lightColor = glm::vec3(light->color) * std::max(0.0f, light->intensity);
    }
    device->SetUniform(p.Loc(ShaderBuiltin::LightDir), lightDir);
    device->SetUniform(p.Loc(ShaderBuiltin::LightColor), lightColor);
    device->SetUniform(p.Loc(ShaderBuiltin::AmbientSky), glm::vec3(env.ambientSkyColor));
    device->SetUniform(p.Loc(ShaderBuiltin::AmbientGround), glm::vec3(env.ambientGroundColor));
    device->SetUniform(p.Loc(ShaderBuiltin::FogColor), env.fogColor);
    // The default fog from 45 to 160 gives a span of 115, and the shader gets 1/115 as its scale.
    // The lower limit keeps the division finite when the end is not beyond the start.
    const float span = std::max(0.01f, env.fogEnd - env.fogStart);
    device->SetUniform(p.Loc(ShaderBuiltin::FogParams),
                       glm::vec4(env.fogStart, 1.0f / span, env.fog ? 1.0f : 0.0f, 0.0f));
    device->SetUniform(p.Loc(ShaderBuiltin::SkyTop), env.skyTopColor);
    device->SetUniform(p.Loc(ShaderBuiltin::SkyHorizon), env.skyHorizonColor);
    device->SetUniform(p.Loc(ShaderBuiltin::SkyBottom), env.skyBottomColor);
    const float t = static_cast<float>(Time::GameTime());
    device->SetUniform(p.Loc(ShaderBuiltin::Time), glm::vec4(t, std::sin(t), std::cos(t), Time::DeltaTime()));
    if (frame.shadows) {
        device->SetUniform(p.Loc(ShaderBuiltin::ShadowMatrix), frame.shadow.lookup);
        const float strength = light ? std::clamp(light->shadowStrength, 0.0f, 1.0f) : 0.0f;
        // The light's setting counts in shadow texels and is turned into world units here: a bias
        // of 1.5 with texels 0.04 wide gives 0.06. Coarser maps thus get a larger offset.
        const float normalBias = light ? light->shadowNormalBias * frame.shadow.texelWorldSize : 0.0f;
        device->SetUniform(
            p.Loc(ShaderBuiltin::ShadowParams),
            glm::vec4(strength, normalBias, 1.0f / static_cast<float>(std::max(1, shadowSize)), 0.0f));
    }
}

// Leaves shadowTarget and shadowTexture valid for the current device and size, or both 0 when the
// target cannot be made; the next call then tries again. An old target is destroyed only if it was
// made under the current generation.
void Renderer::EnsureShadowTarget(int size) {
    if (shadowTarget && shadowTargetGeneration == device->Generation() && shadowSize == size) {
        return;
    }
    if (shadowTarget && shadowTargetGeneration == device->Generation()) {
        device->DestroyTarget(shadowTarget);
    }
    TargetDesc d;
    d.width = d.height = size;
    // No colour attachment: the pass writes depth alone, and the depth is kept as a texture for
    // the scene shaders to sample.
    d.colorCount = 0;
    d.depth = true;
    d.depthTexture = true;
    shadowTarget = device->CreateTarget(d);
    shadowTargetGeneration = device->Generation();
    shadowSize = size;
    shadowTexture = shadowTarget ? device->TargetTexture(shadowTarget, -1) : 0;
}

// Shared by GatherSettled and RenderShadowMap so that the casters are searched for and drawn with
// the same fitting rule. Needs a frame that SetupFrame has filled, and changes neither the frame
// nor the target.
ShadowProjection Renderer::FitShadow(const CameraFrame& frame, Light& l, const Bounds& casters,
                                     int size) const {
    const Camera& cam = *frame.camera;
    ShadowProjection::View v;
    v.position = frame.position;
    v.forward = frame.forward;
    v.up = frame.up;
    v.right = frame.right;
    v.nearPlane = cam.nearClipPlane;
    v.farPlane = cam.farClipPlane;
    v.verticalFov = cam.fieldOfView;
    v.aspect = static_cast<float>(frame.width) / static_cast<float>(frame.height);
    v.orthographic = cam.orthographic;
    v.orthographicSize = cam.orthographicSize;
    return ShadowProjection::Fit(v, l.shadowDistance, l.GetTransform().Forward(), casters, size);
}

// Returns true when the shadow texture holds the right map for this camera, whether drawn now or
// kept from before, and leaves its projection in frame.shadow. Returns false when there is no
// target, no caster, no valid fit or no program; the camera is then drawn without shadows.
bool Renderer::RenderShadowMap(CameraFrame& frame, Light& l) {
    const int size = RenderSettings::ShadowMapSize();
    EnsureShadowTarget(size);
    if (!shadowTarget) {
        return false;
    }
    // The settled casters are counted from the set because those outside every volume never became
    // items.
    Bounds casters = RenderScene::Of(*currentWorld).renderers.CasterBounds();
    for (const DrawItem& item : items) {
        if (item.castShadows && item.queue < 3000) {
            casters.Encapsulate(item.bounds);
        }
    }
    if (casters.IsEmpty()) {
        return false;
    }
    frame.shadow = FitShadow(frame, l, casters, size);
    if (!frame.shadow.valid) {
        return false;
    }
    // Every caster goes through the instanced program, a lone one as an instance of one: a second
    // program would cost a software renderer about a megabyte for no gain. The plain one is only
    // the fallback for a device without instancing.
    Shader& casterShader = *shadowMaterial->GetShader();
    // At most one of the two programs is set from here on, and the code below tells the instanced
    // path from the plain one by testing instancedProg.
    ShaderProgram* instancedProg = casterShader.Program(*device, 0, kKeywordInstanced);
    ShaderProgram* prog = instancedProg ? nullptr : casterShader.Program(*device, 0, 0);
    if (!instancedProg && !prog) {
        return false;
    }
    // Casters of one mesh are drawn in one instanced call: the material does not matter here.
    const Frustum lightVolume(frame.shadow.viewProjection);
    std::unordered_map<GpuId, Batch> byMesh;
    // Keeps the meshes in the order they were first met. The map promises no order of its own, and
    // the key built below must come out the same for an unchanged scene.
    std::vector<GpuId> meshOrder;
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        const DrawItem& item = items[static_cast<std::size_t>(i)];
        // The camera's layer mask is not consulted, so an object on a layer hidden from this
        // camera still casts its shadow.
        if (!item.castShadows || item.queue >= 3000 || !lightVolume.Intersects(item.bounds)) {
            continue;
        }
        Batch& b = byMesh[item.gpuMesh];
        if (b.items.empty()) {
            meshOrder.push_back(item.gpuMesh);
        }
        b.items.push_back(i);
    }
    instanceScratch.clear();
    if (instancedProg) {
        for (GpuId mesh : meshOrder) {
            Batch& b = byMesh[mesh];
            // Where this mesh's run begins in the shared buffer: with 3 casters of one mesh and 2
            // of the next, the runs begin at 0 and 3.
            b.firstInstance = static_cast<int>(instanceScratch.size());
            for (int i : b.items) {
                instanceScratch.push_back(MakeInstance(items[static_cast<std::size_t>(i)].world));
            }
        }
    }
    // Nothing that casts moved and the window stayed put (a paused race, the menu, a still
    // preview): the map from last frame is still right, and drawing it again is pure fill cost.
    shadowKeyScratch.clear();
    // Stores the bit pattern of each float, so the comparison is exact and even the smallest
    // movement counts as a change. memcpy is the allowed way to read a float's bits as an integer.
    auto keyFloats = [this](const float* f, std::size_t n) {
        for (std::size_t k = 0; k < n; ++k) {
            std::uint32_t bits = 0;
            std::memcpy(&bits, f + k, sizeof bits);
            shadowKeyScratch.push_back(bits);
        }
    };
    keyFloats(&frame.shadow.viewProjection[0][0], 16);
    keyFloats(&l.shadowSlopeBias, 1);
    shadowKeyScratch.push_back(static_cast<std::uint64_t>(size));
    shadowKeyScratch.push_back(device->Generation());
    // Mesh, revision and matrix of each caster in the light volume go in, so a caster that enters,
    // leaves, moves or is reshaped makes the key differ.
    for (GpuId mesh : meshOrder) {
        for (int i : byMesh[mesh].items) {
            const DrawItem& item = items[static_cast<std::size_t>(i)];
            shadowKeyScratch.push_back(item.gpuMesh);
            shadowKeyScratch.push_back(item.meshRevision);
            keyFloats(&item.world[0][0], 16);
        }
    }
    // frame.shadow has been set above, so a reused map comes with a matching projection.
    if (shadowKeyScratch == shadowKey) {
        ++stats.shadowMapsReused;
        return true;
    }
    // There is one map and one key, and the key describes what was drawn into the map last. Two
    // cameras with different fits therefore replace each other's map and draw it anew each time.
    shadowKey.swap(shadowKeyScratch);
    device->BindTarget(shadowTarget, 0, 0, size, size);
    device->Clear(false, glm::vec4(0.0f), true);
    device->SetState(shadowMaterial->GetShader()->PassState(0));
    device->SetDepthBias(std::max(0.0f, l.shadowSlopeBias), 1.0f);
    device->SetInstances(instanceScratch.data(), instanceScratch.size());
    // Calls the device directly: the renderer's own UseProgram would upload the camera's matrices
    // and bind the shadow texture, which is being drawn into here.
    device->UseProgram(instancedProg ? instancedProg->id : prog->id);
    if (instancedProg) {
        device->SetUniform(instancedProg->Loc(ShaderBuiltin::ViewProj), frame.shadow.viewProjection);
    }
    for (GpuId mesh : meshOrder) {
        const Batch& b = byMesh[mesh];
        // The members of a batch share one mesh, so the first one's index count holds for the
        // whole batch.
        const DrawItem& first = items[static_cast<std::size_t>(b.items.front())];
        if (instancedProg) {
            device->DrawMeshInstanced(mesh, 0, first.indexCount, b.firstInstance,
                                      static_cast<int>(b.items.size()));
        } else {
            for (int i : b.items) {
                const DrawItem& item = items[static_cast<std::size_t>(i)];
                device->SetUniform(prog->Loc(ShaderBuiltin::MVP), frame.shadow.viewProjection * item.world);
                device->DrawMesh(item.gpuMesh, 0, item.indexCount);
            }
        }
        stats.shadowCasters += static_cast<int>(b.items.size());
    }
    // The bias is device state and would otherwise shift the depth of the scene drawn next.
    device->SetDepthBias(0.0f, 0.0f);
    ++stats.shadowMaps;
    return true;
}

// Draws batches in the given order with every pass of their shader. Serves both opaque and
// transparent lists; for instanced batches UploadInstances must have filled the device's instance
// buffer first. Program and material are bound again only when they change from one draw to the
// next.
void Renderer::DrawItems(CameraFrame& frame, const std::vector<Batch>& batches, bool depthNormals) {
    ShaderProgram* lastProgram = nullptr;
    const Material* lastMaterial = nullptr;
    std::uint64_t lastRevision = 0;
    for (const Batch& batch : batches) {
        const DrawItem& head = items[static_cast<std::size_t>(batch.items.front())];
        Material& material = *head.material;
        Shader* shader = material.GetShader().get();
        for (int pass = 0; pass < shader->PassCount(); ++pass) {
            unsigned keywords = 0;
            if (frame.shadows && head.receiveShadows) {
                // The first member may speak for its batch: receiveShadows and the material are
                // part of the batching key, and a transparent batch has a single member.
                keywords |= kKeywordShadows | (frame.softShadows ? kKeywordSoftShadows : 0u);
            }
            if (depthNormals) {
                keywords |= kKeywordDepthNormals;
            }
            if (head.hasMainTex) {
                keywords |= kKeywordMainTex;
            }
            // Both sides must agree: the batch has its data in the instance buffer and the pass
            // has an instanced variant. Otherwise the members are drawn one by one below.
            const bool instanced = batch.instanced && (shader->PassKeywords(pass) & kKeywordInstanced);
            if (instanced) {
                keywords |= kKeywordInstanced;
            }
            Shader* drawn = shader;
            ShaderProgram* prog = shader->Program(*device, pass, keywords);
            if (!prog) {
                // If the wanted variant cannot be had, the object is drawn with the error shader
                // instead of vanishing. That program is fetched without keywords, so
                // drawnInstanced becomes false and pass 0 supplies the state.
                drawn = ShaderLibrary::Error().get();
                prog = drawn->Program(*device, 0, 0);
                if (!prog) {
                    continue;
                }
            }
            const bool drawnInstanced = instanced && drawn == shader;
            // The second attachment is opened only for passes that write depth and normals; other
            // passes leave what is stored there alone.
            device->SetSecondOutput(depthNormals && (drawn->PassKeywords(pass) & kKeywordDepthNormals));
            device->SetState(drawn->PassState(drawn == shader ? pass : 0));
            if (prog != lastProgram) {
                UseProgram(frame, *prog);
                lastProgram = prog;
                // Material values are stored in the program, so after a switch the same material
                // has to be bound again.
                lastMaterial = nullptr;
            }
            // The pointer alone is not enough: a material edited since it was bound keeps its
            // address but has a new revision.
            if (&material != lastMaterial || material.Revision() != lastRevision) {
                MaterialBinder::Bind(*device, *prog, &material);
                lastMaterial = &material;
                lastRevision = material.Revision();
            }
            if (drawnInstanced) {
                device->DrawMeshInstanced(head.gpuMesh, 0, head.indexCount, batch.firstInstance,
                                          static_cast<int>(batch.items.size()));
                continue;
            }
            for (int index : batch.items) {
                const DrawItem& item = items[static_cast<std::size_t>(index)];
                device->SetUniform(prog->Loc(ShaderBuiltin::MVP), frame.viewProj * item.world);
                device->SetUniform(prog->Loc(ShaderBuiltin::Model), item.world);
                device->SetUniform(prog->Loc(ShaderBuiltin::NormalMatrix),
                                   glm::inverseTranspose(glm::mat3(item.world)));
                device->DrawMesh(item.gpuMesh, 0, item.indexCount);
            }
        }
        // Counted once per batch member, outside the pass loop, so a shader with two passes does
        // not count its objects twice.
        stats.renderersDrawn += static_cast<int>(batch.items.size());
    }
}

// Expects sortDepth to be set on the items for this camera. Groups them, sorts the members inside
// each batch and then sorts the batches; the instance runs are built later from that final order.
void Renderer::BuildOpaqueBatches(CameraFrame& frame, const std::vector<int>& opaqueItems) {
    // Items that share mesh, material and shadow switch become one instanced draw; batches go front
    // to back by their nearest member (hidden pixels are then rejected before shading).
    struct Key {
        GpuId mesh;
        const Material* material;
        bool receive;
        int queue;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            // The shift binds more tightly than the xors, so it moves the queue alone. Two keys
            // with one hash merely cost time, since the comparison above decides what shares a
            // batch.
            return std::hash<const void*>()(k.material) ^ (std::size_t(k.mesh) * 0x9E3779B97F4A7C15ull) ^
                   (k.receive ? 0x51ED27u : 0u) ^ std::size_t(k.queue) << 20;
        }
    };
    std::unordered_map<Key, std::size_t, KeyHash> index;
    for (int i : opaqueItems) {
        const DrawItem& item = items[static_cast<std::size_t>(i)];
        const Key key{item.gpuMesh, item.material, item.receiveShadows, item.queue};
        // The map stores positions and not pointers, because frame.opaque may move in memory as it
        // grows. For a new key the current size is the position that the push below fills.
        auto [it, fresh] = index.emplace(key, frame.opaque.size());
        if (fresh) {
            frame.opaque.push_back(Batch{{}, false, 0, item.sortDepth});
        }
        Batch& b = frame.opaque[it->second];
        b.items.push_back(i);
        // Members at depths 12, 5 and 30 give the batch a depth of 5.
        b.depth = std::min(b.depth, item.sortDepth);
    }
    auto nearer = [this](int a, int b) {
        return items[static_cast<std::size_t>(a)].sortDepth < items[static_cast<std::size_t>(b)].sortDepth;
    };
    for (Batch& b : frame.opaque) {
        // Nearest first inside the batch too, since one instanced draw runs through its members in
        // buffer order.
        std::sort(b.items.begin(), b.items.end(), nearer);
    }
    std::sort(frame.opaque.begin(), frame.opaque.end(), [this](const Batch& a, const Batch& b) {
        const int qa = items[static_cast<std::size_t>(a.items.front())].queue;
        const int qb = items[static_cast<std::size_t>(b.items.front())].queue;
        // The queue outranks the depth: a batch of queue 2000 at depth 50 is drawn before one of
        // queue 2450 at depth 3.
        return qa != qb ? qa < qb : a.depth < b.depth;
    });
}

// Replaces whatever the shadow pass left in the scratch buffer and on the device, so it must run
// after RenderShadowMap and before the opaque DrawItems. The transparent batches get no entry here
// and stay plain draws.
void Renderer::UploadInstances(CameraFrame& frame) {
    instanceScratch.clear();
    // Even a lone object is drawn as an instance of one when its shader can instance: each shader
    // then needs one program instead of two, and each program costs a software renderer about a
    // megabyte. DrawItems keeps a plain draw for shaders without an instanced variant.
    for (Batch& b : frame.opaque) {
        b.instanced = true;
        b.firstInstance = static_cast<int>(instanceScratch.size());
        for (int i : b.items) {
            instanceScratch.push_back(MakeInstance(items[static_cast<std::size_t>(i)].world));
        }
    }
    device->SetInstances(instanceScratch.data(), instanceScratch.size());
}

// Binds no material: the sky colours are among the constants that UseProgram uploads. Without a
// program or a dome on the device nothing is drawn, and the cleared background stays visible.
void Renderer::DrawSky(CameraFrame& frame) {
    Shader& shader = *skyMaterial->GetShader();
    ShaderProgram* prog = shader.Program(*device, 0, 0);
    const GpuId dome = skyDome->Upload(*device);
    if (!prog || !dome) {
        return;
    }
    device->SetSecondOutput(false);  // the clear already put "far, facing the camera" there
    device->SetState(shader.PassState(0));
    UseProgram(frame, *prog);
    device->DrawMesh(dome, 0, skyDome->IndexCount());
}

// Builds camera-facing quads on the CPU for the visible systems, puts them into one shared mesh
// and draws each system's range with its own material. The mesh is filled again for each camera,
// because the corners depend on the camera's axes.
void Renderer::DrawParticles(CameraFrame& frame) {
    struct Batch {
        ParticleSystem* system;
        int first;
        int count;
        float depth;
    };
    std::vector<Batch> batches;
    const Frustum volume(frame.viewProj);
    const int mask = frame.camera->cullingMask;
    for (ParticleSystem* ps : RenderScene::Of(*currentWorld).particleSystems) {
        if (ps->ParticleCount() == 0 ||
            !((static_cast<unsigned>(mask) >> ps->GetGameObject().Layer()) & 1u) ||
            !volume.Intersects(ps->WorldBounds())) {
            continue;
        }
        batches.push_back({ps, 0, ps->ParticleCount(),
                           glm::dot(ps->WorldBounds().Center() - frame.position, frame.forward)});
    }
    if (batches.empty()) {
        return;
    }
    // Far systems come first so that nearer ones blend over them. The sorting stops at whole
    // systems: the particles within one keep their stored order.
    std::stable_sort(batches.begin(), batches.end(),
                     [](const Batch& a, const Batch& b) { return a.depth > b.depth; });
    particleScratch.clear();
    int quads = 0;
    for (Batch& b : batches) {
        // Counted in quads, of 6 indices each: if the first system has 10 particles and the second
        // 4, the second starts at quad 10 and is drawn as 24 indices from index 60.
        b.first = quads;
        ParticleSystem& ps = *b.system;
        // Applied to the particle's position alone, so the scale of a moving emitter spreads its
        // particles but does not enlarge them.
        const glm::mat4 toWorld = ps.worldSpace ? glm::mat4(1.0f) : ps.GetTransform().LocalToWorld();
        for (const ParticleSystem::Particle& p : ps.Particles()) {
            // The part of the lifetime that has passed, from 0 to 1. At age 0.5 of 2 seconds t is
            // 0.25, and with an end size of 0 the particle has shrunk to 0.75 of its size. The
            // colour fades in the same way, from its own to its product with endColor.
            const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
            const glm::u8vec4 color = ToBytes(p.color * glm::mix(glm::vec4(1.0f), ps.endColor, t));
            const float half = 0.5f * p.size * glm::mix(1.0f, ps.endSize, t);
            const float a = glm::radians(p.rotation);
            const float ca = std::cos(a) * half, sa = std::sin(a) * half;
            // rx and ry are half edges of the quad, turned in the picture plane by the particle's
            // rotation. At 0 degrees they lie along right and up; at 90 degrees rx points up and
            // ry points left.
            const glm::vec3 rx = frame.right * ca + frame.up * sa;
            const glm::vec3 ry = frame.up * ca - frame.right * sa;
            const glm::vec3 c = ps.worldSpace ? p.position : glm::vec3(toWorld * glm::vec4(p.position, 1.0f));
            const glm::vec3 corner[4] = {c - rx - ry, c + rx - ry, c + rx + ry, c - rx + ry};
            const glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            for (int k = 0; k < 4; ++k) {
                MeshVertex v;
                v.position = corner[k];
                v.normal = -frame.forward;
                v.color = color;
                v.uv = uv[k];
                particleScratch.push_back(v);
            }
            ++quads;
        }
        stats.particles += b.count;
        ++stats.particleSystems;
    }
    const std::size_t needed = static_cast<std::size_t>(quads) * 6;
    // The index pattern does not depend on the particles, so the list only ever grows and older
    // entries are reused. Quad 2 gets 8, 9, 10, 8, 10, 11; needed limits how many indices go to
    // the device.
    for (std::size_t q = particleIndices.size() / 6; q < static_cast<std::size_t>(quads); ++q) {
        const auto base = static_cast<std::uint32_t>(q * 4);
        particleIndices.insert(particleIndices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    // The mesh is made on first use and again after a device change, when the old id no longer
    // counts; otherwise its contents are replaced.
    if (particleMesh == 0 || particleMeshGeneration != device->Generation()) {
        particleMesh = device->CreateMesh(particleScratch.data(), particleScratch.size(),
                                          particleIndices.data(), needed, true);
        particleMeshGeneration = device->Generation();
    } else {
        device->UpdateMesh(particleMesh, particleScratch.data(), particleScratch.size(),
                           particleIndices.data(), needed);
    }
    // Particles leave no depth or normals behind, so outline effects do not see them.
    device->SetSecondOutput(false);
    for (const Batch& b : batches) {
        Material& material = *b.system->GetMaterial();
        Shader& shader = *material.GetShader();
        ShaderProgram* prog = shader.Program(*device, 0, 0);
        if (!prog) {
            continue;
        }
        device->SetState(shader.PassState(0));
        UseProgram(frame, *prog);
        MaterialBinder::Bind(*device, *prog, &material);
        device->DrawMesh(particleMesh, b.first * 6, b.count * 6);
    }
}

// Draws opaque objects, then sky, transparent objects and particles into the given target. What
// blends comes last because it needs the finished picture behind it.
void Renderer::DrawScene(CameraFrame& frame, std::uint32_t target, bool depthNormals) {
    const Camera& cam = *frame.camera;
    device->BindTarget(target, 0, 0, frame.width, frame.height);
    // Opened before the clear so that the second attachment is reset along with the colour.
    device->SetSecondOutput(true);
    switch (cam.clearFlags) {
        case CameraClearFlags::Skybox:
        case CameraClearFlags::SolidColor:
            device->Clear(true, cam.backgroundColor, true);
            break;
        case CameraClearFlags::Depth:
            // Keeps the colours already in the target and resets depth alone, so this camera's
            // objects lie over the earlier picture whatever their distance.
            device->Clear(false, cam.backgroundColor, true);
            break;
        case CameraClearFlags::Nothing:
            break;
    }
    UploadInstances(frame);
    DrawItems(frame, frame.opaque, depthNormals);
    if (cam.clearFlags == CameraClearFlags::Skybox) {
        DrawSky(frame);
    }
    // Passes false so that transparent surfaces do not overwrite the depth and normals of the
    // opaque ones behind them.
    DrawItems(frame, frame.transparent, false);
    DrawParticles(frame);
}

// Used by GatherSettled and again by RenderCamera, so objects are searched for with the same view
// as they are drawn. Leaves the stamp, the shadows and the batches alone.
void Renderer::SetupFrame(Camera& camera, CameraFrame& frame) {
    const RenderTexture* output = camera.targetTexture ? camera.targetTexture.get()
                                                       : (offscreen ? offscreenTarget.get() : screen.get());
    frame.camera = &camera;
    frame.width = output->Width();
    frame.height = output->Height();
    const float aspect = static_cast<float>(frame.width) / static_cast<float>(frame.height);
    camera.lastAspect = aspect;
    const Transform& t = camera.GetTransform();
    frame.position = t.Position();
    frame.forward = t.Forward();
    frame.up = t.Up();
    frame.right = t.Right();
    frame.view = camera.ViewMatrix();
    frame.proj = camera.ProjectionMatrix(aspect);
    frame.viewProj = frame.proj * frame.view;
    frame.invViewProj = glm::inverse(frame.viewProj);
}

// Takes one camera from the shared items to the finished picture. The order is fixed: the batches
// must exist before the scene is drawn, the shadow map before the programs that sample it, and the
// list of effects before the choice of target.
void Renderer::RenderCamera(Camera& camera) {
    RenderTexture* output = camera.targetTexture ? camera.targetTexture.get()
                                                 : (offscreen ? offscreenTarget.get() : screen.get());
    CameraFrame frame;
    SetupFrame(camera, frame);
    // Incremented before use, so it differs from the previous camera's and from the 0 of a fresh
    // frame.
    frame.stamp = ++constantsStamp;
    ++stats.cameras;

    // Cull and sort.
    std::vector<int> opaqueItems;
    const Frustum volume(frame.viewProj);
    const auto mask = static_cast<unsigned>(camera.cullingMask);
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        DrawItem& item = items[static_cast<std::size_t>(i)];
        // The mask has one bit per layer: layer 5 is drawn when bit 5 is set, as in a mask of 32.
        if (!((mask >> item.layer) & 1u) || !volume.Intersects(item.bounds)) {
            ++stats.renderersCulled;
            continue;
        }
        // Depth along the view direction, not the straight distance. It is written into the shared
        // item and so holds for this camera only.
        item.sortDepth = glm::dot(item.bounds.Center() - frame.position, frame.forward);
        if (item.queue >= 3000) {
            // A batch of its own for each transparent item, because merging items could break the
            // back-to-front order.
            frame.transparent.push_back(Batch{{i}, false, 0, item.sortDepth});
        } else {
            opaqueItems.push_back(i);
        }
    }
    // Settled renderers that no volume reached have no item, yet this camera skipped them too, so
    // they are added to its count.
    stats.renderersCulled += settledUnseen;
    BuildOpaqueBatches(frame, opaqueItems);
    // Transparent back to front, one by one.
    std::sort(frame.transparent.begin(), frame.transparent.end(),
              [](const Batch& a, const Batch& b) { return a.depth > b.depth; });

    if (WantsShadows(camera)) {
        frame.shadows = RenderShadowMap(frame, *light);
        if (passObserver) {
            passObserver("shadows");
        }
        // Each filtered tap already blends 2 x 2 texels; the four-tap blur is kept for the top
        // grade because every tap costs a software renderer dearly.
        frame.softShadows = light->shadows == LightShadows::Soft &&
                            RenderSettings::Shadows() == RenderSettings::ShadowQuality::High;
    }

    // Image effects of this camera, in component order.
    std::vector<ImageEffect*> effects;
    for (const auto& c : camera.GetGameObject().Components()) {
        if (auto* e = dynamic_cast<ImageEffect*>(c.get());
            e && c->IsActiveAndEnabled() && !c->IsDestroying()) {
            effects.push_back(e);
        }
    }
    // The second attachment is paid for only if the camera asks for it and there is an effect to
    // read it.
    const bool depthNormals = !effects.empty() && (camera.depthTextureMode & kDepthTextureDepthNormals);
    const bool clears = ClearsColor(camera.clearFlags);
    int samples = RenderSettings::AntiAliasing();
    // Multisampling needs a camera that clears, since one drawing over an earlier picture would
    // first need that picture in the multisampled target. Cameras with their own texture go
    // without. The device sets the ceiling: 4 wanted and 2 possible gives 2.
    samples = (clears && !camera.targetTexture && samples > 1) ? std::min(samples, device->MaxSamples()) : 1;

    // Without effects the scene goes straight to the output; with them it goes to a temporary that
    // the first effect reads.
    RenderTexture* sceneTarget = effects.empty()
                                     ? output
                                     : RenderTexture::GetTemporary(frame.width, frame.height, 24,
                                                                   TextureFormat::RGBA8, 1, depthNormals);
    RenderTexture* drawTarget = samples > 1
                                    ? RenderTexture::GetTemporary(frame.width, frame.height, 24,
                                                                  TextureFormat::RGBA8, samples, depthNormals)
                                    : sceneTarget;
    if (!clears && drawTarget != output) {
        // An overlay camera with effects starts from the picture drawn so far.
        device->Resolve(output->Target(*device), drawTarget->Target(*device), frame.width, frame.height,
                        false);
    }
    const GpuId drawGpu = drawTarget->Target(*device);
    // An id of 0 means the screen or a target that could not be made. Only the first may be drawn
    // to, hence the second test.
    if (drawGpu != 0 || drawTarget->IsScreen()) {
        DrawScene(frame, drawGpu, depthNormals);
    }
    if (drawTarget != sceneTarget) {
        // Turns the multisampled picture into a plain one that can be shown or sampled. The
        // multisampled target has done its work then and goes back to the pool at once.
        device->Resolve(drawGpu, sceneTarget->Target(*device), frame.width, frame.height, depthNormals);
        RenderTexture::ReleaseTemporary(drawTarget);
    }
    if (passObserver) {
        passObserver("scene");
    }

    if (!effects.empty()) {
        if (depthNormals) {
            Material::SetGlobalTexture("_CameraDepthNormalsTexture", sceneTarget->DepthNormalsTexture());
        }
        // Temporaries to give back after the last effect. The scene target always belongs here,
        // since with effects present it came from the pool.
        std::vector<RenderTexture*> scratch{sceneTarget};
        RenderTexture* source = sceneTarget;
        for (std::size_t i = 0; i < effects.size(); ++i) {
            // Folding skips a pass and leaves source as it is: if the first of three effects folds
            // into the second, the second reads the scene and the third reads the second's result.
            // The last effect has nothing to fold into and writes the output.
            if (i + 1 < effects.size() && effects[i]->FoldInto(*effects[i + 1])) {
                ++stats.imageEffectsFolded;
                continue;  // the next effect draws this one's look from the same source
            }
            RenderTexture* destination = i + 1 == effects.size()
                                             ? output
                                             : RenderTexture::GetTemporary(frame.width, frame.height, 0,
                                                                           TextureFormat::RGBA8, 1, false);
            effects[i]->OnRenderImage(*source, *destination);
            ++stats.imageEffects;
            if (passObserver) {
                // The effect interface is separate from Component, so the name for the observer
                // needs a cast and has a fallback.
                const auto* component = dynamic_cast<const Component*>(effects[i]);
                passObserver(component ? component->TypeName() : "image effect");
            }
            if (destination != output) {
                scratch.push_back(destination);
            }
            source = destination;
        }
        for (RenderTexture* s : scratch) {
            RenderTexture::ReleaseTemporary(s);
        }
        // Taken back so that materials drawn later do not sample this camera's depth and normals
        // from a texture now free for reuse.
        Material::SetGlobalTexture("_CameraDepthNormalsTexture", nullptr);
    }
}

// Returns four bytes per pixel, so 1920 x 1080 gives 8294400 bytes, or an empty vector when there
// is nothing to read. Before the first frame it falls back to the target that would be drawn to.
std::vector<std::uint8_t> Renderer::ReadPixels() {
    RenderTexture* out = lastOutput ? lastOutput : (offscreen ? offscreenTarget.get() : screen.get());
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(out->Width()) *
                                     static_cast<std::size_t>(out->Height()) * 4);
    const GpuId target = out->IsScreen() ? 0 : out->Target(*device);
    // For the screen 0 is a valid target; for any other texture it means that no device target
    // could be made.
    if ((target == 0 && !out->IsScreen()) ||
        !device->ReadPixels(target, out->Width(), out->Height(), pixels.data())) {
        return {};
    }
    return pixels;
}

bool Renderer::SaveScreenshot(const std::string& path) {
    const std::vector<std::uint8_t> pixels = ReadPixels();
    // Chosen by the same rule as in ReadPixels, because the width and height must match the bytes
    // it returned.
    RenderTexture* out = lastOutput ? lastOutput : (offscreen ? offscreenTarget.get() : screen.get());
    if (pixels.empty()) {
        Log::Warning("Screenshot '" + path + "' not written: the " + device->Describe() +
                     " device has no picture to read");
        return false;
    }
    // The last argument is the length of a row in bytes, four per pixel without padding. A result
    // of 0 means that the file was not written.
    if (!stbi_write_png(path.c_str(), out->Width(), out->Height(), 4, pixels.data(), out->Width() * 4)) {
        Log::Error("Screenshot '" + path + "' could not be written");
        return false;
    }
    Log::Plain("Screenshot " + std::to_string(out->Width()) + "x" + std::to_string(out->Height()) +
               " written to '" + path + "'");
    return true;
}

}  // namespace qv
