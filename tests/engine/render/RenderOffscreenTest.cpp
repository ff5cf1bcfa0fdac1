// Real OpenGL frames, checked by what they show: the sky where the sky is, shadows darker than
// light, effects changing the picture, previews through render textures, files that decode.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <cstdio>
#include <filesystem>

#include "GlFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/LogCapture.h"
#include "engine/render/Camera.h"
#include "engine/render/DemoScene.h"
#include "engine/render/Graphics.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderEnvironment.h"

namespace qv::test {
namespace {

// The outline step as the game's effect runs it.
class Outline : public Component, public ImageEffect {
    QV_COMPONENT(Outline)
  public:
    // ORs the flag in, so a request by another component survives. Nothing here takes it back on
    // disable; whoever wants the depth-normals picture gone clears the mode on the camera.
    void OnEnable() override { GetComponent<Camera>()->depthTextureMode |= kDepthTextureDepthNormals; }
    void OnRenderImage(RenderTexture& src, RenderTexture& dst) override {
        material->SetColor("_EdgeColor", glm::vec4(0, 0, 0, 1));
        material->SetColor("_NonEdgeColor", glm::vec4(1.0f));
        material->SetFloat("_SampleRange", 1);
        material->SetFloat("_NormalDiffThreshold", 0.2f);
        material->SetFloat("_DepthDiffThreshold", 2);
        material->SetFloat("_EffectPercentage", 0.1f);
        Graphics::Blit(src, dst, *material, 0);
    }
    std::shared_ptr<Material> material = Material::Create("MyShader/EdgeEffectDepthNormal");
};

// The bloom steps: quarter-size threshold (or the agony variant), two blurs, combine.
class Glow : public Component, public ImageEffect {
    QV_COMPONENT(Glow)
  public:
    // Works at a quarter of the width and height, a sixteenth of the pixels. Bright parts go from
    // src to a, the blurs go a to b and b to a, and the last pass combines a with src into dst.
    void OnRenderImage(RenderTexture& src, RenderTexture& dst) override {
        // RGB565 halves the memory per pixel against RGBA8, but not every device can render to it.
        const TextureFormat fmt = Graphics::SupportsRenderTextureFormat(TextureFormat::RGB565)
                                      ? TextureFormat::RGB565
                                      : TextureFormat::RGBA8;
        // Two targets, because a pass cannot read the texture it is writing; depth is 0 as these
        // full-picture passes need none.
        RenderTexture* a = RenderTexture::GetTemporary(src.Width() / 4, src.Height() / 4, 0, fmt);
        RenderTexture* b = RenderTexture::GetTemporary(src.Width() / 4, src.Height() / 4, 0, fmt);
        apply->SetColor("_ColorMix", colorMix);
        // The last component runs against intensity, from 1 at intensity 0 down to 0 at intensity
        // 1, and the bloom test relies on a lower value giving more glow.
        apply->SetVector("_Parameter", glm::vec4(0.25f * 0.25f, 0, 0, 1 - intensity));
        Graphics::Blit(src, *a, *apply, agony ? 5 : 1);
        Graphics::Blit(*a, *b, *apply, 2);
        Graphics::Blit(*b, *a, *apply, 3);
        // Set only now, when the second blur has left the finished glow in a.
        apply->SetTexture("_Bloom", a);
        Graphics::Blit(src, dst, *apply, 0);
        // Released after the last pass that reads them, as the pool may hand a released texture to
        // the next caller with the same description.
        RenderTexture::ReleaseTemporary(a);
        RenderTexture::ReleaseTemporary(b);
    }
    std::shared_ptr<Material> apply = Material::Create("Hidden/MobileBloom");
    glm::vec4 colorMix{1.0f};
    float intensity = 0.5f;
    bool agony = false;
};

class RenderOffscreenTest : public GlFixture {
  protected:
    // Pixel (from the top left) where a world point lands.
    glm::ivec2 PixelOf(const Camera& cam, const glm::vec3& p) const {
        // Viewport y grows upward and picture rows grow downward, hence 1 - y: a point at viewport
        // y 0.75 lands a quarter of the way down. The point has to be in front of the camera and
        // in view for the result to index the picture.
        const glm::vec3 v = cam.WorldToViewportPoint(p);
        return {static_cast<int>(v.x * kWidth), static_cast<int>((1.0f - v.y) * kHeight)};
    }
    // Counts pixels whose red, green and blue differences add up to more than threshold; alpha is
    // ignored. With 10, 20, 30 against 40, 20, 70 the sum is 30 + 0 + 40 = 70, which counts at 60.
    // Bytes widen to int before subtracting, so nothing wraps. Both pictures must be the same
    // size, as the loop goes by a's length.
    static int CountDiffering(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b,
                              int threshold) {
        int n = 0;
        for (std::size_t i = 0; i + 3 < a.size(); i += 4) {
            const int d =
                std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]);
            n += d > threshold ? 1 : 0;
        }
        return n;
    }
    // Average brightness from 0 to 1, weighting green most and blue least. The picture must hold
    // at least one pixel, since the sum is divided by the pixel count.
    static float MeanLuma(const std::vector<std::uint8_t>& px) {
        double sum = 0;
        for (std::size_t i = 0; i + 3 < px.size(); i += 4) {
            sum += 0.299 * px[i] + 0.587 * px[i + 1] + 0.114 * px[i + 2];
        }
        return static_cast<float>(sum / (px.size() / 4) / 255.0);
    }
};

