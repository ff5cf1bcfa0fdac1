// BM_RaceFrame: a 720x1280 frame of a race in the game scene (the figure the goals are about).
// BM_RenderFrame: a 720x1280 frame of the demo scene rendered offscreen on the GL driver (Mesa llvmpipe
// here), timed to completion (glFinish). Goals: High quality with every core <= 12 ms median; Low quality on
// two cores (taskset -c 0,1) <= 22 ms. llvmpipe runs one thread per CPU of the process's affinity
// (LP_NUM_THREADS overrides), so run the 2-core figure under taskset, e.g.
//   taskset -c 0,1 ./bench_render --benchmark_filter='config:3'
// "props" adds that many boxes and cylinders behind the track (~14k triangles in view with 300).
// Counters: median_ms (the goal's figure), min_ms, p90_ms, cpu_ms (process CPU per frame, all driver
// threads: it does not grow with other load the way wall time does), draws, tris.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/DeviceInfo.h"
#include "engine/app/Input.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/DemoScene.h"
#include "engine/render/EglContext.h"
#include "engine/render/Graphics.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Material.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UIRenderer.h"
#include "game/app/GameApp.h"
#include "game/core/GameInit.h"
#include "game/devtools/PreviewRace.h"
#include "game/presentation/GameView.h"
#include "game/presentation/QualityManager.h"

namespace {

// The outline and bloom steps as the game's effect components run them (same shaders, same
// passes, same quarter-size buffers), so the figure includes the post-processing a race pays for.
class OutlineStep : public qv::Component, public qv::ImageEffect {
    QV_COMPONENT(OutlineStep)
  public:
    void OnEnable() override {
        GetComponent<qv::Camera>()->depthTextureMode |= qv::kDepthTextureDepthNormals;
    }
    void OnRenderImage(qv::RenderTexture& src, qv::RenderTexture& dst) override {
        material->SetColor("_EdgeColor", glm::vec4(0.1f, 0.1f, 0.15f, 1));
        material->SetColor("_NonEdgeColor", glm::vec4(1.0f));
        material->SetFloat("_SampleRange", 1);
        material->SetFloat("_NormalDiffThreshold", 0.2f);
        material->SetFloat("_DepthDiffThreshold", 2);
        material->SetFloat("_EffectPercentage", 0.1f);
        qv::Graphics::Blit(src, dst, *material, 0);
    }
    std::shared_ptr<qv::Material> material = qv::Material::Create("MyShader/EdgeEffectDepthNormal");
};

class BloomStep : public qv::Component, public qv::ImageEffect {
    QV_COMPONENT(BloomStep)
  public:
    void OnRenderImage(qv::RenderTexture& src, qv::RenderTexture& dst) override {
        const qv::TextureFormat fmt = qv::Graphics::SupportsRenderTextureFormat(qv::TextureFormat::RGB565)
                                          ? qv::TextureFormat::RGB565
                                          : qv::TextureFormat::RGBA8;
        qv::RenderTexture* a = qv::RenderTexture::GetTemporary(src.Width() / 4, src.Height() / 4, 0, fmt);
        qv::RenderTexture* b = qv::RenderTexture::GetTemporary(src.Width() / 4, src.Height() / 4, 0, fmt);
        apply->SetColor("_ColorMix", glm::vec4(1.0f));
        apply->SetVector("_Parameter", glm::vec4(0.25f * 0.25f, 0, 0, 1 - 0.5f));
        qv::Graphics::Blit(src, *a, *apply, 1);
        qv::Graphics::Blit(*a, *b, *apply, 2);
        qv::Graphics::Blit(*b, *a, *apply, 3);
        apply->SetTexture("_Bloom", a);
        qv::Graphics::Blit(src, dst, *apply, 0);
        qv::RenderTexture::ReleaseTemporary(a);
        qv::RenderTexture::ReleaseTemporary(b);
    }
    std::shared_ptr<qv::Material> apply = qv::Material::Create("Hidden/MobileBloom");
};

// CPU time of the whole process (the driver's worker threads included), in milliseconds. Unlike
// wall time it does not grow when other processes compete for the cores.
double ProcessCpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-3;
}

// The frames measured: the game's High and Low presets (as start-up applies them), and variants
// that show what each feature costs.
enum Config { kHigh, kHighNoMsaa, kHighNoEffects, kLow, kLowWithEffects };
const char* const kConfigNames[] = {"High", "High without MSAA", "High without effects", "Low",
                                    "Low with effects"};

void Apply(Config c) {
    qv::RenderSettings::Reset();
    const bool high = c == kHigh || c == kHighNoMsaa || c == kHighNoEffects;
    // High keeps the engine's default 4x multisampling and takes medium shadows; Low has neither.
    qv::RenderSettings::SetAntiAliasing(high && c != kHighNoMsaa ? 4 : 0);
    qv::RenderSettings::SetShadows(high ? qv::RenderSettings::ShadowQuality::Medium
                                        : qv::RenderSettings::ShadowQuality::None);
}

