// The shipped levels: every season-table row has a template that loads cleanly with its
// references resolved, a coin path, hint volumes that are hints, and a good rider's recorded tap
// script (tests/assets/levels/level_rides.json, made by tools/levelgen) that rides it to the finish
// in its par time without leaving the level.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/app/GameApp.h"
#include "game/core/CoinPath.h"
#include "game/core/Level.h"
#include "game/core/TutorialPoint.h"
#include "game/data/DataManager.h"
#include "game/devtools/RideTool.h"
#include "game/opponents/TriggerInfo.h"
#include "game/racer/Teleport.h"

namespace quorvex::test {
namespace {

std::filesystem::path RepoRoot() {
    return std::filesystem::path(QV_TEST_DATA).parent_path().parent_path();
}

nlohmann::json Rides() {
    std::ifstream in(RepoRoot() / "tests" / "assets" / "levels" / "level_rides.json");
    return nlohmann::json::parse(in, nullptr, false);
}

class LevelContentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        savedRoot = qv::Resources::Root();
        wasQuiet = qv::Log::IsQuiet();
        qv::Log::SetQuiet(true);
        qv::Resources::SetRoot(RepoRoot() / "assets");
        qv::Layers::ResetToDefaults();
        GameApp::RegisterComponents();
        qv::TemplateLoader::ClearCache();
    }
    void TearDown() override {
        qv::TemplateLoader::ClearCache();
        qv::Resources::SetRoot(savedRoot);
        qv::Log::SetQuiet(wasQuiet);
    }

    /// Names of every level template the game can ask for: the season table's and the tutorial.
    static std::vector<std::string> LevelNames() {
        std::vector<std::string> out;
        auto rows = DataManager::GetLevelDataList();
        if (rows)
            for (const auto& row : *rows)
                out.push_back(row->mLevelRes_Name.value_or(""));
        out.push_back("level_Tutorial");
        return out;
    }

    std::filesystem::path savedRoot;
    bool wasQuiet = false;
};

// Loads a template into a fresh world with physics and returns the log lines at warning level
// or above; `inspect` sees the instance while it lives.
template <class F>
std::vector<std::string> LoadClean(const std::string& path, F&& inspect) {
    std::vector<std::string> bad;
    qv::LogCapture log;
    {
        qv::World world;
        qv::PhysicsWorld physics(world);
        qv::GameObject* root = qv::TemplateLoader::Instantiate(world, path);
        world.RunFrame(1.0 / 60.0);
        inspect(root);
    }
    for (const qv::LogEntry& e : log.Entries())
        if (e.level == qv::LogLevel::Warning || e.level == qv::LogLevel::Error)
            bad.push_back(e.text);
    return bad;
}

TEST_F(LevelContentTest, EveryLevelLoadsWithoutWarningsAndResolvesItsReferences) {
    const std::vector<std::string> names = LevelNames();
    ASSERT_GE(names.size(), 2u) << "the season table did not load";
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        std::vector<std::string> bad = LoadClean("Prefabs/Levels/" + name, [&](qv::GameObject* root) {
            ASSERT_NE(root, nullptr);
            Level* level = root->GetComponent<Level>();
            ASSERT_NE(level, nullptr);
            EXPECT_NE(level->startPostion.Get(), nullptr);
            EXPECT_NE(level->finishPostion.Get(), nullptr);
            EXPECT_GT(level->parTime, 0.0f);
            if (name != "level_Tutorial") {
                EXPECT_NE(level->navMesh.Get(), nullptr);
                EXPECT_NE(level->keyPoint.Get(), nullptr);
                EXPECT_GE(level->parTime, 35.0f);
                EXPECT_LE(level->parTime, 70.0f);
            }
            // every hint volume is a hint, every teleport lands somewhere
            int hints = 0;
            for (qv::GameObject* o : std::vector<qv::GameObject*>{root}) {
                std::vector<qv::GameObject*> stack{o};
                while (!stack.empty()) {
                    qv::GameObject* g = stack.back();
                    stack.pop_back();
                    if (g->Layer() == 15) {
                        ++hints;
                        EXPECT_NE(g->GetComponent<TriggerInfo>(), nullptr) << g->Path();
                    }
                    if (auto* t = g->GetComponent<Teleport>()) {
                        EXPECT_NE(t->teleportPosition.Get(), nullptr) << g->Path();
                    }
                    for (qv::Transform* c : g->GetTransform().Children())
                        stack.push_back(&c->GetGameObject());
                }
            }
            if (name != "level_Tutorial") {
                EXPECT_GT(hints, 0);
            }
        });
        EXPECT_TRUE(bad.empty()) << bad.front();
    }
}

TEST_F(LevelContentTest, EveryCoinPathTheTableNamesLoadsWithCoins) {
    std::set<std::string> paths{"BonusCoinPath_level_01"};
    auto rows = DataManager::GetLevelDataList();
    ASSERT_TRUE(rows);
    for (const auto& row : *rows)
        paths.insert(row->mCoinPath.value_or(""));
    for (const std::string& name : paths) {
        SCOPED_TRACE(name);
        std::vector<std::string> bad = LoadClean("Prefabs/CoinPaths/" + name, [&](qv::GameObject* root) {
            ASSERT_NE(root, nullptr);
            CoinPath* path = root->GetComponent<CoinPath>();
            ASSERT_NE(path, nullptr);
            EXPECT_GE(path->PointList.size(), 20u);
            for (const glm::vec3& p : path->PointList)
                EXPECT_EQ(p.z, 0.0f);
        });
        EXPECT_TRUE(bad.empty()) << bad.front();
    }
}