TEST_F(RenderOffscreenTest, TheDemoShowsSkyAboveAndTheRiderInFrontOfTheGround) {
    World world;
    Camera* cam = DemoScene::Build(world);
    const auto px = Frame(world);
    ASSERT_EQ(px.size(), std::size_t(kWidth) * kHeight * 4);
    const auto* env = world.Find("Environment")->GetComponent<RenderEnvironment>();
    // The top rows are sky: between the horizon and zenith colours, clearly blue.
    const glm::vec4 top = Mean(px, kWidth / 2, 4, 3);
    // Which of the two colours is larger can differ by channel, so each channel takes its own min
    // and max; 0.03 is about 8 levels of 255.
    for (int ch = 0; ch < 3; ++ch) {
        EXPECT_GE(top[ch], std::min(env->skyTopColor[ch], env->skyHorizonColor[ch]) - 0.03f) << ch;
        EXPECT_LE(top[ch], std::max(env->skyTopColor[ch], env->skyHorizonColor[ch]) + 0.03f) << ch;
    }
    EXPECT_GT(top.b, top.r + 0.15f);
    // Looking up, the sky darkens toward the zenith colour.
    EXPECT_LT(Luma(top), Luma(Mean(px, kWidth / 2, kHeight / 4, 3)));
    // The rider's orange body sits where its object is, over the road.
    const glm::ivec2 body = PixelOf(*cam, {0, 1.55f, 0});
    const glm::vec4 c = Mean(px, body.x, body.y, 1);
    EXPECT_GT(c.r, c.b + 0.3f) << "not the rider's orange at " << body.x << "," << body.y;
    // Bottom of the picture: grass, green.
    const glm::vec4 grass = Mean(px, kWidth / 2, kHeight - 10, 3);
    EXPECT_GT(grass.g, grass.r + 0.1f);
    EXPECT_GT(grass.g, grass.b + 0.1f);
}

