#pragma once
// A world with one UI root on a 360 × 640 window (the reference screen is 720 × 1280 units, so a
// unit is half a pixel), pointer input driven through the real Input path, and — for picture
// tests — a real OpenGL renderer on Mesa's surfaceless EGL with the UI pass drawn over a plain
// dark scene.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/app/DeviceInfo.h"
#include "engine/app/Input.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/EglContext.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/UIRenderer.h"
#include "engine/ui/UIRoot.h"

namespace qv::test {

class UiFixture : public ::testing::Test {
  protected:
    static constexpr int kWidth = 360;
    static constexpr int kHeight = 640;

    void SetUp() override {
        Input::Reset();
        UIEventSystem::Reset();
        DeviceInfo::SetScreenOverride({kWidth, kHeight}, 0.0f);
        world = std::make_unique<World>();
        // No app backend here: the frame's input step only applies what was injected.
        world->GetHooks().pollInput = [] { Input::BeginFrame(); };
        rootObject = world->CreateObject("UIRoot");
        root = rootObject->AddComponent<UIRoot>();
    }
    void TearDown() override {
        world.reset();
        ui.reset();
        renderer.reset();
        RenderTexture::ClearPool();
        context.reset();
        DeviceInfo::ClearOverrides();
        Input::Reset();
        UIEventSystem::Reset();
    }

    /// An object under `parent` (the root when null) with a component T placed as a fixed box:
    /// centre at `centre` (reference units from the parent's top-left), `size` units.
    template <class T>
    T* Add(const char* name, glm::vec2 centre, glm::vec2 size, GameObject* parent = nullptr) {
        GameObject* o = world->CreateObject(name, parent ? parent : rootObject);
        T* t = o->template AddComponent<T>();
        t->SetPlacement({0.0f, 0.0f}, centre, size);
        return t;
    }

    /// One frame at 1/60 s.
    void Frame() { world->RunFrame(1.0 / 60.0); }
    /// A whole tap at a point of the reference screen: the press frame, then the release frame.
    void TapAt(glm::vec2 ref) {
        Input::InjectPointerDown(UIEventSystem::RootToPixels(ref));
        Frame();
        Frame();
    }

    /// Makes the GL renderer; false (and the test skips) without EGL.
    bool StartGl() {
        RenderSettings::Reset();
        context = std::make_unique<EglContext>();
        if (!context->IsValid())
            return false;
        renderer = Renderer::CreateGl();
        renderer->SetOffscreen(true);
        renderer->SetOutputSize({kWidth, kHeight});
        ui = std::make_unique<UIRenderer>();
        GameObject* cam = world->CreateObject("Camera");
        Camera* c = cam->AddComponent<Camera>();
        c->clearFlags = CameraClearFlags::SolidColor;
        c->backgroundColor = glm::vec4(0.1f, 0.1f, 0.1f, 1.0f);
        return true;
    }
    /// Draws one frame (scene, then the UI pass) and reads it back, rows top first.
    std::vector<std::uint8_t> Picture() {
        Frame();
        renderer->Render(*world, 1.0f);
        ui->Render(*world, *renderer);
        // QV_UI_TEST_SHOTS=DIR keeps each test's last picture, to look at.
        if (const char* dir = std::getenv("QV_UI_TEST_SHOTS"))
            renderer->SaveScreenshot(std::string(dir) + "/" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                                     ".png");
        return renderer->ReadPixels();
    }
    /// The pixel at window pixel (x, y) from the top left, 0..1.
    static glm::vec4 At(const std::vector<std::uint8_t>& px, int x, int y) {
        const std::size_t i = (static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 4;
        return glm::vec4(px[i], px[i + 1], px[i + 2], px[i + 3]) / 255.0f;
    }
    /// The pixel at the centre of a point given in reference units.
    static glm::vec4 AtRef(const std::vector<std::uint8_t>& px, glm::vec2 ref) {
        return At(px, static_cast<int>(ref.x * 0.5f), static_cast<int>(ref.y * 0.5f));
    }
    /// Pixels in a reference-unit box whose brightness differs from `background` by more than 0.2.
    static int CountInked(const std::vector<std::uint8_t>& px, const UIBounds& ref, glm::vec4 background) {
        int n = 0;
        for (int y = static_cast<int>(ref.y * 0.5f); y < static_cast<int>(ref.Bottom() * 0.5f); ++y)
            for (int x = static_cast<int>(ref.x * 0.5f); x < static_cast<int>(ref.Right() * 0.5f); ++x) {
                if (x < 0 || y < 0 || x >= kWidth || y >= kHeight)
                    continue;
                const glm::vec4 c = At(px, x, y);
                if (std::abs(c.r - background.r) + std::abs(c.g - background.g) +
                        std::abs(c.b - background.b) >
                    0.2f)
                    ++n;
            }
        return n;
    }

    std::unique_ptr<World> world;
    GameObject* rootObject = nullptr;
    UIRoot* root = nullptr;
    std::unique_ptr<EglContext> context;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<UIRenderer> ui;
};

}  // namespace qv::test