TEST_F(LevelContentTest, TutorialStopsComeInTeachingOrder) {
    std::vector<std::pair<float, TutorialType>> stops;
    LoadClean("Prefabs/Levels/level_Tutorial", [&](qv::GameObject* root) {
        ASSERT_NE(root, nullptr);
        for (TutorialPoint* p : root->GetComponentsInChildren<TutorialPoint>(true))
            stops.emplace_back(p->GetGameObject().GetTransform().Position().x, p->CurTutorialType);
    });
    std::sort(stops.begin(), stops.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<TutorialType> order;
    for (const auto& s : stops)
        order.push_back(s.second);
    // (the tap-to-start stop is the scene's StartPoint)
    EXPECT_EQ(order, (std::vector<TutorialType>{TutorialType::jump, TutorialType::climbingup,
                                                TutorialType::doublejump, TutorialType::Finish}));
}

// Rides every level with its recorded good-rider taps: all laps done within the recorded frames,
// the last lap within par, never outside the level's bounds, no error lines.
TEST_F(LevelContentTest, RecordedRidesFinishInParTime) {
#ifdef QV_SANITIZE_BUILD
    // A sanitizer build rides some 30 times slower: there the first recorded ride checks the ride
    // code (the same for every level); the normal build rides them all.
    constexpr bool firstRideOnly = true;
#else
    constexpr bool firstRideOnly = false;
#endif
    nlohmann::json rides = Rides();
    ASSERT_TRUE(rides.is_object()) << "level_rides.json does not parse";
    std::set<std::string> ridden;
    std::set<std::string> kinds;
    for (const nlohmann::json& r : rides["levels"]) {
        const std::string name = r["name"];
        SCOPED_TRACE(name);
        ridden.insert(name);
        for (const auto& k : r["kinds"])
            kinds.insert(k.get<std::string>());
        const int laps = r.value("laps", 2);
        RideTool::Options o;
        o.track = "Prefabs/Levels/" + name;
        o.frames = r["frames"].get<std::int64_t>();
        o.taps = r["taps"].get<std::vector<double>>();
        o.lapCount = laps;
        const std::vector<double> bounds = r["bounds"].get<std::vector<double>>();
        std::vector<double> lapTimes;
        bool outside = false;
        // the key (a 1.8 box bobbing 0.5 over its point) against the racer's trigger volume
        // (feet to 2.5 above them, 1.2 ahead and behind)
        const bool hasKey = r.contains("key") && r["key"].is_array();
        const std::vector<double> key = hasKey ? r["key"].get<std::vector<double>>() : std::vector<double>{};
        bool keyTaken = false;
        int errors = 0;
        {
            qv::LogCapture log;
            RideTool ride(o);
            ASSERT_TRUE(ride.Begin());
            int lap = 0;
            while (!ride.Done()) {
                ride.StepFrame();
                const RideTool::Frame f = ride.Current();
                if (f.lapCount > lap) {
                    lap = f.lapCount;
                    lapTimes.push_back(f.time);
                }
                if (hasKey && f.lapCount == laps - 1 && std::abs(f.position.x - key[0]) < 2.1 &&
                    key[1] - 0.9 < f.position.y + 2.5 && key[1] + 1.4 > f.position.y)
                    keyTaken = true;
                if (!(f.position.x >= bounds[0] && f.position.y >= bounds[1] && f.position.x <= bounds[2] &&
                      f.position.y <= bounds[3]))
                    outside = true;
            }
            for (const qv::LogEntry& e : log.Entries())
                if (e.level == qv::LogLevel::Error)
                    ++errors;
        }
        EXPECT_EQ(errors, 0);
        EXPECT_FALSE(outside);
        if (name != "level_Tutorial") {
            ASSERT_TRUE(hasKey);
            EXPECT_TRUE(keyTaken) << "the good rider's last lap misses the key";
            EXPECT_GT(key[1] - 0.9, key[2] + 2.5) << "the key is taken by riding the floor under it";
        }
        ASSERT_EQ(int(lapTimes.size()), laps);
        const double lastLap = laps == 1 ? lapTimes[0] : lapTimes[1] - lapTimes[0];
        EXPECT_LE(lastLap, r["parTime"].get<double>());
        qv::TemplateLoader::ClearCache();
        if (firstRideOnly)
            return;
    }
    for (const std::string& name : LevelNames())
        EXPECT_TRUE(ridden.count(name)) << name << " has no recorded ride";
    // every obstacle kind the racer supports is met somewhere in the set
    for (const char* k :
         {"Jump", "DoubleJump", "WallJump", "Climb", "Tower", "Ladder", "Pole", "Rope", "Swing", "Zipline",
          "Ramp", "Trampoline", "ForceArea", "FlipPlatform", "Brake", "Teleport"})
        EXPECT_TRUE(kinds.count(k)) << k;
}

}  // namespace
}  // namespace quorvex::test