TEST_F(RenderOffscreenTest, PlusXIsOnTheRightAndUpIsUp) {
    World world;
    // The camera stands at z = -10 looking along +z, where +x should appear on the right. A
    // mirrored projection would go unnoticed with one centred box, so the boxes sit off-centre on
    // one axis each.
    auto* cam = world.CreateObject("cam")->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = {0, 0, 0, 1};
    cam->GetTransform().SetPosition({0, 0, -10});
    auto add = [&](glm::vec3 at, glm::vec4 color) {
        GameObject* o = world.CreateObject("box");
        o->GetTransform().SetPosition(at);
        auto* r = o->AddComponent<MeshRenderer>();
        r->shader = "Quorvex/Unlit";
        r->color = color;
        r->mesh = "Box";
        // Turns the fields set above into a real mesh and material, so it comes last.
        r->ApplyFields();
    };
    add({2, 0, 0}, {1, 0, 0, 1});
    add({0, 2, 0}, {0, 1, 0, 1});
    const auto px = Frame(world);
    const glm::ivec2 red = PixelOf(*cam, {2, 0, 0});
    const glm::ivec2 green = PixelOf(*cam, {0, 2, 0});
    EXPECT_GT(red.x, kWidth / 2);
    EXPECT_LT(green.y, kHeight / 2);
    EXPECT_GT(At(px, red.x, red.y).r, 0.9f);
    EXPECT_GT(At(px, green.x, green.y).g, 0.9f);
    // Mirrored positions are empty.
    EXPECT_LT(At(px, kWidth - red.x, red.y).r, 0.1f);
    EXPECT_LT(At(px, green.x, kHeight - green.y).g, 0.1f);
}

TEST_F(RenderOffscreenTest, ShadowsAreDarkerThanLitGroundAndVanishWhenSwitchedOff) {
    World world;
    auto* cam = world.CreateObject("cam")->AddComponent<Camera>();
    cam->GetTransform().SetPosition({0, 3, -10});
    cam->GetTransform().SetEulerAngles({15, 0, 0});
    GameObject* ground = world.CreateObject("ground");
    ground->GetTransform().SetPosition({0, -0.5f, 5});
    // One unit thick and centred at y = -0.5, so the top surface lies at y = 0, which the shadow
    // sum below assumes.
    ground->GetTransform().SetLocalScale({40, 1, 40});
    auto* g = ground->AddComponent<MeshRenderer>();
    g->mesh = "Box";
    g->color = {0.8f, 0.8f, 0.8f, 1};
    g->ApplyFields();
    GameObject* caster = world.CreateObject("caster");
    caster->GetTransform().SetPosition({0, 2.5f, 2});
    caster->GetTransform().SetLocalScale({1.5f, 0.3f, 1.5f});
    caster->AddComponent<MeshRenderer>()->SetMesh(MeshLibrary::Find("Box"));
    GameObject* sun = world.CreateObject("sun");
    sun->GetTransform().SetEulerAngles({80, 0, 0});
    auto* light = sun->AddComponent<Light>();
    // Where the light through the caster's centre meets the ground, and a lit spot beside it.
    const glm::vec3 f = sun->GetTransform().Forward();
    // Follows the light from the caster down to y = 0. At 80 degrees f is about (0, -0.985,
    // 0.174), so the factor is 2.54 and the spot lands near (0, 0, 2.44).
    const glm::vec3 shadowSpot = glm::vec3(0, 2.5f, 2) + f * (2.5f / -f.y);
    const glm::ivec2 dark = PixelOf(*cam, shadowSpot);
    // The caster is 1.5 wide, so its shadow reaches about 0.75 to either side, and 3 units along x
    // is well clear of it.
    const glm::ivec2 lit = PixelOf(*cam, shadowSpot + glm::vec3(3, 0, 0));

    for (auto shadows : {RenderSettings::ShadowQuality::Medium, RenderSettings::ShadowQuality::High}) {
        RenderSettings::SetShadows(shadows);
        const auto px = Frame(world);
        EXPECT_LT(Luma(Mean(px, dark.x, dark.y, 2)), Luma(Mean(px, lit.x, lit.y, 2)) - 0.15f) << int(shadows);
    }
    // With no shadows both spots get the same light; this shows the darkness above was the shadow
    // and not some other difference between the spots.
    RenderSettings::SetShadows(RenderSettings::ShadowQuality::None);
    auto px = Frame(world);
    EXPECT_NEAR(Luma(Mean(px, dark.x, dark.y, 2)), Luma(Mean(px, lit.x, lit.y, 2)), 0.03f);
    // The quality goes back on first, so only the light's own switch can be what removes the
    // shadow.
    RenderSettings::SetShadows(RenderSettings::ShadowQuality::Medium);
    light->shadows = LightShadows::None;
    px = Frame(world);
    EXPECT_NEAR(Luma(Mean(px, dark.x, dark.y, 2)), Luma(Mean(px, lit.x, lit.y, 2)), 0.03f);
}

