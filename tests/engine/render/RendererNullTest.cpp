// The renderer's frame logic on the headless device: what gets drawn, in which passes, with which
// temporaries, at which pose.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/IRenderPose.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PoseInterpolator.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderPoses.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"

namespace qv {
namespace {

// Runs the renderer on the null device, so tests read its statistics instead of pixels.
// RenderSettings and the RenderTexture pool are static and shared by the whole process, so they
// are put back around each test; otherwise a quality setting or a pooled texture would carry over
// into the next one.
class RendererNullTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RenderSettings::Reset();
        renderer = Renderer::CreateNull();
        // A portrait output with an aspect of 0.5625, so the view is narrower sideways than
        // upwards. That matters for positions chosen near its left and right edges.
        renderer->SetOutputSize({720, 1280});
    }
    void TearDown() override {
        renderer.reset();
        RenderTexture::ClearPool();
        RenderSettings::Reset();
    }
    // A camera at the origin looking along +z.
    Camera* AddCamera(const char* name = "Camera") {
        auto* cam = world.CreateObject(name)->AddComponent<Camera>();
        cam->clearFlags = CameraClearFlags::SolidColor;
        // Fixes the end of the view, so a test can place things beyond it without relying on the
        // default.
        cam->farClipPlane = 100.0f;
        return cam;
    }
    MeshRenderer* AddBox(glm::vec3 at, int layer = 0, const char* name = "Box") {
        GameObject* o = world.CreateObject(name);
        o->GetTransform().SetPosition(at);
        o->SetLayer(layer);
        auto* r = o->AddComponent<MeshRenderer>();
        r->SetMesh(MeshLibrary::Find("Box"));
        return r;
    }
    World world;
    std::unique_ptr<Renderer> renderer;
};

TEST_F(RendererNullTest, CullsByViewVolumeAndLayerMask) {
    struct Case {
        const char* what;
        glm::vec3 at;
        int layer;
        int mask;
        bool drawn;
    };
    // A mask of -1 has every layer bit set. In the last row the box stands in plain view, so only
    // its layer can keep it out.
    const Case cases[] = {
        {"ahead", {0, 0, 10}, 0, -1, true},
        {"behind", {0, 0, -10}, 0, -1, false},
        {"far to the right", {60, 0, 10}, 0, -1, false},
        {"beyond the far plane", {0, 0, 150}, 0, -1, false},
        {"partly inside at the edge", {3.6f, 0, 10}, 0, -1, true},
        {"layer in the mask", {0, 0, 10}, 10, 1 << 10, true},
        {"layer not in the mask", {0, 0, 10}, 15, ~(1 << 15), false},
    };
    for (const Case& c : cases) {
        // A fresh World for each row, so the statistics speak of one box only. It is destroyed at
        // the end of the pass, which is why the fixture's own world is made active again after the
        // loop.
        World w;
        World::SetActive(&w);
        auto* cam = w.CreateObject("cam")->AddComponent<Camera>();
        cam->farClipPlane = 100.0f;
        cam->cullingMask = c.mask;
        GameObject* o = w.CreateObject("box");
        o->GetTransform().SetPosition(c.at);
        o->SetLayer(c.layer);
        o->AddComponent<MeshRenderer>()->SetMesh(MeshLibrary::Find("Box"));
        renderer->Render(w, 1.0f);
        EXPECT_EQ(renderer->Stats().renderersDrawn, c.drawn ? 1 : 0) << c.what;
        // Each box is counted once, as drawn or as culled, and one left out by its layer counts as
        // culled too.
        EXPECT_EQ(renderer->Stats().renderersCulled, c.drawn ? 0 : 1) << c.what;
    }
    World::SetActive(&world);
}

