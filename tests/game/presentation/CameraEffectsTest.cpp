// The camera's image-effect components and the developer panels, on the headless renderer.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "engine/app/DeviceInfo.h"
#include "engine/core/Log.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/store/KeyValueStore.h"
#include "game/data/DataManager.h"
#include "game/data/PlayerPrefsManager.h"
#include "game/devtools/ShowFps.h"
#include "game/devtools/TestUI.h"
#include "game/presentation/EdgeEffectDepthNormal.h"
#include "game/presentation/ImageEffectQuality.h"
#include "game/presentation/MobileBloom.h"
#include "game/presentation/QualityManager.h"

namespace quorvex::test {
namespace {

// Checks the camera's image effects and two developer panels without a graphics device. The effect
// tests add a component to the fixture's camera, run a frame where the component needs its start,
// render through a null renderer and read back the values that reached the material. The panel
// tests build their own world, and the skin test works on a profile in a temporary folder. Render
// textures, device overrides and the store are shared by the whole process, so the code that uses
// them puts them back.
class CameraEffectsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        camObj = world.CreateObject("Camera");
        camera = camObj->AddComponent<qv::Camera>();
    }
    void TearDown() override { qv::RenderTexture::ClearPool(); }

    qv::World world;
    qv::GameObject* camObj = nullptr;
    qv::Camera* camera = nullptr;
};

TEST_F(CameraEffectsTest, TheOutlineAsksForDepthAndNormalsOnlyWhileEnabled) {
    camera->depthTextureMode = 1u;  // whatever else the camera made
    auto* edge = camObj->AddComponent<EdgeEffectDepthNormal>();
    // The material exists as soon as the component is added; no frame has run yet.
    ASSERT_TRUE(edge->edgeEffectMaterial);
    EXPECT_EQ(edge->edgeEffectMaterial->GetShader()->Name(), "MyShader/EdgeEffectDepthNormal");
    EXPECT_EQ(camera->depthTextureMode, 1u | qv::kDepthTextureDepthNormals);
    edge->SetEnabled(false);
    // Disabling resets the whole mode, including the bit set by hand above, not just the
    // depth-normals flag.
    EXPECT_EQ(camera->depthTextureMode, qv::kDepthTextureNone);

    edge->SetEnabled(true);
    edge->edgeColor = {0.1f, 0.2f, 0.3f, 1};
    edge->sampleRange = 2;
    edge->EffectPercentage = 0.4f;
    auto renderer = qv::Renderer::CreateNull();
    // Drawing is what copies the component's fields into the material, so the changes above show
    // up there only after this call.
    renderer->Render(world, 1.0f);
    EXPECT_EQ(renderer->Stats().imageEffects, 1);
    const qv::Material& m = *edge->edgeEffectMaterial;
    EXPECT_EQ(m.GetColor("_EdgeColor"), glm::vec4(0.1f, 0.2f, 0.3f, 1));
    // This value and the two thresholds below were not set by the test: they are the component's
    // defaults.
    EXPECT_EQ(m.GetColor("_NonEdgeColor"), glm::vec4(1.0f));
    EXPECT_FLOAT_EQ(m.GetFloat("_SampleRange"), 2.0f);
    EXPECT_FLOAT_EQ(m.GetFloat("_NormalDiffThreshold"), 0.2f);
    EXPECT_FLOAT_EQ(m.GetFloat("_DepthDiffThreshold"), 2.0f);
    EXPECT_FLOAT_EQ(m.GetFloat("_EffectPercentage"), 0.4f);
}

