// Real frames of the world art on Mesa: every background behind a stretch of track, the road in
// the stage's colour, and each obstacle kind in its colour family. Checked by colour, not against
// stored pictures. With QV_SHOT_DIR set, every frame is also written there as a PNG to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/GlFixture.h"
#include "engine/render/Light.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderEnvironment.h"
#include "game/core/SceneResManager.h"
#include "game/data/DataManager.h"
#include "game/presentation/RacerLooks.h"
#include "game/presentation/RoadPalette.h"
#include "game/presentation/RotateSelf.h"
#include "game/presentation/WorldComponents.h"
#include "game/racer/TrackComponents.h"
#include "game/shared/GameDefine.h"

namespace quorvex {
namespace {

// Hue in degrees (0..360) of a colour; -1 for greys.
float Hue(const glm::vec4& c) {
    const float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
    if (mx - mn < 0.08f)
        return -1.0f;
    float h;
    if (mx == c.r)
        h = 60.0f * std::fmod((c.g - c.b) / (mx - mn), 6.0f);
    else if (mx == c.g)
        h = 60.0f * ((c.b - c.r) / (mx - mn) + 2.0f);
    else
        h = 60.0f * ((c.r - c.g) / (mx - mn) + 4.0f);
    return h < 0 ? h + 360.0f : h;
}

enum class Family { Climb, Launch, Hazard };

bool InFamily(Family f, float hue) {
    switch (f) {
        case Family::Climb:
            return hue >= 190 && hue <= 235;
        case Family::Launch:
            return hue >= 18 && hue <= 55;
        case Family::Hazard:
            return hue >= 320 || (hue >= 0 && hue <= 8);
    }
    return false;
}

class WorldLookRenderTest : public qv::test::GlFixture {
  protected:
    void SetUp() override {
        GlFixture::SetUp();
        if (IsSkipped())
            return;
        wasQuiet = qv::Log::IsQuiet();
        qv::Log::SetQuiet(true);
        savedRoot = qv::Resources::Root();
        qv::Resources::SetRoot(std::filesystem::path(QV_TEST_DATA).parent_path().parent_path() / "assets");
        DataManager::Reset();
        qv::PhysicsComponents::Register();
        qv::RenderComponents::Register();
        TrackComponents::Register();
        RacerLooks::Register();
        WorldComponents::Register();
        world = std::make_unique<qv::World>();
        physics = std::make_unique<qv::PhysicsWorld>(*world);

        qv::GameObject* sun = world->CreateObject("Sun");
        sun->GetTransform().SetEulerAngles({48.0f, 35.0f, 0.0f});
        sun->AddComponent<qv::Light>()->shadows = qv::LightShadows::Soft;

        manager = world->CreateObject("SceneResManager")->AddComponent<SceneResManager>();
        BuildTrack();

        qv::GameObject* camObj = world->CreateObject("Main Camera");
        camera = camObj->AddComponent<qv::Camera>();
        camera->clearFlags = qv::CameraClearFlags::Skybox;
        camera->fieldOfView = 55.0f;
        camera->farClipPlane = 400.0f;
        camera->isMain = true;
        world->RunFrame(1.0 / 60.0);
    }
    void TearDown() override {
        if (world) {
            physics.reset();
            world.reset();
            qv::Resources::SetRoot(savedRoot);
            DataManager::Reset();
            qv::Log::SetQuiet(wasQuiet);
        }
        GlFixture::TearDown();
    }

    qv::GameObject* Piece(const std::string& name, glm::vec3 pos, glm::vec3 scale = glm::vec3(1.0f)) {
        qv::GameObject* o = qv::TemplateLoader::Instantiate(*world, "Prefabs/Pieces/" + name, track);
        EXPECT_NE(o, nullptr) << name;
        if (o) {
            o->GetTransform().SetLocalPosition(pos);
            if (scale != glm::vec3(1.0f))
                o->GetTransform().SetLocalScale(scale);
        }
        return o;
    }