TEST_F(RendererNullTest, OnlyActiveEnabledCamerasAndRenderersDraw) {
    Camera* cam = AddCamera();
    MeshRenderer* box = AddBox({0, 0, 10});
    AddBox({1, 0, 10});
    renderer->Render(world, 1.0f);
    EXPECT_EQ(renderer->Stats().renderersDrawn, 2);

    box->SetEnabled(false);
    renderer->Render(world, 1.0f);
    EXPECT_EQ(renderer->Stats().renderersDrawn, 1);

    // The component is switched back on before its object is switched off, so the count of 1 can
    // come only from the object.
    box->SetEnabled(true);
    box->GetGameObject().SetActive(false);
    renderer->Render(world, 1.0f);
    EXPECT_EQ(renderer->Stats().renderersDrawn, 1);

    GameObject::Destroy(&box->GetGameObject());
    // Destroy only marks the object; the flush carries it out.
    world.FlushDestroyed();
    cam->SetEnabled(false);
    renderer->Render(world, 1.0f);
    // One box is still alive and enabled, so the missing camera is the only reason nothing is
    // drawn.
    EXPECT_EQ(renderer->Stats().cameras, 0);
    EXPECT_EQ(renderer->Stats().device.drawCalls, 0);
}

TEST_F(RendererNullTest, ObjectsSharingMeshAndMaterialDrawInOneCall) {
    // With shadow passes off, the draw call count covers the camera's own drawing and nothing
    // else.
    RenderSettings::SetShadows(RenderSettings::ShadowQuality::None);
    AddCamera();
    for (int i = 0; i < 8; ++i) {
        AddBox({static_cast<float>(i) * 0.5f - 2.0f, 0, 10});
    }
    renderer->Render(world, 1.0f);
    EXPECT_EQ(renderer->Stats().renderersDrawn, 8);
    EXPECT_EQ(renderer->Stats().device.drawCalls, 1);
    // A box has six faces of two triangles, 12 in all. Triangles are counted for each instance
    // even though the eight boxes go out in one call.
    EXPECT_EQ(renderer->Stats().device.triangles, 8 * 12);

    // A private material, another mesh, or a different shadow switch splits the batch.
    MeshRenderer* own = AddBox({0, 1, 10});
    own->GetMaterial().SetColor({1, 0, 0, 1});
    AddBox({0, -1, 10})->SetMesh(MeshLibrary::Find("Sphere"));
    AddBox({1, -1, 10})->receiveShadows = false;
    renderer->Render(world, 1.0f);
    EXPECT_EQ(renderer->Stats().renderersDrawn, 11);
    // The eight boxes still share one call, and the private material, the sphere and the box that
    // receives no shadows add one each: 1 + 3 = 4.
    EXPECT_EQ(renderer->Stats().device.drawCalls, 4);
}

TEST_F(RendererNullTest, ShadowMapsFollowTheQualitySettingAndTheCasterSwitch) {
    AddCamera();
    MeshRenderer* caster = AddBox({0, 0, 10});
    MeshRenderer* second = AddBox({2, 0, 10});
    GameObject* sun = world.CreateObject("Sun");
    sun->GetTransform().SetEulerAngles({50, 30, 0});
    auto* light = sun->AddComponent<Light>();

    renderer->Render(world, 1.0f);
    EXPECT_EQ(renderer->Stats().shadowMaps, 1);
    EXPECT_EQ(renderer->Stats().shadowCasters, 2);

    caster->castShadows = false;
    // Dropping a caster changes what the map must hold, so this frame draws it again with one box
    // fewer. The frame after it is the first in which nothing differs.
    renderer->Render(world, 1.0f);
    EXPECT_EQ(renderer->Stats().shadowCasters, 1);

    // Nothing moved: the map is kept, not drawn again. A caster that moves, a mesh that changes or
    // a camera that moves (the light's window follows it) draws it afresh.
    renderer->Render(world, 1.0f);
    EXPECT_EQ(renderer->Stats().shadowMaps, 0);
    EXPECT_EQ(renderer->Stats().shadowMapsReused, 1);
    // Renders one frame and tells whether that frame drew the map afresh. Each call uses up the
    // change before it, so a second call straight after must return false; adding or reordering
    // calls changes what later checks mean.
    const auto redrawn = [&] {
        renderer->Render(world, 1.0f);
        return renderer->Stats().shadowMaps == 1 && renderer->Stats().shadowMapsReused == 0;
    };
    Transform& moved = second->GetTransform();
    moved.SetPosition(moved.Position() + glm::vec3(0, 0.01f, 0));
    EXPECT_TRUE(redrawn()) << "a caster moved";
    EXPECT_FALSE(redrawn());
    caster->castShadows = true;
    EXPECT_TRUE(redrawn()) << "a caster came back";
    // The new mesh is another object, so the change can be noticed by identity. It also gives this
    // box a mesh of its own, so the recolouring below does not touch the library's Box used by the
    // other caster.
    second->SetMesh(MeshBuilder::MakeBox());
    EXPECT_TRUE(redrawn()) << "a caster's mesh was swapped";
    // Same mesh object with new contents: comparing mesh pointers would miss this change.
    second->GetMesh()->SetColor({1, 0, 0, 1});
    EXPECT_TRUE(redrawn()) << "a caster's mesh changed";
    Camera::Main(world)->GetTransform().SetPosition({0, 0, -5});
    EXPECT_TRUE(redrawn()) << "the camera moved";
    EXPECT_FALSE(redrawn());

    RenderSettings::SetShadows(RenderSettings::ShadowQuality::None);
    renderer->Render(world, 1.0f);
    EXPECT_EQ(renderer->Stats().shadowMaps, 0);

    // Quality is raised again so that the light's own setting is the only thing left to hold the
    // count at 0.
    RenderSettings::SetShadows(RenderSettings::ShadowQuality::Low);
    light->shadows = LightShadows::None;
    renderer->Render(world, 1.0f);
    EXPECT_EQ(renderer->Stats().shadowMaps, 0);
}

