// The UI pass on a menu-like screen at 720 × 1280: a full-screen backdrop, a top bar with a coin
// counter, a name field, a grid of 20 item cards (card, icon, price), five chunky buttons with
// captions and badges — 60 sprites and 32 outlined labels, as a menu has.
//   BM_UiMenuFrame: the UI pass alone on Mesa (layout, fill, batching, upload, draw, glFinish) over
//     a cleared picture; the figure next to the menu frame goal (4 ms median for the whole frame).
//   BM_UiMenuBuild: the same screen's CPU work with no device (layout, fill, batching).
//   BM_UiAtlases: the sprite and glyph atlas sizes (MB) at three window sizes.
// Counters: median_ms, min_ms, p90_ms, quads, batches, sprite_mb, glyph_mb.
//
// The game's own screens (the shipped game scene, its 3-D world and UI pass on Mesa, as a window
// frame draws them: scene, UI pass, then a finish so that the GPU's share is counted):
//   BM_GameMenuFrame: the menu at 720 × 1280, High (goal: 4 ms median). cpu_ms is the process's
//     CPU time per frame (every llvmpipe thread), steadier than wall time on a loaded machine.
//   BM_GameRaceFrame/0 and /1: a race on the first stage without and with the HUD (goal: the HUD
//     costs at most 0.7 ms).
//   BM_GameOpenScreen: opening each screen over the menu (as --screen does); the longest frame of
//     the opening second (goal: 33 ms), and the sprite and glyph atlases once every screen was
//     drawn at three window sizes (goal: 8 MB together).
//   BM_GameSession: the game binary through a session (menu, three races ridden by the opponent
//     brain, their result screens), its peak resident memory (goal: 150 MB) and the time from
//     the process's start to its first drawn frame (goal: 0.3 s).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/DeviceInfo.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/EglContext.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Font.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/SpriteShape.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRenderer.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"
#include "game/app/GameApp.h"
#include "game/data/PlayerPrefsManager.h"
#include "game/devtools/AutoPlay.h"
#include "game/platform/Platform.h"
#include "game/presentation/QualityManager.h"
#include "game/ui/UILevel.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIMenu.h"

#include "engine/app/Input.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneLoader.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderSettings.h"
#include "engine/store/KeyValueStore.h"
#include "game/app/GameApp.h"
#include "game/core/GameInit.h"
#include "game/core/GameManager.h"
#include "game/data/DataManager.h"
#include "game/data/PlayerPrefsManager.h"
#include "game/devtools/AutoPlay.h"
#include "game/platform/Platform.h"
#include "game/platform/RecordingBridge.h"
#include "game/presentation/QualityManager.h"
#include "game/racer/PlayerController.h"
#include "game/ui/UILoading.h"
#include "game/ui/UIManager.h"

