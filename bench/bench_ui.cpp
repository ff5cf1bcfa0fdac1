// The UI pass on a menu-like screen at 720 × 1280: a full-screen backdrop, a top bar with a coin
// counter, a name field, a grid of 20 item cards (card, icon, price), five chunky buttons with
// captions and badges — 60 sprites and 32 outlined labels, as a menu has.
//   BM_UiMenuFrame: the UI pass alone on Mesa (layout, fill, batching, upload, draw, glFinish) over
//     a cleared picture; the figure next to the menu frame goal (4 ms median for the whole frame).
//   BM_UiMenuBuild: the same screen's CPU work with no device (layout, fill, batching).
//   BM_UiAtlases: the sprite and glyph atlas sizes (MB) at three window sizes.
// Counters: median_ms, min_ms, p90_ms, quads, batches, sprite_mb, glyph_mb.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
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