// Records what the chain hands each effect.
struct EffectLog {
    // Holds folds as well as passes, while the three lists below grow only when a pass is drawn.
    // Once an effect has folded, an index into this list no longer matches theirs.
    std::vector<std::string> calls;
    std::vector<bool> sawDepthNormals;
    // Kept as bare pointers and read after the frame. That works because released temporaries stay
    // in the pool for a while instead of being freed at once.
    std::vector<RenderTexture*> sources, destinations;
};

// An image effect that logs each request and then copies its source on, so the chain behind it
// gets a real picture. Set log before the first frame; it is used without a null check.
class RecordingEffect : public Component, public ImageEffect {
    QV_COMPONENT(RecordingEffect)
  public:
    void OnRenderImage(RenderTexture& source, RenderTexture& destination) override {
        log->calls.push_back(label);
        // Looked up while the effect runs, since the renderer takes this global away again before
        // the frame ends.
        log->sawDepthNormals.push_back(Material::GetGlobalTexture("_CameraDepthNormalsTexture") != nullptr);
        log->sources.push_back(&source);
        log->destinations.push_back(&destination);
        Graphics::Blit(source, destination, *material, 0);
    }
    // Returning true tells the renderer that the next effect takes over this one's work, so no
    // pass is drawn for it. A refusal through the switch leaves no trace in the log, which is how
    // tests tell the two apart.
    bool FoldInto(ImageEffect& next) override {
        if (!foldIntoNext)
            return false;
        log->calls.push_back(label + " folded");
        // Agrees only if the next effect is of the same kind. The request has been logged by then
        // either way.
        return dynamic_cast<RecordingEffect*>(&next) != nullptr;
    }
    EffectLog* log = nullptr;
    std::string label;
    bool foldIntoNext = false;
    std::shared_ptr<Material> material = Material::Create("Hidden/BlitCopy");
};