namespace {

void RegisterShapes() {
    qv::SpriteAtlas& a = qv::SpriteAtlas::Shared();
    const glm::vec4 dark(0, 0, 0, 0.25f);
    a.Register("bt_green",
               qv::SpriteShape::Button({200, 96}, 30, {0.35f, 0.8f, 0.25f, 1}, {0.15f, 0.45f, 0.1f, 1}, 12));
    a.Register("bt_orange",
               qv::SpriteShape::Button({200, 96}, 30, {1.0f, 0.6f, 0.1f, 1}, {0.7f, 0.35f, 0.05f, 1}, 12));
    a.Register("bt_blue",
               qv::SpriteShape::Button({200, 96}, 30, {0.2f, 0.6f, 1.0f, 1}, {0.1f, 0.3f, 0.7f, 1}, 12));
    a.Register("panel",
               qv::SpriteShape::Button({160, 160}, 40, {1, 1, 1, 0.92f}, {0.7f, 0.75f, 0.85f, 1}, 8));
    a.Register("card",
               qv::SpriteShape::Button({140, 160}, 24, {0.95f, 0.9f, 0.8f, 1}, {0.7f, 0.6f, 0.5f, 1}, 10));
    a.Register("coin", qv::SpriteShape({64, 64})
                           .Ellipse({0, 4, 64, 60}, {0.8f, 0.5f, 0.0f, 1})
                           .Ellipse({0, 0, 64, 60}, {1.0f, 0.8f, 0.1f, 1})
                           .Ring({10, 8, 44, 44}, 5, {1.0f, 0.95f, 0.5f, 1}));
    a.Register("star", qv::SpriteShape({64, 64}).Star({0, 0, 64, 64}, 5, 0.45f, {1, 0.85f, 0.1f, 1}));
    a.Register("badge", qv::SpriteShape({40, 40}).Ellipse({0, 0, 40, 40}, {0.9f, 0.1f, 0.1f, 1}));
    a.Register("gear", qv::SpriteShape({64, 64})
                           .Ring({6, 6, 52, 52}, 14, {1, 1, 1, 1})
                           .Star({0, 0, 64, 64}, 8, 0.8f, {1, 1, 1, 1}));
    a.Register("arrow",
               qv::SpriteShape({64, 64}).Polygon(
                   {{8, 24}, {36, 24}, {36, 8}, {60, 32}, {36, 56}, {36, 40}, {8, 40}}, {1, 1, 1, 1}));
    a.Register("lock", qv::SpriteShape({48, 64})
                           .Ring({6, 0, 36, 36}, 7, {0.4f, 0.4f, 0.45f, 1})
                           .RoundedBox({0, 26, 48, 38}, 8, {0.55f, 0.55f, 0.6f, 1}));
    a.Register("shadow", qv::SpriteShape({64, 64}).RoundedBox({0, 0, 64, 64}, 24, dark));
}

qv::UISprite* Sprite(qv::World& w, qv::GameObject* parent, const char* name, const char* sprite,
                     glm::vec2 anchor, glm::vec2 pos, glm::vec2 size,
                     qv::SpriteType type = qv::SpriteType::Simple) {
    qv::GameObject* o = w.CreateObject(name, parent);
    auto* s = o->AddComponent<qv::UISprite>();
    s->spriteName = sprite;
    s->type = type;
    s->SetPlacement(anchor, pos, size);
    return s;
}

qv::UILabel* Label(qv::World& w, qv::GameObject* parent, const char* name, std::string text, glm::vec2 anchor,
                   glm::vec2 pos, glm::vec2 size, float fontSize) {
    qv::GameObject* o = w.CreateObject(name, parent);
    auto* l = o->AddComponent<qv::UILabel>();
    l->text = std::move(text);
    l->fontSize = fontSize;
    l->effect = qv::LabelEffect::Outline8;
    l->effectColor = glm::vec4(0.1f, 0.15f, 0.3f, 1);
    l->effectDistance = glm::vec3(2.5f, 2.5f, 0);
    l->SetPlacement(anchor, pos, size);
    return l;
}

// 60 sprites, 32 labels.
void BuildMenu(qv::World& w) {
    qv::GameObject* rootObject = w.CreateObject("UIRoot");
    rootObject->AddComponent<qv::UIRoot>();
    qv::GameObject* menu = w.CreateObject("UIMenu", rootObject);
    menu->AddComponent<qv::UIRect>()->SetStretch();
    Sprite(w, menu, "Backdrop", "", {0.5f, 0.5f}, {0, 0}, {720, 1280})->color =
        glm::vec4(0.35f, 0.7f, 0.95f, 1);
    Sprite(w, menu, "TopBar", "panel", {0.5f, 0}, {0, 60}, {680, 100}, qv::SpriteType::Sliced);
    Sprite(w, menu, "Coin", "coin", {0, 0}, {80, 60}, {64, 64});
    Label(w, menu, "Coins", "12,480", {0, 0}, {200, 60}, {180, 60}, 40);
    Sprite(w, menu, "NameField", "panel", {0.5f, 0}, {100, 170}, {380, 80}, qv::SpriteType::Sliced);
    Label(w, menu, "Name", "PLAYER 7", {0.5f, 0}, {100, 170}, {340, 60}, 34);
    Sprite(w, menu, "Settings", "gear", {1, 0}, {-70, 170}, {72, 72});
    qv::GameObject* grid = w.CreateObject("Grid", menu);
    grid->AddComponent<qv::UIRect>()->SetPlacement({0, 0}, {100, 300}, {10, 10});
    auto* g = grid->AddComponent<qv::UIGrid>();
    g->maxPerLine = 4;
    g->cellWidth = 170;
    g->cellHeight = 150;
    for (int i = 0; i < 20; ++i) {
        const std::string n = "Item" + std::to_string(i);
        qv::UISprite* card =
            Sprite(w, grid, n.c_str(), "card", {0, 0}, {0, 0}, {150, 136}, qv::SpriteType::Sliced);
        Sprite(w, &card->GetGameObject(), "Icon", i % 3 == 0 ? "lock" : "star", {0.5f, 0}, {0, 50}, {64, 64});
        Label(w, &card->GetGameObject(), "Price", std::to_string(100 * (i + 1)), {0.5f, 1}, {0, -28},
              {130, 40}, 30);
    }
    const char* captions[5] = {"START", "SHOP", "SKINS", "BIKES", "GIFT"};
    const char* looks[5] = {"bt_green", "bt_orange", "bt_blue", "bt_blue", "bt_orange"};
    for (int i = 0; i < 5; ++i) {
        const float y = -380.0f + static_cast<float>(i) * 70.0f;
        const glm::vec2 at(i == 0 ? 0.0f : (i % 2 ? -170.0f : 170.0f), i == 0 ? -260.0f : y + 60.0f);
        const glm::vec2 size = i == 0 ? glm::vec2(420, 130) : glm::vec2(300, 100);
        qv::UISprite* b = Sprite(w, menu, captions[i], looks[i], {0.5f, 1}, at, size, qv::SpriteType::Sliced);
        Label(w, &b->GetGameObject(), "Caption", captions[i], {0.5f, 0.5f}, {0, -6}, size - glm::vec2(40, 30),
              i == 0 ? 60.0f : 40.0f);
        Sprite(w, &b->GetGameObject(), "Badge", "badge", {1, 0}, {-10, 10}, {40, 40});
        Label(w, &b->GetGameObject(), "Count", std::to_string(i + 1), {1, 0}, {-10, 10}, {36, 36}, 24);
    }
    Sprite(w, menu, "Arrow", "arrow", {0, 0.5f}, {50, 0}, {64, 64});
}

double Ms(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

void Report(benchmark::State& state, std::vector<double>& ms, const qv::UIRenderer& ui) {
    if (ms.empty())
        return;
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["min_ms"] = ms.front();
    state.counters["p90_ms"] = ms[ms.size() * 9 / 10];
    state.counters["quads"] = ui.LastStats().quads;
    state.counters["batches"] = ui.LastStats().batches;
    state.counters["sprite_mb"] = static_cast<double>(qv::SpriteAtlas::Shared().MemoryBytes()) / 1048576.0;
    state.counters["glyph_mb"] = static_cast<double>(qv::Font::Default()->MemoryBytes()) / 1048576.0;
}

void BM_UiMenuFrame(benchmark::State& state) {
    qv::Log::SetQuiet(true);
    qv::EglContext egl;
    if (!egl.IsValid()) {
        state.SkipWithError("no EGL");
        return;
    }
    qv::DeviceInfo::SetScreenOverride({720, 1280}, 0.0f);
    RegisterShapes();
    {
        auto renderer = qv::Renderer::CreateGl();
        renderer->SetOffscreen(true);
        renderer->SetOutputSize({720, 1280});
        qv::World world;
        qv::GameObject* cam = world.CreateObject("Camera");
        auto* c = cam->AddComponent<qv::Camera>();
        c->clearFlags = qv::CameraClearFlags::SolidColor;
        BuildMenu(world);
        qv::UIRenderer ui;
        for (int i = 0; i < 5; ++i) {  // atlases, glyphs, shader
            world.RunFrame(1.0 / 60.0);
            renderer->Render(world, 1.0f);
            ui.Render(world, *renderer);
        }
        renderer->Device().Finish();
        // QV_UI_BENCH_SHOT=FILE.png keeps a picture of the screen, to look at.
        if (const char* shot = std::getenv("QV_UI_BENCH_SHOT"))
            renderer->SaveScreenshot(shot);
        std::vector<double> ms;
        for (auto _ : state) {
            world.RunFrame(1.0 / 60.0);
            renderer->Render(world, 1.0f);
            renderer->Device().Finish();
            const auto t0 = std::chrono::steady_clock::now();
            ui.Render(world, *renderer);
            renderer->Device().Finish();
            ms.push_back(Ms(std::chrono::steady_clock::now() - t0));
        }
        Report(state, ms, ui);
        ui.ReleaseDeviceResources();
    }
    qv::RenderTexture::ClearPool();
    qv::DeviceInfo::ClearOverrides();
    qv::Log::SetQuiet(false);
}
BENCHMARK(BM_UiMenuFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_UiMenuBuild(benchmark::State& state) {
    qv::Log::SetQuiet(true);
    qv::DeviceInfo::SetScreenOverride({720, 1280}, 0.0f);
    RegisterShapes();
    {
        auto renderer = qv::Renderer::CreateNull();
        renderer->SetOutputSize({720, 1280});
        qv::World world;
        BuildMenu(world);
        qv::UIRenderer ui;
        world.RunFrame(1.0 / 60.0);
        ui.Render(world, *renderer);
        std::vector<double> ms;
        int frame = 0;
        for (auto _ : state) {
            world.RunFrame(1.0 / 60.0);
            // A counter that changes every frame, as the coin count-up does: one label lays out again.
            if (auto* l = world.Find("UIRoot/UIMenu/Coins")->GetComponent<qv::UILabel>())
                l->text = std::to_string(12480 + (++frame % 100));
            const auto t0 = std::chrono::steady_clock::now();
            ui.Render(world, *renderer);
            ms.push_back(Ms(std::chrono::steady_clock::now() - t0));
        }
        Report(state, ms, ui);
    }
    qv::DeviceInfo::ClearOverrides();
    qv::Log::SetQuiet(false);
}
BENCHMARK(BM_UiMenuBuild)->Unit(benchmark::kMicrosecond);

// Atlas sizes after drawing the menu once at a window size (sprites at the window's scale,
// glyphs at the sizes the labels need there).
void BM_UiAtlases(benchmark::State& state) {
    const glm::ivec2 size(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    qv::Log::SetQuiet(true);
    qv::DeviceInfo::SetScreenOverride(size, 0.0f);
    RegisterShapes();
    qv::Font::SetDefaultPath("");  // a fresh glyph atlas for this size
    auto renderer = qv::Renderer::CreateNull();
    renderer->SetOutputSize(size);
    qv::World world;
    BuildMenu(world);
    qv::UIRenderer ui;
    for (auto _ : state) {
        world.RunFrame(1.0 / 60.0);
        ui.Render(world, *renderer);
    }
    state.counters["sprite_mb"] = static_cast<double>(qv::SpriteAtlas::Shared().MemoryBytes()) / 1048576.0;
    state.counters["glyph_mb"] = static_cast<double>(qv::Font::Default()->MemoryBytes()) / 1048576.0;
    state.counters["sprite_build_ms"] = qv::SpriteAtlas::Shared().LastBuildSeconds() * 1000.0;
    qv::DeviceInfo::ClearOverrides();
    qv::Log::SetQuiet(false);
}
BENCHMARK(BM_UiAtlases)
    ->Args({540, 960})
    ->Args({720, 1280})
    ->Args({1080, 1920})
    ->Args({1080, 2340})
    ->Iterations(3);

// --- the game's own screens ----------------------------------------------------------------

double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// The shipped game scene on a GL renderer at one window size, High, with a recording platform
// bridge and an empty in-memory progress store (the tutorial stored as done).
class GameScene {
  public:
    bool Start(glm::ivec2 windowSize, const std::string& screen) {
        size = windowSize;
        qv::Log::SetQuiet(true);
        qv::Resources::SetRoot(QV_ASSET_ROOT);
        qv::Layers::ResetToDefaults();
        qv::KeyValueStore::Main().Close();
        quorvex::PlayerPrefsManager::ResetCachesForTests();
        quorvex::DataManager::Reset();
        quorvex::Platform::ResetStatics();
        quorvex::Platform::SetCurrentBridge(std::make_shared<quorvex::RecordingBridge>());
        quorvex::AutoPlay::Reset();
        qv::Input::Reset();
        quorvex::GameApp::RegisterComponents();
        quorvex::PlayerPrefsManager::SetToturialFinish();
        quorvex::UILoading::curprogress = 40.0f;
        quorvex::UIManager::RequestScreen(screen);
        qv::DeviceInfo::SetOverride(24000, 2048);
        qv::DeviceInfo::SetScreenOverride(size, 0.0f);
        quorvex::QualityManager::ResetForTests();
        qv::RenderSettings::Reset();
        if (!egl)
            egl = std::make_unique<qv::EglContext>();
        if (!egl->IsValid())
            return false;
        renderer = qv::Renderer::CreateGl();
        renderer->SetOffscreen(true);
        renderer->SetOutputSize(size);
        world = std::make_unique<qv::World>();
        physics = std::make_unique<qv::PhysicsWorld>(*world);
        if (!qv::SceneLoader::LoadScene(*world, "Scenes/Game", 1))
            return false;
        qv::RenderSettings::SetAntiAliasing(0);  // as GameView does on a software renderer
        return true;
    }
    ~GameScene() { Stop(); }
    void Stop() {
        ui.ReleaseDeviceResources();
        physics.reset();
        world.reset();
        renderer.reset();
        qv::RenderTexture::ClearPool();
        quorvex::Platform::ResetStatics();
        qv::KeyValueStore::Main().Close();
        quorvex::PlayerPrefsManager::ResetCachesForTests();
        quorvex::UIManager::RequestScreen("");
        qv::DeviceInfo::ClearOverrides();
    }
    // One frame as a window draws it; wall milliseconds.
    double Frame() {
        const auto t0 = std::chrono::steady_clock::now();
        qv::Input::BeginFrame();
        world->RunFrame(1.0 / 60.0);
        renderer->Render(*world, 1.0f);
        ui.Render(*world, *renderer);
        renderer->Device().Finish();
        return Ms(std::chrono::steady_clock::now() - t0);
    }
    template <class Pred>
    bool RunUntil(Pred done, int maxFrames) {
        for (int i = 0; i < maxFrames && !done(); ++i)
            Frame();
        return done();
    }
    bool WaitScreen(quorvex::UIType type) {
        return RunUntil([type] { return quorvex::UIManager::CurrentUIType == type; }, 1200);
    }

    glm::ivec2 size{720, 1280};
    std::unique_ptr<qv::EglContext> egl;
    std::unique_ptr<qv::Renderer> renderer;
    std::unique_ptr<qv::World> world;
    std::unique_ptr<qv::PhysicsWorld> physics;
    qv::UIRenderer ui;
};

void ReportFrames(benchmark::State& state, std::vector<double>& ms, double cpuSeconds) {
    if (ms.empty())
        return;
    const double frames = double(ms.size());
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p90_ms"] = ms[ms.size() * 9 / 10];
    state.counters["max_ms"] = ms.back();
    state.counters["cpu_ms"] = cpuSeconds * 1000.0 / frames;
}

void BM_GameMenuFrame(benchmark::State& state) {
    GameScene game;
    if (!game.Start({720, 1280}, "MainUI") || !game.WaitScreen(quorvex::UIType::MainUI)) {
        state.SkipWithError("the menu did not open");
        return;
    }
    for (int i = 0; i < 60; ++i)  // the count-up and the buttons' entrance settle
        game.Frame();
    std::vector<double> ms;
    const double cpu0 = CpuSeconds();
    for (auto _ : state)
        ms.push_back(game.Frame());
    ReportFrames(state, ms, CpuSeconds() - cpu0);
}
BENCHMARK(BM_GameMenuFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_GameRaceFrame(benchmark::State& state) {
    const bool hud = state.range(0) != 0;
    GameScene game;
    if (!game.Start({720, 1280}, "GameUI") || !game.WaitScreen(quorvex::UIType::GameUI) ||
        !game.RunUntil(
            [] {
                auto* gm = quorvex::GameManager::Instance();
                return gm && gm->GetPlayer() && gm->GetPlayer()->IsPlayerAlive();
            },
            600)) {
        state.SkipWithError("no race started");
        return;
    }
    // The human rides on its own (an opponent brain), so that the race goes on as it would.
    quorvex::GameManager::Instance()->GetPlayer()->SetTestBrain(true);
    if (qv::GameObject* h = game.world->Find("UIRoot/UIGame"))
        h->SetActive(hud);
    std::vector<double> ms;
    const double cpu0 = CpuSeconds();
    for (auto _ : state)
        ms.push_back(game.Frame());
    ReportFrames(state, ms, CpuSeconds() - cpu0);
}
BENCHMARK(BM_GameRaceFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(600);

void BM_GameOpenScreen(benchmark::State& state) {
    using quorvex::UIType;
    const UIType screens[] = {UIType::MainUI,   UIType::SettingUI, UIType::RateUI,   UIType::ExitUI,
                              UIType::SearchUI, UIType::GameUI,    UIType::ResultUI, UIType::BonusResultUI};
    const glm::ivec2 sizes[] = {{720, 1280}, {1080, 2340}, {1536, 2048}};
    double longest = 0.0, spriteMb = 0.0, glyphMb = 0.0;
    std::map<std::string, double> perScreen;
    for (auto _ : state) {
        for (const glm::ivec2 size : sizes)
            for (const UIType screen : screens) {
                GameScene game;
                if (!game.Start(size, quorvex::UITypeName(screen))) {
                    state.SkipWithError("the game scene did not load");
                    return;
                }
                // The loading bar first; then the frames of the screen's first second.
                using quorvex::UIManager;
                if (!game.RunUntil([] { return UIManager::CurrentUIType == UIType::LoadingUI; }, 120) ||
                    !game.RunUntil([] { return UIManager::CurrentUIType != UIType::LoadingUI; }, 1200)) {
                    state.SkipWithError("the loading bar did not end");
                    return;
                }
                double worst = 0.0;
                for (int i = 0; i < 60; ++i)
                    worst = std::max(worst, game.Frame());
                if (size == sizes[0]) {
                    perScreen[quorvex::UITypeName(screen)] = worst;
                    longest = std::max(longest, worst);
                }
                spriteMb = std::max(spriteMb, double(qv::SpriteAtlas::Shared().MemoryBytes()) / 1048576.0);
                glyphMb = std::max(glyphMb, double(qv::Font::Default()->MemoryBytes()) / 1048576.0);
            }
    }
    state.counters["longest_ms"] = longest;
    for (const auto& [name, ms] : perScreen)
        state.counters[name + "_ms"] = ms;
    state.counters["sprite_mb"] = spriteMb;
    state.counters["glyph_mb"] = glyphMb;
    state.counters["atlases_mb"] = spriteMb + glyphMb;
    qv::Log::SetQuiet(false);
}
BENCHMARK(BM_GameOpenScreen)->Unit(benchmark::kMillisecond)->Iterations(1);

// The game binary beside this benchmark.
std::string GameBinary() {
    std::error_code ec;
    return (std::filesystem::read_symlink("/proc/self/exe", ec).parent_path() / "quorvex").string();
}

void BM_GameSession(benchmark::State& state) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("qv-bench-session-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    {
        std::ofstream script(dir / "session.jsonl");
        script << "{\"waitScreen\":\"MainUI\",\"timeout\":20}\n";
        for (int race = 0; race < 3; ++race)
            script << "{\"tap\":\"UIRoot/UIMenu/StartBtn\"}\n{\"autoplay\":true}\n"
                      "{\"waitScreen\":\"ResultUI\",\"timeout\":300}\n{\"wait\":2.5}\n{\"back\":true}\n"
                      "{\"waitScreen\":\"MainUI\",\"timeout\":60}\n";
    }
    double firstFrameMs = -1.0, peakMb = 0.0;
    int exitCode = -1;
    for (auto _ : state) {
        const std::string cmd = "XDG_DATA_HOME=" + dir.string() +
                                " SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " + GameBinary() +
                                " --window 720x1280 --screen MainUI --script " +
                                (dir / "session.jsonl").string() + " 2>&1";
        FILE* p = popen(cmd.c_str(), "r");
        if (!p) {
            state.SkipWithError("the game did not start");
            break;
        }
        std::array<char, 4096> line{};
        while (fgets(line.data(), int(line.size()), p)) {
            const std::string text(line.data());
            const auto at = text.find("First frame drawn ");
            if (at != std::string::npos)
                firstFrameMs = std::atof(text.c_str() + at + 18);
        }
        const int status = pclose(p);
        exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        rusage children{};
        getrusage(RUSAGE_CHILDREN, &children);
        peakMb = double(children.ru_maxrss) / 1024.0;  // kilobytes on Linux
    }
    std::filesystem::remove_all(dir);
    if (exitCode != 0)
        state.SkipWithError(("the session ended with exit code " + std::to_string(exitCode)).c_str());
    state.counters["peak_rss_mb"] = peakMb;
    state.counters["first_frame_ms"] = firstFrameMs;
}
BENCHMARK(BM_GameSession)->Unit(benchmark::kSecond)->Iterations(1);

// The game's main menu with the season map (the shipped game scene, real screens, the map's
// points, lines, panels and rider marker) at 720 × 1280, quality High. Each measured frame is the
// whole frame: the world's update (tweens, layout, the map), the 3-D pass (cleared, the scenery
// hidden) and the UI pass, with glFinish.
//   BM_MenuWithMapFrame: the map at rest; goal 4 ms median.
//   BM_MenuWithMapScroll: the map scrolled from end to end and back at full speed (one window
//     height per frame); the counter max_ms is the longest frame, goal 16 ms.
// Counters also give cpu_ms (process CPU time per frame, every thread: the machine is shared) and
// ui_median_ms (the UI pass alone).
void RunMenuWithMap(benchmark::State& state, bool scroll) {
    qv::Log::SetQuiet(true);
    qv::EglContext egl;
    if (!egl.IsValid()) {
        state.SkipWithError("no EGL");
        return;
    }
    qv::DeviceInfo::SetScreenOverride({720, 1280}, 0.0f);
    quorvex::QualityManager::OverrideQuality(quorvex::Quality::High);
    quorvex::GameApp::RegisterComponents();
    qv::KeyValueStore::Main().Close();
    quorvex::PlayerPrefsManager::ResetCachesForTests();
    quorvex::Platform::ResetStatics();
    quorvex::AutoPlay::Reset();
    quorvex::PlayerPrefsManager::SetToturialFinish();
    quorvex::PlayerPrefsManager::SetCurSeason(12);
    {
        auto renderer = qv::Renderer::CreateGl();
        renderer->SetOffscreen(true);
        renderer->SetOutputSize({720, 1280});
        auto world = std::make_unique<qv::World>();
        auto physics = std::make_unique<qv::PhysicsWorld>(*world);
        if (!qv::SceneLoader::LoadScene(*world, "Scenes/Game", 1)) {
            state.SkipWithError("the game scene did not load");
            return;
        }
        qv::UIRenderer ui;
        std::vector<double> uiMs;
        auto frame = [&] {
            world->RunFrame(1.0 / 60.0);
            renderer->Render(*world, 1.0f);
            renderer->Device().Finish();
            const auto u0 = std::chrono::steady_clock::now();
            ui.Render(*world, *renderer);
            renderer->Device().Finish();
            uiMs.push_back(Ms(std::chrono::steady_clock::now() - u0));
        };
        for (int i = 0; i < 600 && quorvex::UIManager::CurrentUIType != quorvex::UIType::MainUI; ++i)
            frame();
        quorvex::UIMenu* menu =
            quorvex::UIManager::Instance() ? quorvex::UIManager::Instance()->uimenu.Get() : nullptr;
        quorvex::UILevel* map = menu ? menu->uilevel.Get() : nullptr;
        if (!map) {
            state.SkipWithError("the menu has no season map");
            return;
        }
        for (int i = 0; i < 30; ++i)  // atlases, glyphs, shaders, the buttons' tweens
            frame();
        if (const char* shot = std::getenv("QV_UI_BENCH_SHOT"))
            renderer->SaveScreenshot(shot);
        std::vector<double> ms;
        uiMs.clear();
        const std::clock_t cpu0 = std::clock();
        float value = 0.0f, step = 0.25f;
        for (auto _ : state) {
            if (scroll) {
                value += step;
                if (value >= 1.0f || value <= 0.0f) {
                    value = std::clamp(value, 0.0f, 1.0f);
                    step = -step;
                }
                map->SetSliderValue(value);
            }
            const auto t0 = std::chrono::steady_clock::now();
            frame();
            ms.push_back(Ms(std::chrono::steady_clock::now() - t0));
        }
        const double cpu = double(std::clock() - cpu0) / CLOCKS_PER_SEC * 1000.0;
        state.counters["cpu_ms"] = ms.empty() ? 0.0 : cpu / double(ms.size());
        Report(state, ms, ui);
        state.counters["max_ms"] = ms.empty() ? 0.0 : ms.back();
        std::sort(uiMs.begin(), uiMs.end());
        state.counters["ui_median_ms"] = uiMs.empty() ? 0.0 : uiMs[uiMs.size() / 2];
        ui.ReleaseDeviceResources();
        physics.reset();
        world.reset();
    }
    qv::KeyValueStore::Main().Close();
    quorvex::PlayerPrefsManager::ResetCachesForTests();
    quorvex::QualityManager::OverrideQuality(std::nullopt);
    qv::RenderTexture::ClearPool();
    qv::DeviceInfo::ClearOverrides();
    qv::Log::SetQuiet(false);
}
void BM_MenuWithMapFrame(benchmark::State& state) {
    RunMenuWithMap(state, false);
}
BENCHMARK(BM_MenuWithMapFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
void BM_MenuWithMapScroll(benchmark::State& state) {
    RunMenuWithMap(state, true);
}
BENCHMARK(BM_MenuWithMapScroll)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