bool WithEffects(Config c) {
    return c == kHigh || c == kHighNoMsaa || c == kLowWithEffects;
}

// Args: configuration, extra props.
void BM_RenderFrame(benchmark::State& state) {
    qv::EglContext context;
    if (!context.IsValid()) {
        state.SkipWithError(("no surfaceless EGL: " + context.Problem()).c_str());
        return;
    }
    const auto config = static_cast<Config>(state.range(0));
    state.SetLabel(kConfigNames[config]);
    Apply(config);
    {
        auto renderer = qv::Renderer::CreateGl();
        renderer->SetOffscreen(true);
        renderer->SetOutputSize({720, 1280});
        qv::World world;
        qv::DemoScene::Options options;
        options.extraProps = static_cast<int>(state.range(1));
        qv::Camera* cam = qv::DemoScene::Build(world, options);
        if (WithEffects(config)) {
            cam->GetGameObject().AddComponent<OutlineStep>();
            cam->GetGameObject().AddComponent<BloomStep>();
        }
        for (int i = 0; i < 5; ++i) {  // compile every variant and fill the pools
            world.RunFrame(1.0 / 60);
            renderer->Render(world, 0.5f);
            renderer->Device().Finish();
        }
        std::vector<double> ms;
        const double cpu0 = ProcessCpuMs();
        for (auto _ : state) {
            const auto t0 = std::chrono::steady_clock::now();
            world.RunFrame(1.0 / 60);
            renderer->Render(world, 0.5f);
            renderer->Device().Finish();
            ms.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        }
        state.counters["cpu_ms"] = (ProcessCpuMs() - cpu0) / static_cast<double>(ms.size());
        std::sort(ms.begin(), ms.end());
        state.counters["median_ms"] = ms[ms.size() / 2];
        state.counters["min_ms"] = ms.front();  // closest to the cost on an otherwise idle machine
        state.counters["p90_ms"] = ms[ms.size() * 9 / 10];
        state.counters["draws"] = renderer->Stats().device.drawCalls;
        state.counters["tris"] = static_cast<double>(renderer->Stats().device.triangles);
    }
    qv::RenderTexture::ClearPool();
    qv::RenderSettings::Reset();
}

// A race in the game scene as the game runs it: the scene's camera (controller, outline, bloom),
// light and environment, the managers and racers, the first level with the current stage's
// background, ridden by the scene's dressed rider, the device grade applied by the start-up preset.
// Variants: 0 Low, 1 High, 2 High without the image effects, 3 High without shadows.
const char* const kRaceVariants[] = {"Low", "High", "High without effects", "High without shadows"};

class RaceBench {
  public:
    /// Sets the race up for the variant in `state.range(0)`; when it cannot (no EGL, the ride did
    /// not start) the benchmark is skipped with the reason and Ready() is false.
    explicit RaceBench(benchmark::State& state) {
        if (!context.IsValid()) {
            state.SkipWithError(("no surfaceless EGL: " + context.Problem()).c_str());
            return;
        }
        const int variant = static_cast<int>(state.range(0));
        state.SetLabel(kRaceVariants[variant]);
        const bool high = variant != 0;
        qv::Log::SetQuiet(true);
        quorvex::GameApp::RegisterComponents();
        qv::RenderSettings::Reset();
        quorvex::QualityManager::ResetForTests();
        qv::DeviceInfo::SetOverride(high ? 8192 : 3072, high ? 4096 : 768);
        renderer = qv::Renderer::CreateGl();
        quorvex::GameView::ApplyRendererDefaults(*renderer);  // as the game does, before the preset
        quorvex::GameInit::ApplyRenderingPreset(quorvex::QualityManager::CurrentQuality(),
                                                quorvex::QualityManager::IsNoShadow);
        renderer->SetOffscreen(true);
        renderer->SetOutputSize({720, 1280});
        physics = std::make_unique<qv::PhysicsWorld>(world);
        world.GetHooks().pollInput = [] { qv::Input::BeginFrame(); };
        world.GetHooks().render = [this](float alpha) {
            renderer->Render(world, alpha);
            ui.Render(world, *renderer);  // the HUD over the picture, as the game's view draws it
        };
        quorvex::PreviewRace::Request("Prefabs/Levels/level_01");
        qv::SceneLoader::LoadScene(world, "Scenes/Game", 1);
        quorvex::PreviewRace* preview = nullptr;
        for (int i = 0; i < 600 && !(preview && preview->Started()); ++i) {
            world.RunFrame(1.0 / 60);
            for (qv::GameObject* o : world.Roots())
                if (o->Name() == "PreviewRace")
                    preview = o->GetComponent<quorvex::PreviewRace>();
        }
        if (!preview || !preview->Started()) {
            state.SkipWithError("the ride did not start");
            return;
        }
        if (variant == 2)
            for (qv::ImageEffect* e :
                 qv::Camera::Main(world)->GetGameObject().GetComponents<qv::ImageEffect>())
                dynamic_cast<qv::Component*>(e)->SetEnabled(false);
        if (variant == 3)
            qv::RenderSettings::SetShadows(qv::RenderSettings::ShadowQuality::None);
        for (int i = 0; i < 30; ++i)  // half a second of riding: every variant compiled, pools filled
            world.RunFrame(1.0 / 60);
        renderer->Device().Finish();
        ready = true;
    }
    ~RaceBench() {
        world.GetHooks().render = nullptr;
        ui.ReleaseDeviceResources();
        if (renderer)
            renderer->SetPassObserver(nullptr);
        qv::RenderTexture::ClearPool();
        qv::RenderSettings::Reset();
        qv::DeviceInfo::ClearOverrides();
        quorvex::QualityManager::ResetForTests();
        quorvex::PreviewRace::Request("");
    }
    RaceBench(const RaceBench&) = delete;
    RaceBench& operator=(const RaceBench&) = delete;