TEST_F(RendererNullTest, CamerasDrawInDepthOrderIntoTheirTargets) {
    // Created in the order front, back, preview but with depths 5, -1 and -10, so drawing in
    // creation order would fail the check below.
    Camera* front = AddCamera("front");
    front->depth = 5;
    front->clearFlags = CameraClearFlags::Depth;
    Camera* back = AddCamera("back");
    back->depth = -1;
    auto preview = std::make_shared<RenderTexture>(256, 256);
    Camera* previewCam = AddCamera("preview");
    previewCam->depth = -10;
    previewCam->targetTexture = preview;
    AddBox({0, 0, 10});
    EffectLog log;
    for (Camera* c : {front, back, previewCam}) {
        auto* e = c->GetGameObject().AddComponent<RecordingEffect>();
        e->log = &log;
        e->label = c->GetGameObject().Name();
    }
    renderer->Render(world, 1.0f);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"preview", "back", "front"}));
    EXPECT_EQ(log.destinations[0], preview.get());
    EXPECT_TRUE(log.destinations[1]->IsScreen());
    EXPECT_EQ(renderer->Stats().cameras, 3);
    // There is one box, seen by three cameras, and each view counts it.
    EXPECT_EQ(renderer->Stats().renderersDrawn, 3);
    EXPECT_TRUE(preview->IsCreated());
    // A camera with a target takes its aspect from that texture, 256 / 256 = 1, and the others
    // take theirs from the output size.
    EXPECT_FLOAT_EQ(previewCam->Aspect(), 1.0f);
    EXPECT_FLOAT_EQ(back->Aspect(), 720.0f / 1280.0f);
}

TEST_F(RendererNullTest, ImageEffectsChainInComponentOrderEndingInTheOutput) {
    Camera* cam = AddCamera();
    AddBox({0, 0, 10});
    EffectLog log;
    auto* first = cam->GetGameObject().AddComponent<RecordingEffect>();
    first->log = &log;
    first->label = "first";
    auto* off = cam->GetGameObject().AddComponent<RecordingEffect>();
    off->log = &log;
    off->label = "disabled";
    // Placed between the two live effects, so the chain must join "first" directly to "last".
    off->SetEnabled(false);
    auto* last = cam->GetGameObject().AddComponent<RecordingEffect>();
    last->log = &log;
    last->label = "last";
    cam->depthTextureMode = kDepthTextureDepthNormals;

    renderer->Render(world, 1.0f);
    ASSERT_EQ(log.calls, (std::vector<std::string>{"first", "last"}));
    // "first" drew into a temporary, and "last" must read that same one.
    EXPECT_EQ(log.sources[1], log.destinations[0]);  // chained
    EXPECT_TRUE(log.sources[0]->HasDepthNormals());
    EXPECT_TRUE(log.destinations[1]->IsScreen());  // the camera's output
    EXPECT_EQ(log.sawDepthNormals, (std::vector<bool>{true, true}));
    EXPECT_EQ(Material::GetGlobalTexture("_CameraDepthNormalsTexture"), nullptr);  // not left behind
    EXPECT_EQ(RenderTexture::TemporariesInUse(), 0);
    EXPECT_EQ(renderer->Stats().imageEffects, 2);

    // Without the request there is no depth-normals picture; with effects off, no temporaries.
    cam->depthTextureMode = kDepthTextureNone;
    // Emptied in place, because the effects hold a pointer to this very object.
    log = EffectLog{};
    renderer->Render(world, 1.0f);
    EXPECT_FALSE(log.sources[0]->HasDepthNormals());
    EXPECT_EQ(log.sawDepthNormals, (std::vector<bool>{false, false}));
    first->SetEnabled(false);
    last->SetEnabled(false);
    // Compared with the count after a frame without effects. Had that frame needed a texture the
    // pool lacked, the number would have grown.
    const int pooled = RenderTexture::PooledCount();
    renderer->Render(world, 1.0f);
    EXPECT_EQ(renderer->Stats().imageEffects, 0);
    EXPECT_EQ(RenderTexture::PooledCount(), pooled);
}

