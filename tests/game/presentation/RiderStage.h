#pragma once
// A small lit stage for rider pictures: the rider rig template dressed by PlayerBase, a light with
// shadows, a pale backdrop and a ground strip, drawn by the real renderer on Mesa (surfaceless EGL).
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/anim/Animator.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/EglContext.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderEnvironment.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "game/data/DataManager.h"
#include "game/presentation/RacerLooks.h"
#include "game/racer/PlayerBase.h"
#include "game/racer/RiderComponents.h"

namespace quorvex::test {

class RiderStage : public ::testing::Test {
  protected:
    void SetUp() override {
        context = std::make_unique<qv::EglContext>();
        if (!context->IsValid())
            GTEST_SKIP() << "no surfaceless EGL here: " << context->Problem();
        qv::RenderSettings::Reset();
        RiderComponents::Register();
        RacerLooks::Register();
        world = std::make_unique<qv::World>();
        renderer = qv::Renderer::CreateGl();
        renderer->SetOffscreen(true);
    }
    void TearDown() override {
        world.reset();
        renderer.reset();
        qv::RenderTexture::ClearPool();
        context.reset();
        qv::RenderSettings::Reset();
    }

    /// Camera looking along +z at `center` (orthographic, `halfHeight` up and down), a light from
    /// the upper left in front, a backdrop and a ground strip at y = 0 from x0 to x1.
    qv::Camera& Stage(const glm::vec3& center, float halfHeight, float x0, float x1) {
        qv::GameObject* cam = world->CreateObject("Camera");
        cam->GetTransform().SetPosition(center + glm::vec3(0, 0, -20));
        auto* c = cam->AddComponent<qv::Camera>();
        c->clearFlags = qv::CameraClearFlags::SolidColor;
        c->backgroundColor = kBackdrop;
        c->orthographic = true;
        c->orthographicSize = halfHeight;
        c->farClipPlane = 60.0f;
        c->isMain = true;
        qv::GameObject* sun = world->CreateObject("Sun");
        sun->GetTransform().SetEulerAngles({40.0f, 30.0f, 0.0f});
        sun->AddComponent<qv::Light>()->intensity = 0.9f;
        auto* env = world->CreateObject("Environment")->AddComponent<qv::RenderEnvironment>();
        env->fog = false;
        qv::GameObject* ground = world->CreateObject("Ground");
        ground->GetTransform().SetPosition({(x0 + x1) * 0.5f, -0.05f, 0.0f});
        auto* r = ground->AddComponent<qv::MeshRenderer>();
        r->SetMesh(qv::MeshBuilder::MakeBox({x1 - x0, 0.1f, 1.2f}));
        r->SetSharedMaterial(qv::MeshRenderer::SharedFor("Quorvex/Lit", kGround, ""));
        return *c;
    }

    /// A rig at `position` dressed with character `characterId` and bike `bikeId`, its animator
    /// in `state` advanced by `seconds`.
    PlayerBase& Rider(const glm::vec3& position, const std::string& characterId, const std::string& bikeId,
                      const std::string& state = "Idle", float seconds = 0.0f) {
        qv::GameObject* rig = qv::TemplateLoader::Instantiate(*world, "Prefabs/Rider/Rig");
        EXPECT_NE(rig, nullptr);
        rig->GetTransform().SetPosition(position);
        auto* pb = rig->GetComponent<PlayerBase>();
        pb->ShowPlayerCharacter(characterId);
        pb->ShowBikeSkin(bikeId);
        if (qv::Animator* a = pb->GetAnim()) {
            a->Play(state, 0, 0.0f);
            a->Advance(seconds);
        }
        return *pb;
    }

    /// Runs one frame (skins pose in LateUpdate) and draws it at `width` × `height`.
    std::vector<std::uint8_t> Draw(int width, int height) {
        world->RunFrame(0.0);
        renderer->SetOutputSize({width, height});
        renderer->Render(*world, 1.0f);
        return renderer->ReadPixels();
    }

  public:
    static constexpr glm::vec4 kBackdrop{0.93f, 0.95f, 0.98f, 1.0f};
    static constexpr glm::vec4 kGround{0.55f, 0.6f, 0.62f, 1.0f};

  protected:
    std::unique_ptr<qv::EglContext> context;
    std::unique_ptr<qv::World> world;
    std::unique_ptr<qv::Renderer> renderer;
};

}  // namespace quorvex::test