    // A stretch of track with one piece of every kind, as a level would place them.
    void BuildTrack() {
        track = world->CreateObject("Track");
        // Stretched pieces build their look for their size when they wake, so they are scaled
        // before they wake: instantiate under an inactive parent.
        track->SetActive(false);
        Piece("Ground", {-40, 0, 0}, {420, 1, 1});
        Piece("Start", {0, 0, 0});
        Piece("Ladder", {20, 7.5f, 0});
        Piece("PoleGliding", {44, 0, 0});
        Piece("Trampoline", {56, 0, 0});
        Piece("Ramp", {64, 0, 0});
        Piece("ForceArea", {84, 0, 0});
        Piece("BrakeVolume", {100, 0, 0});
        Piece("Wall", {108, 0, 0}, {3, 5, 1});
        Piece("Swing", {125, 13, 0});
        Piece("Zipline", {140, 9, 0});
        Piece("FlipPlatform", {175, 0.02f, 0});
        Piece("TeleportPair", {190, 0, 0});
        Piece("FinishLine", {230, 0, 0});
        Piece("Platform", {240, 5, 0}, {10, 1, 1});
        Piece("Rope", {262, 14, 0});
        track->SetActive(true);
    }

    void LookAt(float x, float y = 0.0f) {
        camera->GetGameObject().GetTransform().SetPosition({x, y + 4.2f, -18.0f});
        camera->GetGameObject().GetTransform().SetEulerAngles({8.0f, 0.0f, 0.0f});
    }

    std::vector<std::uint8_t> Shot(const std::string& name) {
        world->RunFrame(1.0 / 60.0);
        auto px = Frame(*world);
        if (const char* dir = std::getenv("QV_SHOT_DIR")) {
            std::filesystem::create_directories(dir);
            renderer->SaveScreenshot((std::filesystem::path(dir) / (name + ".png")).string());
        }
        return px;
    }

    glm::ivec2 PixelOf(const glm::vec3& p) const {
        const glm::vec3 v = camera->WorldToViewportPoint(p);
        return {int(v.x * kWidth), int((1.0f - v.y) * kHeight)};
    }
    glm::vec4 ColourAt(const std::vector<std::uint8_t>& px, const glm::vec3& p, int r = 1) const {
        const glm::ivec2 q = PixelOf(p);
        EXPECT_TRUE(q.x >= r && q.y >= r && q.x < kWidth - r && q.y < kHeight - r) << p.x << "," << p.y;
        return Mean(px, std::clamp(q.x, r, kWidth - 1 - r), std::clamp(q.y, r, kHeight - 1 - r), r);
    }

    void ShowStage(const std::string& bg, int roadColour) {
        LevelData row;
        row.BGID = bg;
        row.RoadColor = std::to_string(roadColour);
        manager->ShowBgFor(&row, 0, false);
    }