TEST_F(RendererNullTest, AnEffectFoldedIntoTheNextDrawsNoPassOfItsOwn) {
    Camera* cam = AddCamera();
    AddBox({0, 0, 10});
    EffectLog log;
    std::vector<RecordingEffect*> chain;
    for (const char* label : {"a", "b", "c"}) {
        auto* e = cam->GetGameObject().AddComponent<RecordingEffect>();
        e->log = &log;
        e->label = label;
        // Set on the last effect as well, so a chain that asked it too would log "c folded".
        e->foldIntoNext = true;
        chain.push_back(e);
    }
    renderer->Render(world, 1.0f);
    // The last one has nothing to fold into: it is never asked and draws into the output.
    ASSERT_EQ(log.calls, (std::vector<std::string>{"a folded", "b folded", "c"}));
    // Index 0 belongs to "c", the only effect that drew a pass, although it is third in calls.
    EXPECT_FALSE(log.sources[0]->IsScreen());  // "c" reads the scene picture itself
    EXPECT_TRUE(log.destinations[0]->IsScreen());
    EXPECT_EQ(renderer->Stats().imageEffects, 1);
    EXPECT_EQ(renderer->Stats().imageEffectsFolded, 2);
    EXPECT_EQ(RenderTexture::TemporariesInUse(), 0);

    // Folding is asked afresh each frame: a refusal puts the effect's own pass back.
    chain[1]->foldIntoNext = false;
    log = EffectLog{};
    renderer->Render(world, 1.0f);
    // "a" now folds into "b", and "b" draws a pass of its own into a temporary that "c" reads.
    // That makes two passes instead of one.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"a folded", "b", "c"}));
    EXPECT_EQ(log.sources[1], log.destinations[0]);
    EXPECT_EQ(renderer->Stats().imageEffects, 2);
}

TEST_F(RendererNullTest, MultisamplingOnlyForCamerasThatClearTheirPicture) {
    struct Case {
        int antiAliasing;
        CameraClearFlags flags;
        int resolves;
    };
    // A resolve turns a multisampled picture into a plain one, so its count shows whether
    // multisampling was used. The third row asks for four samples but clears only depth, and must
    // go without.
    for (const Case& c : {Case{4, CameraClearFlags::SolidColor, 1}, Case{4, CameraClearFlags::Skybox, 1},
                          Case{4, CameraClearFlags::Depth, 0}, Case{0, CameraClearFlags::SolidColor, 0}}) {
        World w;
        World::SetActive(&w);
        // A static setting that outlives the loop; the fixture's TearDown resets it.
        RenderSettings::SetAntiAliasing(c.antiAliasing);
        w.CreateObject("cam")->AddComponent<Camera>()->clearFlags = c.flags;
        renderer->Render(w, 1.0f);
        EXPECT_EQ(renderer->Stats().device.resolves, c.resolves) << c.antiAliasing << " " << int(c.flags);
    }
    World::SetActive(&world);
}

TEST(RenderTexturePoolTest, TemporariesAreReusedByDescriptionAndFreedWhenIdle) {
    auto renderer = Renderer::CreateNull();
    // The counts below cover the whole pool, so textures left by earlier tests have to go first.
    RenderTexture::ClearPool();
    RenderTexture* a = RenderTexture::GetTemporary(180, 320, 0, TextureFormat::RGB565);
    RenderTexture* b = RenderTexture::GetTemporary(180, 320, 0, TextureFormat::RGB565);
    EXPECT_NE(a, b);
    RenderTexture::ReleaseTemporary(a);
    // The released texture is handed out again, not b, which is still in use.
    EXPECT_EQ(RenderTexture::GetTemporary(180, 320, 0, TextureFormat::RGB565), a);
    EXPECT_NE(RenderTexture::GetTemporary(180, 320, 24, TextureFormat::RGB565), a);  // another description
    // a, b and the one with 24 depth bits, whose pointer is not kept. It is never released, which
    // matters for the count at the end.
    EXPECT_EQ(RenderTexture::TemporariesInUse(), 3);

    LogCapture log;
    RenderTexture own(4, 4);
    // A texture that did not come from the pool is refused with a warning, while null is accepted
    // silently. Together they must give exactly one.
    RenderTexture::ReleaseTemporary(&own);
    RenderTexture::ReleaseTemporary(nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);

    RenderTexture::ReleaseTemporary(a);
    // If a second release were accepted, the same texture could later be handed to two users at
    // once.
    RenderTexture::ReleaseTemporary(a);
    EXPECT_TRUE(log.Contains("released twice"));
    RenderTexture::ReleaseTemporary(b);
    // Three rounds with a limit of 2, one round more than the limit, so both idle textures become
    // old enough to be freed.
    for (int i = 0; i < 3; ++i) {
        RenderTexture::CollectTemporaries(2);
    }
    EXPECT_EQ(RenderTexture::PooledCount(), 1);  // only the one still in use survives
    RenderTexture::ClearPool();
}