TEST_F(CameraEffectsTest, BloomRunsItsPassesAndFadesTheAgony) {
    // Created before the bloom's first frame, because the bloom switches itself off when it starts
    // without a render device.
    auto renderer = qv::Renderer::CreateNull();
    auto* bloom = camObj->AddComponent<MobileBloom>();
    world.RunFrame(1.0 / 60);  // Start: shader, support, material
    ASSERT_TRUE(bloom->Enabled());
    ASSERT_TRUE(bloom->bloomShader);
    EXPECT_EQ(bloom->bloomShader->Name(), "Hidden/MobileBloom");
    ASSERT_TRUE(bloom->apply);

    bloom->agonyTint = 1.0f;
    bloom->intensity = 0.3f;
    renderer->Render(world, 1.0f);
    // The tint fades by 2.75 per second, so one frame of 1/60 s takes it from 1 to about 0.954.
    EXPECT_NEAR(bloom->agonyTint, 1.0f - 2.75f / 60.0f, 1e-4f);
    const glm::vec4 p = bloom->apply->GetVector("_Parameter");
    EXPECT_NEAR(p.x, 0.25f * 0.25f, 1e-6f);
    // Uses the tint as it stands after the render, so the fade has to come before the parameters
    // are set: 1 - 0.3 - 0.954 gives about -0.254.
    EXPECT_NEAR(p.w, 1.0f - 0.3f - bloom->agonyTint, 1e-5f);
    EXPECT_EQ(qv::RenderTexture::TemporariesInUse(), 0) << "both quarter-size pictures given back";
    // 30 more frames would take off 1.375, more than the 0.954 left, so the tint must stop at 0
    // and not go negative.
    for (int i = 0; i < 30; ++i) {
        world.RunFrame(1.0 / 60);
        renderer->Render(world, 1.0f);
    }
    EXPECT_EQ(bloom->agonyTint, 0.0f) << "faded and clamped";

    bloom->SetEnabled(false);
    EXPECT_FALSE(bloom->apply) << "the material goes when disabled";
    bloom->SetEnabled(true);
    // Rendering alone rebuilds the material; no world frame is run between enabling and drawing.
    renderer->Render(world, 1.0f);
    EXPECT_TRUE(bloom->apply) << "and comes back when it draws again";
}

TEST_F(CameraEffectsTest, BloomTurnsItselfOffWithoutImageEffects) {
    // No render device at all: nothing can run image effects.
    qv::LogCapture log;
    auto* bloom = camObj->AddComponent<MobileBloom>();
    // The check for support runs in the first frame, and no renderer has been created in this
    // test.
    world.RunFrame(1.0 / 60);
    EXPECT_FALSE(bloom->Enabled());
    EXPECT_FALSE(bloom->apply);
    EXPECT_TRUE(log.Contains("bloom is off"));
}

TEST_F(CameraEffectsTest, FullScreenEffectsAreKeptForTheGradesThatAffordThem) {
    struct Case {
        int systemMB, graphicsMB;
        Quality grade;
        bool kept;
    };
    // Graphics memory matters on its own: the third device has twice the system memory of the
    // second, yet its 768 MB of graphics memory puts it a grade lower.
    for (const Case& c : {Case{8192, 4096, Quality::High, true}, Case{1500, 1200, Quality::Medium, true},
                          Case{3072, 768, Quality::Low, false}, Case{256, 256, Quality::Worst, false}}) {
        // Clears the grade kept from the previous row, so the new memory sizes are read.
        QualityManager::ResetForTests();
        qv::DeviceInfo::SetOverride(c.systemMB, c.graphicsMB);
        qv::World w;
        qv::GameObject* cam = w.CreateObject("Camera");
        cam->AddComponent<qv::Camera>();
        auto* edge = cam->AddComponent<EdgeEffectDepthNormal>();
        auto* bloom = cam->AddComponent<MobileBloom>();
        // Added after both effects, so it finds them on the camera. It acts on being added:
        // SwitchedOff is already 2 on the lower grades without a frame.
        auto* rule = cam->AddComponent<ImageEffectQuality>();
        ASSERT_EQ(QualityManager::CurrentQuality(), c.grade);
        EXPECT_EQ(edge->Enabled(), c.kept) << QualityName(c.grade);
        EXPECT_EQ(bloom->Enabled(), c.kept) << QualityName(c.grade);
        EXPECT_EQ(rule->SwitchedOff(), c.kept ? 0 : 2);
    }
    QualityManager::ResetForTests();
    qv::DeviceInfo::ClearOverrides();
}