    bool Ready() const { return ready; }

    qv::EglContext context;  // first: it outlives everything drawn on it
    std::unique_ptr<qv::Renderer> renderer;
    qv::World world;  // after the renderer: the world goes first, then the device
    qv::UIRenderer ui;
    std::unique_ptr<qv::PhysicsWorld> physics;

  private:
    bool ready = false;
};

// One whole game frame (simulation + render) per iteration, finished on the GPU side (glFinish).
void BM_RaceFrame(benchmark::State& state) {
    RaceBench race(state);
    if (!race.Ready())
        return;
    std::vector<double> ms;
    const double cpu0 = ProcessCpuMs();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        race.world.RunFrame(1.0 / 60);
        race.renderer->Device().Finish();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    state.counters["cpu_ms"] = (ProcessCpuMs() - cpu0) / static_cast<double>(ms.size());
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["min_ms"] = ms.front();
    state.counters["p90_ms"] = ms[ms.size() * 9 / 10];
    state.counters["draws"] = race.renderer->Stats().device.drawCalls;
    state.counters["msaa"] = qv::RenderSettings::AntiAliasing();
    state.counters["shadow_maps"] = race.renderer->Stats().shadowMaps;
}

// The same frame pass by pass: the renderer's pass observer finishes the GPU work after each pass,
// so each counter is that pass alone — "<pass>_cpu" process CPU (all driver threads) and
// "<pass>_ms" wall time, per frame; "sim" is everything before the first pass. Finishing between
// passes takes away some overlap, so the sum is a little above BM_RaceFrame's.
void BM_RacePasses(benchmark::State& state) {
    RaceBench race(state);
    if (!race.Ready())
        return;
    struct Mark {
        double wall = 0.0, cpu = 0.0;
    };
    std::map<std::string, Mark> total;
    Mark last;
    auto now = [] {
        return Mark{
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
                .count(),
            ProcessCpuMs()};
    };
    auto record = [&](const std::string& name) {
        const Mark m = now();
        total[name].wall += m.wall - last.wall;
        total[name].cpu += m.cpu - last.cpu;
        last = m;
    };
    race.renderer->SetPassObserver([&](const char* pass) {
        race.renderer->Device().Finish();
        record(pass);
    });
    race.world.GetHooks().render = [&](float alpha) {
        record("sim");
        race.renderer->Render(race.world, alpha);
        race.renderer->Device().Finish();
        record("end");  // what follows the last pass: temporaries, stats
        race.ui.Render(race.world, *race.renderer);
        race.renderer->Device().Finish();
        record("ui");
    };
    std::int64_t frames = 0;
    for (auto _ : state) {
        last = now();
        race.world.RunFrame(1.0 / 60);
        record("after");  // end-of-frame routines and destruction
        ++frames;
    }
    for (const auto& [name, m] : total) {
        state.counters[name + "_ms"] = m.wall / static_cast<double>(frames);
        state.counters[name + "_cpu"] = m.cpu / static_cast<double>(frames);
    }
}

}  // namespace

BENCHMARK(BM_RaceFrame)
    ->ArgNames({"grade"})
    ->Arg(1)
    ->Arg(0)
    ->Arg(2)
    ->Arg(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

BENCHMARK(BM_RacePasses)
    ->ArgNames({"grade"})
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

BENCHMARK(BM_RenderFrame)
    ->ArgNames({"config", "props"})
    ->Args({kHigh, 0})
    ->Args({kHigh, 300})
    ->Args({kHighNoMsaa, 0})
    ->Args({kHighNoMsaa, 300})
    ->Args({kHighNoEffects, 0})
    ->Args({kLow, 0})
    ->Args({kLow, 300})
    ->Args({kLowWithEffects, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

BENCHMARK_MAIN();