// A body drawn at a pose of its own.
class FixedPose : public Component, public IRenderPose {
    QV_COMPONENT(FixedPose)
  public:
    // Fills in the pose even when it returns false; only the return value tells the caller whether
    // to use it. That lets a test switch the pose off without changing it.
    bool GetRenderPose(float alpha, glm::vec3& position, glm::quat& rotation) const override {
        lastAlpha = alpha;
        position = pose;
        rotation = glm::quat(1, 0, 0, 0);
        return use;
    }
    glm::vec3 pose{0.0f};
    bool use = true;
    // Mutable because GetRenderPose is const yet has to note the alpha it was given. It starts at
    // -1, so a call that never came can be told from an alpha of 0.
    mutable float lastAlpha = -1.0f;
};

TEST(RenderPosesTest, APosedObjectAndItsChildrenDrawAtThePoseUntilTheProviderGoes) {
    World world;
    GameObject* body = world.CreateObject("Body");
    body->GetTransform().SetPosition({1, 0, 0});
    body->GetTransform().SetLocalScale(glm::vec3(2.0f));
    GameObject* wheel = world.CreateObject("Wheel", body);
    wheel->GetTransform().SetLocalPosition({0, 1, 0});
    auto* pose = body->AddComponent<FixedPose>();
    pose->pose = {10, 0, 0};

    // The provider is attached but not registered, so it has no effect yet. The wheel's offset of
    // 1 is doubled by the body's scale: (1, 0, 0) + (0, 2, 0).
    EXPECT_EQ(glm::vec3(RenderPoses::WorldMatrix(wheel->GetTransform(), 0.5f)[3]), glm::vec3(1, 2, 0));
    RenderPoses::Register(*body, *pose);
    EXPECT_EQ(glm::vec3(RenderPoses::WorldMatrix(body->GetTransform(), 0.5f)[3]), glm::vec3(10, 0, 0));
    // The pose replaces the body's position and rotation but not its scale, so the wheel still
    // sits 2 above it.
    EXPECT_EQ(glm::vec3(RenderPoses::WorldMatrix(wheel->GetTransform(), 0.25f)[3]), glm::vec3(10, 2, 0));
    EXPECT_FLOAT_EQ(pose->lastAlpha, 0.25f);

    pose->use = false;  // e.g. just teleported: the transform is right
    EXPECT_EQ(glm::vec3(RenderPoses::WorldMatrix(wheel->GetTransform(), 0.5f)[3]), glm::vec3(1, 2, 0));
    pose->use = true;

    GameObject::Destroy(pose);
    world.FlushDestroyed();
    // Nobody called Unregister: destroying the provider has to remove the entry, or the next
    // lookup would follow a dead pointer.
    EXPECT_EQ(RenderPoses::Find(*body), nullptr);
    EXPECT_EQ(glm::vec3(RenderPoses::WorldMatrix(wheel->GetTransform(), 0.5f)[3]), glm::vec3(1, 2, 0));

    LogCapture log;
    RenderPoses::Register(*body, *body->AddComponent<Camera>());  // not a pose provider
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_EQ(RenderPoses::Find(*body), nullptr);
}