TEST_F(RenderOffscreenTest, TheOutlineDarkensSilhouettesOnlyAndGoesAwayWhenDisabled) {
    // Antialiasing blends colours along edges, just where this test counts changes, so it is off.
    RenderSettings::SetAntiAliasing(0);
    World world;
    Camera* cam = DemoScene::Build(world, DemoScene::Options{false, 0});
    const auto plain = Frame(world);
    auto* outline = cam->GetGameObject().AddComponent<Outline>();
    const auto outlined = Frame(world);
    // The threshold of 60 is out of a possible 765, which leaves out faint shifts. The accepted
    // share of the picture runs from 0.5 % to 12.5 %.
    const int changed = CountDiffering(plain, outlined, 60);
    EXPECT_GT(changed, kWidth * kHeight / 200) << "hardly any outline";
    EXPECT_LT(changed, kWidth * kHeight / 8) << "the outline covers flat surfaces";
    // Flat open sky and flat ground stay as they were.
    EXPECT_EQ(Mean(plain, kWidth / 2, 10, 3), Mean(outlined, kWidth / 2, 10, 3));
    EXPECT_EQ(Mean(plain, kWidth / 2, kHeight - 20, 3), Mean(outlined, kWidth / 2, kHeight - 20, 3));
    // The tower's left side against the grass behind it turns dark.
    const glm::ivec2 side = PixelOf(*cam, {7 - 0.6f, 2.0f, -0.1f});
    // The edge may land a few pixels from the projected point, so the darkest of seven neighbours
    // decides.
    float darkest = 1.0f;
    for (int dx = -3; dx <= 3; ++dx) {
        darkest = std::min(darkest, Luma(At(outlined, side.x + dx, side.y)));
    }
    EXPECT_LT(darkest, 0.2f);

    outline->SetEnabled(false);
    // Outline added its flag on enable and does not remove it, so the mode is cleared by hand to
    // get back to the first frame's setup.
    cam->depthTextureMode = kDepthTextureNone;
    EXPECT_EQ(CountDiffering(plain, Frame(world), 0), 0);
}

TEST_F(RenderOffscreenTest, BloomBrightensMoreWithIntensityAndTheAgonyPassTintsThePicture) {
    RenderSettings::SetAntiAliasing(0);
    World world;
    Camera* cam = DemoScene::Build(world, DemoScene::Options{false, 0});
    const auto plain = Frame(world);
    auto* glow = cam->GetGameObject().AddComponent<Glow>();
    std::vector<float> gains;
    for (float intensity : {0.0f, 0.5f, 1.0f}) {
        glow->intensity = intensity;
        const auto bloomed = Frame(world);
        gains.push_back(MeanLuma(bloomed) - MeanLuma(plain));
        int darker = 0;
        for (std::size_t i = 0; i < plain.size(); ++i) {
            // One level of rounding is allowed. The addition is done in int, so 255 + 1 does not
            // wrap to 0.
            darker += bloomed[i] + 1 < plain[i] ? 1 : 0;
        }
        EXPECT_EQ(darker, 0) << "a glow only adds light (intensity " << intensity << ")";
    }
    EXPECT_LT(gains[0], gains[1]);
    EXPECT_LT(gains[1], gains[2]);
    EXPECT_GT(gains[1], 0.003f);
    EXPECT_GT(gains[2], 0.03f);
    // Rendered again, still at intensity 1, because the loop's pictures are gone and the agony
    // frame needs one to compare with.
    const auto bloomed = Frame(world);

    glow->agony = true;
    glow->colorMix = {1, 0, 0, 1};
    glow->intensity = 0.9f;
    const auto agony = Frame(world);
    // Mean of red minus blue per pixel, in byte levels, so the check asks for a shift of more than
    // 10 out of 255.
    auto redness = [](const std::vector<std::uint8_t>& px) {
        double r = 0, b = 0;
        for (std::size_t i = 0; i + 3 < px.size(); i += 4) {
            r += px[i];
            b += px[i + 2];
        }
        return (r - b) / static_cast<double>(px.size() / 4);
    };
    EXPECT_GT(redness(agony), redness(bloomed) + 10.0);
    EXPECT_EQ(RenderTexture::TemporariesInUse(), 0);
}

