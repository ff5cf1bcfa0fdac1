// BM_BackgroundFrame: a 720x1280 frame of each background (BgData row = the argument) behind a
// stretch of track with one piece of every kind, rendered offscreen on the GL driver (Mesa llvmpipe
// here) with medium shadows and no multisampling, timed to completion (glFinish). The camera stands
// where a race camera does (CamPos of the row) and moves along the track frame by frame, so the
// chunked layers come into and out of view as in a race. Counters: median_ms, min_ms, p90_ms,
// draws, tris (of the last frame).
// BM_BuildWorldArt: the start-up cost of making every piece, item, prop and background mesh.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/EglContext.h"
#include "engine/render/Light.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "game/core/SceneResManager.h"
#include "game/data/DataManager.h"
#include "game/presentation/BackgroundArt.h"
#include "game/presentation/ItemArt.h"
#include "game/presentation/PieceArt.h"
#include "game/presentation/PropArt.h"
#include "game/presentation/RacerLooks.h"
#include "game/presentation/WorldComponents.h"
#include "game/racer/TrackComponents.h"

namespace {

// Instantiates the named template under parent, then overwrites the root's local position and
// scale, so a scale set in the template itself is replaced, by 1 when the caller passes none. If
// Instantiate returns null the piece is left out and the frame is drawn without it.
void Piece(qv::World& world, qv::GameObject* parent, const char* name, glm::vec3 pos,
           glm::vec3 scale = glm::vec3(1.0f)) {
    if (qv::GameObject* o =
            qv::TemplateLoader::Instantiate(world, std::string("Prefabs/Pieces/") + name, parent)) {
        o->GetTransform().SetLocalPosition(pos);
        o->GetTransform().SetLocalScale(scale);
    }
}

// The benchmark library may call this function several times per argument while it settles on an
// iteration count. The whole scene is therefore built and torn down on each call, and the shared
// state is reset at the end.
void BM_BackgroundFrame(benchmark::State& state) {
    // Declared outside the inner block so that it outlives the renderer, the world and the pool
    // clearing at the end.
    qv::EglContext context;
    if (!context.IsValid()) {
        state.SkipWithError(("no surfaceless EGL: " + context.Problem()).c_str());
        return;
    }
    qv::Log::SetQuiet(true);
    qv::Resources::SetRoot(QV_ASSET_ROOT);
    qv::PhysicsComponents::Register();
    qv::RenderComponents::Register();
    quorvex::TrackComponents::Register();
    quorvex::RacerLooks::Register();
    quorvex::WorldComponents::Register();
    qv::RenderSettings::Reset();
    qv::RenderSettings::SetAntiAliasing(0);
    qv::RenderSettings::SetShadows(qv::RenderSettings::ShadowQuality::Medium);
    const std::string id = std::to_string(state.range(0));
    {
        // Locals die in reverse order: physics goes before the world it refers to, and the
        // renderer goes after both.
        auto renderer = qv::Renderer::CreateGl();
        renderer->SetOffscreen(true);
        renderer->SetOutputSize({720, 1280});
        qv::World world;
        qv::PhysicsWorld physics(world);
        qv::GameObject* sun = world.CreateObject("Sun");
        sun->GetTransform().SetEulerAngles({48.0f, 35.0f, 0.0f});
        sun->AddComponent<qv::Light>()->shadows = qv::LightShadows::Soft;
        auto* manager = world.CreateObject("SceneResManager")->AddComponent<quorvex::SceneResManager>();
        quorvex::LevelData row;
        row.BGID.emplace(std::to_string(state.range(0)));
        row.RoadColor.emplace(1, '2');
        manager->ShowBgFor(&row, 0, false);
        state.SetLabel(manager->curBgData && manager->curBgData->mRes_Name ? *manager->curBgData->mRes_Name
                                                                           : id);

        qv::GameObject* track = world.CreateObject("Track");
        // Instantiate returns before Piece sets the position and scale, so the track stays
        // inactive until each piece stands in its final place.
        track->SetActive(false);
        Piece(world, track, "Ground", {-40, 0, 0}, {440, 1, 1});
        const char* kinds[] = {"Ladder",       "PoleGliding",  "Trampoline", "Ramp",
                               "ForceArea",    "BrakeVolume",  "Swing",      "Zipline",
                               "FlipPlatform", "TeleportPair", "FinishLine"};
        // Pieces stand 30 units apart: the eleven kinds take x = 20 to 320, which leaves x = 350
        // for the wall.
        float x = 20;
        for (const char* k : kinds) {
            Piece(world, track, k,
                  {x,
                   std::string(k) == "Ladder"  ? 7.5f
                   : std::string(k) == "Swing" ? 13.0f
                                               : 0,
                   0});
            x += 30;
        }
        Piece(world, track, "Wall", {x, 0, 0}, {4, 6, 1});
        track->SetActive(true);

        qv::GameObject* camObj = world.CreateObject("Main Camera");
        auto* cam = camObj->AddComponent<qv::Camera>();
        cam->clearFlags = qv::CameraClearFlags::Skybox;
        cam->fieldOfView = 50.0f;
        cam->farClipPlane = 500.0f;
        cam->isMain = true;
        const glm::vec3 camPos =
            manager->curBgData ? manager->curBgData->GetCamPos() : glm::vec3(0, 4.2f, -18);
        float camX = 0;
        auto step = [&] {
            // Each step moves about 1.27 units. Starting from 0, step 285 reaches about 361, and
            // the next one returns to 0.
            camX = camX > 360 ? 0 : camX + 9.5f / 60.0f * 8;  // eight times riding speed: more views
            camObj->GetTransform().SetPosition(glm::vec3(camX, 0, 0) + camPos);
            camObj->GetTransform().SetEulerAngles({8, 0, 0});
            // The world advances by a fixed 1/60 s however long the frame really took, so the
            // camera path does not depend on the machine's speed.
            world.RunFrame(1.0 / 60);
            renderer->Render(world, 0.5f);
            renderer->Device().Finish();
        };
        // These steps are not timed, which keeps the one-off costs of the first frames out of the
        // samples.
        for (int i = 0; i < 5; ++i)
            step();
        std::vector<double> ms;
        for (auto _ : state) {
            // Each frame is also timed by hand, because the median and the 90th percentile need
            // the single samples.
            const auto t0 = std::chrono::steady_clock::now();
            step();
            ms.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        }
        // The indices below rely on ascending order. With 10 samples the median is ms[5] and p90
        // is ms[9], the largest.
        std::sort(ms.begin(), ms.end());
        state.counters["median_ms"] = ms[ms.size() / 2];
        state.counters["min_ms"] = ms.front();
        // Multiplying first matters in integer arithmetic, since 9 / 10 alone would give 0.
        state.counters["p90_ms"] = ms[ms.size() * 9 / 10];
        state.counters["draws"] = renderer->Stats().device.drawCalls;
        state.counters["tris"] = static_cast<double>(renderer->Stats().device.triangles);
    }
    // Runs after the block has destroyed the renderer and the world, but while the context still
    // exists.
    qv::RenderTexture::ClearPool();
    qv::RenderSettings::Reset();
    quorvex::DataManager::Reset();
}
// Wall time decides the iteration count, since CPU time of the calling thread would miss work done
// on the driver's own threads.
BENCHMARK(BM_BackgroundFrame)->DenseRange(1, 7)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

void BM_BuildWorldArt(benchmark::State& state) {
    for (auto _ : state) {
        quorvex::PieceArt::Register();
        quorvex::ItemArt::Register();
        quorvex::PropArt::Register();
        quorvex::BackgroundArt::Register();
    }
}
// Without UseRealTime, CPU time decides how many iterations run.
BENCHMARK(BM_BuildWorldArt)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