// A renderer keeps the pose it was drawn with while nothing moved, and one that stood still long
// enough is no longer looked at each frame unless a view reaches it; every way its pose or its
// look can change must still reach the picture.
TEST_F(RendererNullTest, AKeptPoseFollowsEveryWayAnObjectCanMove) {
    Camera* camera = AddCamera();
    GameObject* holder = world.CreateObject("Holder");
    GameObject* child = world.CreateObject("Child", holder);
    child->GetTransform().SetLocalPosition({0, 0, 10});
    auto* box = child->AddComponent<MeshRenderer>();
    box->SetMesh(MeshLibrary::Find("Box"));
    // Each check follows a rest of a second: long enough for a still renderer to settle.
    auto drawn = [&] {
        // Only the last of the 60 frames is reported. A change must therefore show after the
        // renderer has settled again, and the next change always meets a settled one.
        for (int frame = 0; frame < 60; ++frame)
            renderer->Render(world, 1.0f);
        return renderer->Stats().renderersDrawn;
    };
    EXPECT_EQ(drawn(), 1);
    EXPECT_EQ(drawn(), 1) << "nothing moved";
    // The child is 10 ahead of its parent, so it lands at z = -20.
    holder->GetTransform().SetPosition({0, 0, -30});
    EXPECT_EQ(drawn(), 0) << "the parent took it behind the camera";
    GameObject* other = world.CreateObject("Other");
    // The false keeps the local position, which puts the child back at z = 10. The new parent
    // itself writes no transform here, so the change of parent alone must be noticed.
    child->GetTransform().SetParent(&other->GetTransform(), false);
    EXPECT_EQ(drawn(), 1) << "under a new parent that was placed long before";
    child->GetTransform().SetParent(&holder->GetTransform(), false);
    EXPECT_EQ(drawn(), 0);
    auto* pose = holder->AddComponent<FixedPose>();
    // The holder's transform still says z = -30, but the pose says the origin, so the child is
    // drawn at z = 10 again.
    RenderPoses::Register(*holder, *pose);
    EXPECT_EQ(drawn(), 1) << "a body's pose now places its parent at the origin";
    pose->pose = {0, 0, -30};
    EXPECT_EQ(drawn(), 0) << "a posed renderer follows its body without a transform write";
    // With the pose gone, the holder's own transform counts again and still places the child
    // behind the camera.
    RenderPoses::Unregister(*holder);
    EXPECT_EQ(drawn(), 0);

    child->GetTransform().SetParent(&other->GetTransform(), false);
    EXPECT_EQ(drawn(), 1);
    // Set while the child is still on layer 0, so it is the change of layer that hides the box.
    camera->cullingMask = ~(1 << 15);
    child->SetLayer(15);
    EXPECT_EQ(drawn(), 0) << "moved to a layer the camera leaves out";
    child->SetLayer(0);
    EXPECT_EQ(drawn(), 1);
    box->SetMesh(nullptr);
    EXPECT_EQ(drawn(), 0) << "its mesh taken away";
    box->SetMesh(MeshLibrary::Find("Box"));
    EXPECT_EQ(drawn(), 1);
    box->SetEnabled(false);
    EXPECT_EQ(drawn(), 0) << "disabled";
    box->SetEnabled(true);
    EXPECT_EQ(drawn(), 1);
    // A mesh of its own with the Box's geometry, because the vertices are changed below and the
    // library's mesh is shared with other tests.
    auto grown = std::make_shared<Mesh>("Grown");
    grown->SetGeometry(MeshLibrary::Find("Box")->Vertices(), MeshLibrary::Find("Box")->Indices());
    box->SetMesh(grown);
    EXPECT_EQ(drawn(), 1);
    child->GetTransform().SetLocalPosition({30, 0, 10});  // beside the view
    EXPECT_EQ(drawn(), 0);
    std::vector<MeshVertex> wide = grown->Vertices();
    // Stretching the mesh sideways around its own origin makes it reach from x = 30 back into the
    // view. Neither the transform nor the mesh pointer changes, so only the mesh's new contents
    // can give it away.
    for (MeshVertex& v : wide)
        v.position.x *= 60.0f;
    grown->SwapVertices(wide);
    EXPECT_EQ(drawn(), 1) << "its mesh grew into the view";
}