TEST(ShowFps, TheLabelReadsFrameTimeRateAndOpponentLevel) {
    // 1000 / 60 rounds to 16.7 ms. A rate of 0 is not divided by directly; the text below fits a
    // divisor of 0.00001.
    EXPECT_EQ(ShowFps::FormatLabel(60.0f, 30), "16.7ms 60.00FPS\nAI:30");
    EXPECT_EQ(ShowFps::FormatLabel(0.0f, 0), "100000000.0ms 0.00FPS\nAI:0");
    qv::World world;
    auto* fps = world.CreateObject("DevTools")->AddComponent<ShowFps>();
    for (int i = 0; i < 30; ++i)
        world.RunFrame(1.0 / 30);
    EXPECT_TRUE(fps->FpsLabel.empty()) << "not before a whole interval";
    // 33 frames of 1/30 s make 1.1 s, so the first interval has ended by now.
    for (int i = 0; i < 3; ++i)
        world.RunFrame(1.0 / 30);
    float ms = 0, rate = 0;
    int ai = -1;
    ASSERT_EQ(std::sscanf(fps->FpsLabel.c_str(), "%fms %fFPS\nAI:%d", &ms, &rate, &ai), 3) << fps->FpsLabel;
    EXPECT_NEAR(rate, 30.0f, 1.0f) << "frames over the real time since the last update";
    // The time is printed with one decimal, so the tolerance has to cover that rounding.
    EXPECT_NEAR(ms, 1000.0f / rate, 0.05f);
    EXPECT_EQ(ai, PlayerPrefsManager::GetCurrentAILevel());
    const auto times = fps->FrameTimes();
    EXPECT_NEAR(times.back(), 1000.0f / 30, 0.01f) << "the graph's newest frame";
    // Still 0 because the graph has room for more frames than the 33 run so far.
    EXPECT_EQ(times.front(), 0.0f);
}

TEST(TestUI, ChangeSkinAndBikeCycleThroughTheTables) {
    struct Case {
        const char* id;
        int count;
        const char* next;
    };
    // The rows fit the id modulo the count, plus 1: 13 gives 1 + 1 = 2, and -1 wraps to 5 + 1 = 6.
    // An unreadable id counts as 0 and gives 1; an empty table gives no id.
    for (const Case& c : {Case{"1", 6, "2"}, Case{"6", 6, "1"}, Case{"13", 6, "2"}, Case{"x", 6, "1"},
                          Case{"-1", 6, "6"}, Case{"3", 0, ""}})
        EXPECT_EQ(TestUI::NextId(c.id, c.count), c.next) << c.id << " of " << c.count;

    qv::Log::SetQuiet(true);
    std::string pattern = (std::filesystem::temp_directory_path() / "qv-testui-XXXXXX").string();
    // mkdtemp writes the final folder name over the X characters, so pattern is the real path from
    // here on.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    ASSERT_TRUE(qv::KeyValueStore::Main().Open(qv::KeyValueStore::ProfileFileIn(pattern)));
    // The caches may hold values from the store used before, so they are cleared once the new
    // profile is open.
    PlayerPrefsManager::ResetCachesForTests();
    DataManager::Reset();
    qv::World world;
    auto* ui = world.CreateObject("DevTools")->AddComponent<TestUI>();
    const int characters = static_cast<int>(DataManager::GetCharacterDataList()->size());
    ASSERT_GT(characters, 1);
    EXPECT_EQ(ui->ChangeSkin(), "2");
    EXPECT_EQ(PlayerPrefsManager::GetCurPlayerSkin(), "2");
    // One call has already moved from 1 to 2; the remaining count - 1 calls complete the circle.
    // With 6 records, five calls go from 2 through 6 to 1.
    for (int i = 0; i < characters - 1; ++i)
        ui->ChangeSkin();
    EXPECT_EQ(PlayerPrefsManager::GetCurPlayerSkin(), "1") << "wraps after the last record";
    EXPECT_EQ(ui->ChangeBike(), "2");
    EXPECT_EQ(PlayerPrefsManager::GetCurBikeSkin(), "2");
    // The store is closed before its folder is deleted, and the caches are cleared so later tests
    // do not see these skins.
    qv::KeyValueStore::Main().Close();
    PlayerPrefsManager::ResetCachesForTests();
    DataManager::Reset();
    std::filesystem::remove_all(pattern);
    qv::Log::SetQuiet(false);
}

}  // namespace
}  // namespace quorvex::test