    bool wasQuiet = false;
    std::filesystem::path savedRoot;
    std::unique_ptr<qv::World> world;
    std::unique_ptr<qv::PhysicsWorld> physics;
    SceneResManager* manager = nullptr;
    qv::GameObject* track = nullptr;
    qv::Camera* camera = nullptr;
};

// Every background row behind the track: its own sky at the top, a busy (not flat) scenery band
// behind the road, and a road the colour of its stage.
TEST_F(WorldLookRenderTest, EveryBackgroundDrawsItsSkySceneryAndRoad) {
    auto rows = DataManager::GetBgDataList();
    auto seasons = DataManager::GetLevelDataList();
    ASSERT_TRUE(rows && rows->size() >= 7 && seasons);
    for (const auto& bg : *rows) {
        // The road colour the season table gives this background first (the bonus: colour 4).
        int colour = *bg->ID == GameDefine::BonusBg ? GameDefine::BonusRoadColor : 0;
        for (const auto& season : *seasons)
            for (int stage = 0; stage < season->mSublevel_count && colour == 0; ++stage)
                if (season->GetBgID(stage) == *bg->ID)
                    colour = season->GetRoadColor(stage);
        ASSERT_NE(colour, 0) << "background " << *bg->ID << " is in no stage";
        ShowStage(*bg->ID, colour);
        ASSERT_TRUE(manager->BgObj) << *bg->ID;
        auto* env = manager->BgObj->GetComponent<qv::RenderEnvironment>();
        ASSERT_NE(env, nullptr) << *bg->ID;
        LookAt(10.0f);
        const auto px = Shot("bg_" + *bg->ID + "_" + *bg->mRes_Name);

        // The top row shows this sky: between its horizon and top colours, over a good part of the
        // width (scenery may rise into it).
        int skyPixels = 0;
        const glm::vec3 horizon(env->skyHorizonColor), zenith(env->skyTopColor);
        for (int x = 0; x < kWidth; ++x) {
            const glm::vec3 c(At(px, x, 2));
            const glm::vec3 seg = zenith - horizon;
            const float t =
                std::clamp(glm::dot(c - horizon, seg) / std::max(glm::dot(seg, seg), 1e-6f), 0.0f, 1.0f);
            if (glm::distance(c, horizon + seg * t) < 0.08f)
                ++skyPixels;
        }
        EXPECT_GT(skyPixels, kWidth / 4) << *bg->ID << " sky";

        // Behind the road: many distinct colours (layers, props), not one fill.
        std::set<int> distinct;
        const int y0 = PixelOf({10, 3, 40}).y;
        for (int y = std::max(0, y0 - 120); y < std::min(kHeight, y0 + 40); y += 3)
            for (int x = 0; x < kWidth; x += 3) {
                const glm::vec4 c = At(px, x, y);
                distinct.insert(int(c.r * 15) * 256 + int(c.g * 15) * 16 + int(c.b * 15));
            }
        EXPECT_GT(distinct.size(), 25u) << *bg->ID << " scenery looks flat";

        // The riding surface between its lines: of all road colours, the stage's is the nearest in
        // chroma (brightness divided out: light and shade differ per background).
        const glm::vec4 road = ColourAt(px, {12.0f, 0.0f, -1.0f}, 1);
        auto chroma = [](glm::vec3 c) { return c / std::max({c.r, c.g, c.b, 0.05f}); };
        int best = 0;
        float bestD = 1e9f;
        for (int k = 1; k <= RoadPalette::Count(); ++k) {
            const float d =
                glm::distance(chroma(glm::vec3(road)), chroma(glm::vec3(RoadPalette::RoadColor(k))));
            if (d < bestD) {
                bestD = d;
                best = k;
            }
        }
        EXPECT_EQ(best, colour) << *bg->ID << " road " << road.r << "," << road.g << "," << road.b
                                << " nearest " << best;
    }
}

// Swapping the road colour repaints every road at once (one shared material).
TEST_F(WorldLookRenderTest, RoadColourChangeRepaintsTheRoad) {
    ShowStage("1", 1);
    LookAt(10.0f);
    const glm::vec4 before = ColourAt(Shot("road_1"), {12.0f, 0.0f, 0.0f}, 2);
    manager->ChangeRoadColor(2);
    const glm::vec4 after = ColourAt(Shot("road_2"), {12.0f, 0.0f, 0.0f}, 2);
    EXPECT_GT(glm::distance(glm::vec3(before), glm::vec3(after)), 0.15f);
    EXPECT_GT(after.r, after.b + 0.1f) << "colour 2 is the clay road";
}

// Each obstacle kind shows its colour family where its mesh is.
TEST_F(WorldLookRenderTest, ObstaclesShowTheirColourFamilies) {
    ShowStage("3", 3);
    struct Case {
        const char* what;
        float cameraX, cameraY;
        glm::vec3 point;
        Family family;
    };
    const Case cases[] = {
        {"ladder rail", 26, 5, {26.5f, 7.6f, -1.1f}, Family::Climb},
        {"pole band", 44, 0, {44.0f, 4.5f, -0.22f}, Family::Climb},
        {"swing seat", 125, 1, {125.0f, 5.3f, -1.0f}, Family::Climb},
        {"zipline mast", 141, 4, {139.7f, 9.1f, 1.6f}, Family::Climb},
        {"rope anchor", 262, 8, {262.0f, 14.3f, -0.4f}, Family::Climb},
        {"trampoline rim", 56, 0, {56.0f, 0.45f, -1.25f}, Family::Launch},
        {"ramp side", 69, 0, {71.0f, 1.0f, -2.0f}, Family::Launch},
        {"flip platform", 179, 0, {178.2f, -0.85f, -2.0f}, Family::Launch},
        {"teleport door", 190, 0, {188.55f, 2.95f, 1.5f}, Family::Launch},
        {"force area mat", 89, 0, {84.5f, 0.03f, -2.0f}, Family::Hazard},
        {"brake sign", 100, 0, {100.0f, 3.2f, 1.58f}, Family::Hazard},
    };
    for (const Case& c : cases) {
        LookAt(c.cameraX, c.cameraY);
        const glm::vec4 col = ColourAt(Shot(std::string("piece_") + c.what), c.point, 1);
        EXPECT_TRUE(InFamily(c.family, Hue(col)))
            << c.what << ": hue " << Hue(col) << " (" << col.r << ", " << col.g << ", " << col.b << ")";
    }
}

// The finish reads as checks (white and black squares on its tower), the start as a green flag.
TEST_F(WorldLookRenderTest, FinishAndStartMarkersShowTheirSigns) {
    ShowStage("2", 2);
    LookAt(230.0f, 2.0f);
    const auto finish = Shot("finish");
    const float black = Luma(ColourAt(finish, {229.7f, 3.3f, 1.5f}, 1));  // row 5: dark
    const float white = Luma(ColourAt(finish, {229.7f, 3.9f, 1.5f}, 1));  // row 6: light
    EXPECT_GT(white - black, 0.5f) << white << " vs " << black;
    LookAt(0.0f, 0.0f);
    const auto start = Shot("start");
    // The flag on the far side of the road (Start turns its local x across the road).
    const float hue = Hue(ColourAt(start, {0.75f, 3.5f, 2.4f}, 1));
    EXPECT_TRUE(hue > 120 && hue < 165) << "start flag hue " << hue;
}

// The items: gold key and coin, a red gift box, a wooden chest, each where it stands.
TEST_F(WorldLookRenderTest, ItemsShowTheirModels) {
    ShowStage("1", 1);
    struct Case {
        const char* item;
        glm::vec3 at;
        glm::vec3 sample;  // a point on the model's face toward the camera
        float hueLo, hueHi;
    };
    const Case cases[] = {
        {"Key", {8, 3, -3}, {8.5f, 3.0f, -3.12f}, 38, 56},
        {"Coin", {10.3f, 3, -3}, {10.3f, 3.42f, -3.12f}, 30, 56},
        {"GiftBox", {12.2f, 0, -3}, {11.7f, 0.6f, -3.81f}, 335, 360},
        {"Box", {14.4f, 0, -3}, {13.95f, 0.3f, -3.66f}, 15, 35},
    };
    std::vector<qv::GameObject*> made;
    for (const Case& c : cases) {
        qv::GameObject* o = qv::TemplateLoader::Instantiate(*world, std::string("Prefabs/Items/") + c.item);
        ASSERT_NE(o, nullptr) << c.item;
        o->GetTransform().SetPosition(c.at);
        if (auto* spin = o->GetComponentInChildren<RotateSelf>())
            spin->SetEnabled(false);  // face the camera for the picture
        made.push_back(o);
    }
    LookAt(11.2f, -1.0f);
    const auto px = Shot("items");
    for (const Case& c : cases) {
        const float hue = Hue(ColourAt(px, c.sample, 1));
        EXPECT_TRUE(hue >= c.hueLo && hue <= c.hueHi) << c.item << ": hue " << hue;
    }
}

}  // namespace
}  // namespace quorvex