// A still caster outside the view still throws its shadow into it, and the map is fitted to every
// caster, seen or not, as when each was looked at every frame.
TEST_F(RendererNullTest, StillCastersOutsideTheViewStillCastIntoIt) {
    AddCamera();
    MeshRenderer* seen = AddBox({0, 0, 10});
    MeshRenderer* aside = AddBox({0, 12, 10});  // above the view, between it and the sun
    GameObject* sun = world.CreateObject("Sun");
    sun->GetTransform().SetEulerAngles({90, 0, 0});  // straight down
    sun->AddComponent<Light>();
    renderer->Render(world, 1.0f);
    ASSERT_EQ(renderer->Stats().renderersDrawn, 1) << "the second box is outside the view";
    // Two casters although only one box is drawn: being outside the view does not stop a box from
    // casting into it.
    const int casters = renderer->Stats().shadowCasters;
    ASSERT_EQ(casters, 2);
    // Long enough for both boxes to settle. The one aside must still be counted as culled, even if
    // it is no longer looked at each frame.
    for (int frame = 0; frame < 60; ++frame)
        renderer->Render(world, 1.0f);
    EXPECT_EQ(renderer->Stats().renderersCulled, 1);
    // A small move of the visible box forces the map to be drawn again. Without it the kept map
    // would be reused and nothing would show whether the settled caster is still gathered.
    seen->GetTransform().SetPosition({0, 0.01f, 10});  // the map is drawn again
    renderer->Render(world, 1.0f);
    EXPECT_EQ(renderer->Stats().shadowCasters, casters) << "the still caster aside is in it";
    // With the sun straight overhead its shadow now falls far behind the camera, so it no longer
    // belongs in the map. This also moves a caster that had settled.
    aside->GetTransform().SetPosition({0, 12, -40});  // behind the camera, far from the view
    renderer->Render(world, 1.0f);
    EXPECT_EQ(renderer->Stats().shadowCasters, 1);
}

TEST(PoseInterpolatorTest, BlendsThePreviousAndCurrentStates) {
    PoseInterpolator p;
    EXPECT_FALSE(p.HasState());
    p.Push({0, 0, 0}, glm::quat(1, 0, 0, 0));  // the first state is both
    glm::vec3 pos;
    glm::quat rot;
    p.Pose(0.0f, pos, rot);
    EXPECT_EQ(pos, glm::vec3(0.0f));
    p.Push({2, 0, 0}, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    // Halfway between x = 0 and 2 is 1, and halfway between no turn and 90° is 45°.
    p.Pose(0.5f, pos, rot);
    EXPECT_NEAR(pos.x, 1.0f, 1e-6f);
    EXPECT_NEAR(glm::degrees(glm::angle(rot)), 45.0f, 1e-3f);
    // An alpha beyond 1 stops at the current state; carried on, it would give x = 14.
    p.Pose(7.0f, pos, rot);  // clamped
    EXPECT_NEAR(pos.x, 2.0f, 1e-6f);
    // Reset overwrites both states. If the previous one were kept, alpha 0 would still return an
    // older position instead of 5.
    p.Reset({5, 5, 5}, glm::quat(1, 0, 0, 0));
    p.Pose(0.0f, pos, rot);
    EXPECT_EQ(pos, glm::vec3(5.0f));
}

TEST(CameraTest, ViewportPointsPutPlusXOnTheRightAndMeasureDepthAlongTheView) {
    World world;
    auto* cam = world.CreateObject("cam")->AddComponent<Camera>();
    cam->GetTransform().SetPosition({0, 0, -10});
    const glm::vec3 ahead = cam->WorldToViewportPoint({0, 0, 0});
    EXPECT_NEAR(ahead.x, 0.5f, 1e-5f);
    EXPECT_NEAR(ahead.y, 0.5f, 1e-5f);
    // The third component is the distance along the view direction, here 0 - (-10) = 10.
    EXPECT_NEAR(ahead.z, 10.0f, 1e-4f);
    EXPECT_GT(cam->WorldToViewportPoint({1, 0, 0}).x, 0.5f);
    EXPECT_GT(cam->WorldToViewportPoint({0, 1, 0}).y, 0.5f);
    // This point lies 10 behind the camera, so its depth is negative, and that sign is what tells
    // it from a point ahead.
    EXPECT_LT(cam->WorldToViewportPoint({0, 0, -20}).z, 0.0f);
    const glm::vec3 dir = cam->ViewportPointToDirection(0.5f, 0.5f);
    EXPECT_NEAR(dir.z, 1.0f, 1e-5f);
    // The direction must come back in world space: were it relative to the camera, it would still
    // be +z after the turn.
    cam->GetTransform().SetEulerAngles({0, 90, 0});  // now looking along +x
    EXPECT_NEAR(cam->ViewportPointToDirection(0.5f, 0.5f).x, 1.0f, 1e-5f);
}

}  // namespace
}  // namespace qv