TEST_F(RenderOffscreenTest, MultisamplingSmoothsEdgesOnly) {
    World world;
    DemoScene::Build(world, DemoScene::Options{false, 0});
    RenderSettings::SetAntiAliasing(0);
    const auto aliased = Frame(world);
    RenderSettings::SetAntiAliasing(4);
    const auto smooth = Frame(world);
    const int changed = CountDiffering(aliased, smooth, 12);
    EXPECT_GT(changed, 200);
    EXPECT_LT(changed, kWidth * kHeight / 10);
}

TEST_F(RenderOffscreenTest, APreviewCameraDrawsIntoARenderTextureThatAMaterialShows) {
    World world;
    // The "preview": a red box seen by a camera that draws into a texture.
    auto preview = std::make_shared<RenderTexture>(128, 128);
    auto* previewCam = world.CreateObject("preview cam")->AddComponent<Camera>();
    previewCam->clearFlags = CameraClearFlags::SolidColor;
    previewCam->backgroundColor = {0, 0, 1, 1};
    previewCam->targetTexture = preview;
    // Layer 5 only, and the main camera below takes layer 0 only (mask 1), so neither draws the
    // other's objects directly.
    previewCam->cullingMask = 1 << 5;
    // Lower depth draws first, so the texture is filled before the main camera samples it in the
    // same frame.
    previewCam->depth = -1;
    previewCam->GetTransform().SetPosition({100, 0, -3});
    GameObject* box = world.CreateObject("box");
    box->SetLayer(5);
    box->GetTransform().SetPosition({100, 0, 0});
    auto* boxRenderer = box->AddComponent<MeshRenderer>();
    boxRenderer->shader = "Quorvex/Unlit";
    boxRenderer->color = {1, 0, 0, 1};
    boxRenderer->mesh = "Box";
    boxRenderer->ApplyFields();
    // The screen: a quad showing the texture in front of the main camera.
    auto* cam = world.CreateObject("cam")->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = {0, 0, 0, 1};
    cam->cullingMask = 1;
    cam->GetTransform().SetPosition({0, 0, -2});
    GameObject* quad = world.CreateObject("quad");
    auto* q = quad->AddComponent<MeshRenderer>();
    q->SetMesh(MeshLibrary::Find("Quad"));
    auto shown = Material::Create("Quorvex/Unlit");
    // The material gets a raw pointer here; the local shared_ptr keeps the texture alive through
    // the frame.
    shown->SetTexture("_MainTex", preview.get());
    q->SetSharedMaterial(shown);

    const auto px = Frame(world);
    const glm::vec4 centre = Mean(px, kWidth / 2, kHeight / 2, 2);
    EXPECT_GT(centre.r, 0.9f);  // the box, through the texture
    EXPECT_LT(centre.b, 0.1f);
    // Just inside the quad's corner, which lies at 0.5, where the box in the preview does not
    // reach.
    const glm::ivec2 corner = PixelOf(*cam, {0.45f, 0.45f, 0});
    EXPECT_GT(At(px, corner.x, corner.y).b, 0.9f);  // the preview's background
    EXPECT_LT(At(px, 2, 2).b, 0.1f);                // outside the quad: the main camera's black
}

