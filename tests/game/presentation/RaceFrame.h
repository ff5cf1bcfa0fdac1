#pragma once
// A race in the real game scene drawn by the real renderer on Mesa (surfaceless EGL, offscreen):
// the game scene (camera with its controller and effects, light, environment, managers, racers),
// a test track ridden through PreviewRace, fixed 1/60 s frames. Skips (not fails) without EGL.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/app/DeviceInfo.h"
#include "engine/app/Input.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneLoader.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/EglContext.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "game/app/GameApp.h"
#include "game/core/GameInit.h"
#include "game/devtools/PreviewRace.h"
#include "game/presentation/GameView.h"
#include "game/presentation/QualityManager.h"

namespace quorvex::test {

class RaceFrame : public ::testing::Test {
  public:
    static constexpr int kWidth = 360;
    static constexpr int kHeight = 640;

  protected:
    void SetUp() override {
        context = std::make_unique<qv::EglContext>();
        if (!context->IsValid())
            GTEST_SKIP() << "no surfaceless EGL here: " << context->Problem();
        wasQuiet = qv::Log::IsQuiet();
        qv::Log::SetQuiet(true);
        savedRoot = qv::Resources::Root();
        qv::Resources::SetRoot(std::filesystem::path(QV_TEST_DATA).parent_path().parent_path() / "assets");
        qv::Layers::ResetToDefaults();
        qv::Input::Reset();
        GameApp::RegisterComponents();
        renderer = qv::Renderer::CreateGl();
        renderer->SetOffscreen(true);
        renderer->SetOutputSize({kWidth, kHeight});
    }
    void TearDown() override {
        physics.reset();
        world.reset();
        renderer.reset();
        qv::RenderTexture::ClearPool();
        context.reset();
        qv::RenderSettings::Reset();
        qv::DeviceInfo::ClearOverrides();
        QualityManager::ResetForTests();
        PreviewRace::Request("");
        qv::TemplateLoader::ClearCache();
        qv::Input::Reset();
        if (!savedRoot.empty())
            qv::Resources::SetRoot(savedRoot);
        qv::Log::SetQuiet(wasQuiet);
    }

    /// Grades the device (High: a roomy device; Low: 768 MB of graphics memory), applies the
    /// start-up rendering preset, loads the game scene with a ride of `track`, and runs until the
    /// start signal plus `secondsAfterStart`.
    void StartRace(const std::string& track, double secondsAfterStart, bool high = true) {
        qv::RenderSettings::Reset();
        QualityManager::ResetForTests();
        qv::DeviceInfo::SetOverride(high ? 8192 : 3072, high ? 4096 : 768);
        GameView::ApplyRendererDefaults(*renderer);  // as the game does before the grade's preset
        GameInit::ApplyRenderingPreset(QualityManager::CurrentQuality(), QualityManager::IsNoShadow);
        world = std::make_unique<qv::World>();
        physics = std::make_unique<qv::PhysicsWorld>(*world);
        world->GetHooks().pollInput = [] { qv::Input::BeginFrame(); };
        PreviewRace::Request(track);
        ASSERT_TRUE(qv::SceneLoader::LoadScene(*world, "Scenes/Game", 1));
        preview = nullptr;
        for (int i = 0; i < 600 && !(preview && preview->Started()); ++i) {
            world->RunFrame(1.0 / 60.0);
            if (!preview)
                if (qv::GameObject* o = FindRoot("PreviewRace"))
                    preview = o->GetComponent<PreviewRace>();
        }
        ASSERT_TRUE(preview && preview->Started()) << "the ride did not start";
        Run(secondsAfterStart);
    }
    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i)
            world->RunFrame(1.0 / 60.0);
    }
    qv::GameObject* FindRoot(const std::string& name) {
        for (qv::GameObject* o : world->Roots())
            if (o->Name() == name)
                return o;
        return nullptr;
    }
    qv::Camera* MainCamera() { return qv::Camera::Main(*world); }

    /// Draws the world as it is now and reads the picture back (top row first).
    std::vector<std::uint8_t> Frame() {
        renderer->Render(*world, 1.0f);
        return renderer->ReadPixels();
    }
    /// Where a world point lands in the picture, in pixels from the top left.
    glm::ivec2 PixelOf(const glm::vec3& p) {
        const glm::vec3 v = MainCamera()->WorldToViewportPoint(p);
        return {static_cast<int>(v.x * kWidth), static_cast<int>((1.0f - v.y) * kHeight)};
    }
    static glm::vec4 At(const std::vector<std::uint8_t>& px, int x, int y) {
        const std::size_t i = (static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 4;
        return glm::vec4(px[i], px[i + 1], px[i + 2], px[i + 3]) / 255.0f;
    }
    /// Mean absolute difference of two pictures over a square of radius `r` around `at` (0..1).
    static float Difference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b,
                            glm::ivec2 at, int r) {
        double sum = 0;
        int n = 0;
        for (int y = std::max(0, at.y - r); y <= std::min(kHeight - 1, at.y + r); ++y)
            for (int x = std::max(0, at.x - r); x <= std::min(kWidth - 1, at.x + r); ++x) {
                const std::size_t i =
                    (static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 4;
                for (int c = 0; c < 3; ++c)
                    sum += std::abs(int(a[i + std::size_t(c)]) - int(b[i + std::size_t(c)]));
                n += 3;
            }
        return n ? static_cast<float>(sum / n / 255.0) : 0.0f;
    }
    static float WholeDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
        return Difference(a, b, {kWidth / 2, kHeight / 2}, std::max(kWidth, kHeight));
    }

    std::unique_ptr<qv::EglContext> context;
    std::unique_ptr<qv::Renderer> renderer;
    std::unique_ptr<qv::World> world;
    std::unique_ptr<qv::PhysicsWorld> physics;
    PreviewRace* preview = nullptr;
    std::filesystem::path savedRoot;
    bool wasQuiet = false;
};

}  // namespace quorvex::test