TEST_F(RenderOffscreenTest, InstancedDrawingLooksTheSameAsOneDrawPerObject) {
    // Boxes sharing a material are drawn instanced; private copies of it force one draw each.
    // Rotated and unevenly scaled, so wrong normals or transforms would show in light and shadow.
    auto build = [](World& w, bool shareMaterial) {
        DemoScene::Build(w, DemoScene::Options{false, 0});
        // One material for all twelve crates, the condition for drawing them in one call.
        auto mat = MeshRenderer::SharedFor("Quorvex/Lit", {0.9f, 0.5f, 0.2f, 1}, "");
        for (int i = 0; i < 12; ++i) {
            GameObject* o = w.CreateObject("crate");
            o->GetTransform().SetPosition(
                {-7.0f + 1.3f * static_cast<float>(i), 3.0f + 0.4f * static_cast<float>(i % 3), 1});
            o->GetTransform().SetEulerAngles(
                {10.0f * static_cast<float>(i), 25.0f * static_cast<float>(i), 5});
            o->GetTransform().SetLocalScale({0.6f, 1.1f, 0.8f});
            auto* r = o->AddComponent<MeshRenderer>();
            r->SetMesh(MeshLibrary::Find("Box"));
            r->SetSharedMaterial(mat);
            if (!shareMaterial) {
                // Called for its side effect: asking for the material gives this renderer a copy
                // of its own, which breaks the sharing without changing the look.
                r->GetMaterial();
            }
        }
    };
    World shared;
    build(shared, true);
    const auto instanced = Frame(shared);
    // Read now, because the next frame replaces the numbers.
    const int instancedDraws = renderer->Stats().device.drawCalls;
    World separate;
    build(separate, false);
    const auto single = Frame(separate);
    // Twelve scene draws became one (shadow casters are batched by mesh alone, in both).
    EXPECT_EQ(renderer->Stats().device.drawCalls - instancedDraws, 11);
    EXPECT_LE(CountDiffering(instanced, single, 3), 10);
}

TEST_F(RenderOffscreenTest, AMaterialWithAnUnknownShaderShowsMagenta) {
    // Declared before the material is made, so it catches the message whenever the shader lookup
    // happens.
    LogCapture log;
    World world;
    auto* cam = world.CreateObject("cam")->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->GetTransform().SetPosition({0, 0, -3});
    auto* r = world.CreateObject("box")->AddComponent<MeshRenderer>();
    r->mesh = "Box";
    r->shader = "Nope/NotAShader";
    r->ApplyFields();
    r->SetSharedMaterial(Material::Create("Nope/NotAShader"));
    const auto px = Frame(world);
    EXPECT_EQ(At(px, kWidth / 2, kHeight / 2), glm::vec4(1, 0, 1, 1));
    EXPECT_TRUE(log.Contains("Nope/NotAShader"));
}

TEST_F(RenderOffscreenTest, ScreenshotsDecodeToTheFramesPixels) {
    World world;
    DemoScene::Build(world);
    const auto px = Frame(world);
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "qv_render_test_shot.png";
    ASSERT_TRUE(renderer->SaveScreenshot(file.string()));
    int w = 0, h = 0, n = 0;
    // The 4 asks for RGBA whatever the file stores, so the result can be compared byte for byte
    // with px; n receives the file's own channel count.
    stbi_uc* decoded = stbi_load(file.string().c_str(), &w, &h, &n, 4);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    EXPECT_TRUE(std::equal(px.begin(), px.end(), decoded));
    stbi_image_free(decoded);
    std::filesystem::remove(file);

    // Created after the good save, so the one error it counts belongs to the failing one.
    LogCapture log;
    EXPECT_FALSE(renderer->SaveScreenshot("/nonexistent-folder/shot.png"));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST(RenderGlesTest, AnEsContextDrawsTheSamePicture) {
    // Settings are global and this test does not use the fixture, so it sets the defaults itself.
    RenderSettings::Reset();
    RenderSettings::SetAntiAliasing(0);
    std::vector<std::uint8_t> pictures[2];
    for (int api = 0; api < 2; ++api) {
        EglContext context(api == 0 ? EglContext::Api::OpenGL33 : EglContext::Api::GLES3);
        if (!context.IsValid()) {
            GTEST_SKIP() << context.Problem();
        }
        auto renderer = Renderer::CreateGl(context.IsGles());
        renderer->SetOffscreen(true);
        renderer->SetOutputSize({180, 320});
        World world;
        DemoScene::Build(world, DemoScene::Options{false, 0});
        renderer->Render(world, 1.0f);
        pictures[api] = renderer->ReadPixels();
        // GL objects belong to their context, so the renderer and the pooled textures must go
        // before context is destroyed at the end of this pass.
        renderer.reset();
        RenderTexture::ClearPool();
    }
    ASSERT_EQ(pictures[0].size(), pictures[1].size());
    int off = 0;
    for (std::size_t i = 0; i < pictures[0].size(); ++i) {
        off += std::abs(pictures[0][i] - pictures[1][i]) > 3 ? 1 : 0;
    }
    // 180 x 320 x 4 is 230,400 bytes, so fewer than 1,152 may be off by more than 3 levels; the
    // two APIs need not round alike.
    EXPECT_LT(off, static_cast<int>(pictures[0].size() / 200));
    RenderSettings::Reset();
}

TEST_F(RenderOffscreenTest, DeviceVerticesKeepNormalSignsAndMeshesPastSixteenBitIndicesDrawWhole) {
    // Meshes go to the device packed (10-bit normals, 16-bit indices when they fit). Two quads of
    // the same winding differ only in their normal attribute: the one facing the light is lit.
    // A third mesh has 70,000 vertices, and its one visible quad uses the last four.
    World world;
    auto* cam = world.CreateObject("cam")->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = {0, 0, 0, 1};
    cam->GetTransform().SetPosition({0, 0, -10});
    world.CreateObject("sun")->AddComponent<Light>()->shadows = LightShadows::None;  // shines along +z
    auto quad = [](std::vector<MeshVertex>& v, glm::vec3 c, glm::vec3 normal) {
        for (glm::vec2 corner : {glm::vec2(-1, -1), glm::vec2(-1, 1), glm::vec2(1, 1), glm::vec2(1, -1)}) {
            MeshVertex m;
            m.position = c + glm::vec3(corner, 0.0f);
            m.normal = normal;
            v.push_back(m);
        }
    };
    auto add = [&](const char* name, std::vector<MeshVertex> v, const char* shader) {
        // The triangles name the last four vertices. A plain quad gets base 0; the big mesh has
        // 69,996 + 4 = 70,000 vertices, so base is 69,996. Cut to 16 bits that would be 4,460, a
        // vertex among those parked at y = 50, and the quad would vanish.
        const auto base = static_cast<std::uint32_t>(v.size() - 4);
        auto mesh = std::make_shared<Mesh>(name);
        mesh->SetGeometry(std::move(v), {base, base + 1, base + 2, base, base + 2, base + 3});
        GameObject* o = world.CreateObject(name);
        auto* r = o->AddComponent<MeshRenderer>();
        r->shader = shader;
        r->color = {1, 1, 1, 1};
        r->ApplyFields();
        // Set after ApplyFields, so the hand-made mesh has the last word over the mesh field.
        r->SetMesh(mesh);
    };
    std::vector<MeshVertex> toLight, away, big(69996);
    quad(toLight, {-2.5f, 0, 0}, {0, 0, -1});
    quad(away, {2.5f, 0, 0}, {0, 0, 1});
    for (MeshVertex& v : big) {
        v.position = {0, 50, 0};  // named by no triangle
    }
    quad(big, {0, 3, 0}, {0, 0, -1});
    add("toLight", toLight, "Quorvex/Lit");
    add("away", away, "Quorvex/Lit");
    add("big", big, "Quorvex/Unlit");
    const auto px = Frame(world);
    const glm::ivec2 lit = PixelOf(*cam, {-2.5f, 0, 0}), dark = PixelOf(*cam, {2.5f, 0, 0});
    const glm::ivec2 last = PixelOf(*cam, {0, 3, 0});
    // If packing lost the sign of z, both quads would be lit alike.
    EXPECT_GT(Luma(Mean(px, lit.x, lit.y, 2)), Luma(Mean(px, dark.x, dark.y, 2)) + 0.25f);
    EXPECT_GT(Luma(Mean(px, dark.x, dark.y, 2)), 0.05f) << "the away side still gets ambient light";
    EXPECT_GT(Luma(Mean(px, last.x, last.y, 2)), 0.9f) << "the quad named by indices past 65,535";
}

}  // namespace
}  // namespace qv::test
