#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "engine/assets/ComponentRegistry.h"
#include "game/app/GameApp.h"
#include "game/core/Coin.h"
#include "game/core/CoinManager.h"
#include "game/core/Key.h"
#include "game/core/Level.h"
#include "game/core/SeasonManager.h"
#include "game/racer/RaceHarness.h"

namespace quorvex::test {
namespace {

namespace fs = std::filesystem;

// The race manager's part of the key as the racers reach it: the key is shown when the last lap
// begins, and a racer's touch during its last lap goes to the level.
class KeyForwardingHost : public RecordingRaceHost {
  public:
    Level* level = nullptr;
    void EatKey(PlayerController& player, qv::Component* key) override {
        RecordingRaceHost::EatKey(player, key);
        if (level)
            level->EatKey(player, dynamic_cast<Key*>(key));
    }
    void ShowKey() override {
        RecordingRaceHost::ShowKey();
        if (level)
            level->ShowKey(true);
    }
};

// Real racers ride a flat track through a bonus line of coins and under a key. The asset root is the
// game's own, except for the item and coin-path templates, which are the test's (so that the ride
// does not depend on how the art is sized).
class ScenarioCoinsAndKeyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "qv-coins-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        fs::create_directories(dir / "profile");
        ASSERT_TRUE(qv::KeyValueStore::Main().Open(qv::KeyValueStore::ProfileFileIn(dir / "profile")));
        PlayerPrefsManager::ResetCachesForTests();
        DataManager::Reset();
        GameApp::RegisterComponents();
        h = std::make_unique<RaceHarness>();
        IRaceHost::SetCurrent(&host);  // in place of the harness's plain recorder
        MirrorAssets();

        qv::World& w = h->GetWorld();
        h->AddFlatGround();
        settings = w.CreateObject("GameSettingManager")->AddComponent<GameSettingManager>();
        coins = w.CreateObject("CoinManager")->AddComponent<CoinManager>();
        qv::GameObject* levelRoot = w.CreateObject("level_test");
        qv::GameObject* point = w.CreateObject("Key point", levelRoot);
        point->GetTransform().SetPosition({70, 1.5f, 0});
        level = levelRoot->AddComponent<Level>();
        level->keyPoint = point;
        host.level = level;
        host.lapCount = 1;  // every racer rides its last lap
    }
    void TearDown() override {
        h.reset();
        DataManager::Reset();
        qv::KeyValueStore::Main().Close();
        PlayerPrefsManager::ResetCachesForTests();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // A root of links to the game's assets, with the test's Items and CoinPaths in place of the game's.
    void MirrorAssets() {
        const fs::path game = qv::Resources::Root();
        const fs::path root = dir / "assets";
        fs::create_directories(root / "Prefabs" / "Items");
        fs::create_directories(root / "Prefabs" / "CoinPaths");
        for (const auto& e : fs::directory_iterator(game))
            if (e.path().filename() != "Prefabs")
                fs::create_symlink(e.path(), root / e.path().filename());
        for (const auto& e : fs::directory_iterator(game / "Prefabs"))
            if (e.path().filename() != "Items" && e.path().filename() != "CoinPaths")
                fs::create_symlink(e.path(), root / "Prefabs" / e.path().filename());
        Write(root / "Prefabs/Items/Coin.json", R"({"name": "Coin", "layer": 3, "components": [
            {"type": "SphereCollider", "fields": {"isTrigger": true, "radius": 0.5}}, {"type": "Coin"}]})");
        Write(root / "Prefabs/Items/Key.json", R"({"name": "Key", "layer": 3, "components": [
            {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [1, 1, 4]}}, {"type": "Key"}]})");
        // Season 1's path: eight coins on the riding line (centre 1.5 up) and three out of reach.
        std::string points;
        for (int i = 0; i < 8; ++i)
            points += "[" + std::to_string(12 + 4 * i) + ", 1.5, 0], ";
        points += "[20, 9, 0], [30, 9, 0], [40, 9, 0]";
        Write(
            root / "Prefabs/CoinPaths/BonusCoinPath_level_01.json",
            R"({"name": "BonusCoinPath_level_01", "components": [{"type": "CoinPath", "fields": {"PointList": [)" +
                points + "]}}]}");
        qv::Resources::SetRoot(root);
        qv::TemplateLoader::ClearCache();
    }
    static void Write(const fs::path& path, const std::string& text) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
    }
    int ActiveCoins() const {
        int n = 0;
        for (const auto& c : coins->EnableList)
            n += c && c->GetGameObject().ActiveInHierarchy() ? 1 : 0;
        return n;
    }

    fs::path dir;
    std::unique_ptr<RaceHarness> h;
    KeyForwardingHost host;
    RecordingLevelScreens screens;
    GameSettingManager* settings = nullptr;
    CoinManager* coins = nullptr;
    Level* level = nullptr;
};

TEST_F(ScenarioCoinsAndKeyTest, TheRiderCollectsTheCoinsOnItsLineAndTheKey) {
    PlayerController& rider = h->PlaceRacer({0, 0, 0});
    SeasonManager::SetCurrentSeason(1);
    SeasonManager::SetCurrentStage(0);
    settings->ShowKey = true;
    coins->CreateLevelCoin();
    ASSERT_EQ(coins->EnableList.size(), 11u);
    ASSERT_TRUE(level->CheckShowKey());
    level->ShowKey(false);
    h->StartRace();
    IRaceHost::Get().ShowKey();  // the last lap has begun

    ASSERT_TRUE(h->StepUntil([&] { return rider.GetTransform().Position().x > 80.0f; }, 12.0));
    EXPECT_EQ(coins->GetEatCoinCount(), 8);
    EXPECT_EQ(ActiveCoins(), 3) << "the coins above the line stay";
    EXPECT_EQ(std::count(screens.calls.begin(), screens.calls.end(), "UpdateCoin 1"), 8);
    for (const auto& c : coins->EnableList)
        EXPECT_GT(c->GetTransform().Position().y, 5.0f);

    EXPECT_EQ(host.calls, (std::vector<std::string>{"ShowKey", "EatKey Racer 1"}));
    EXPECT_EQ(PlayerPrefsManager::GetKeyNum(), 1);
    EXPECT_EQ(PlayerPrefsManager::GetStageKey(0), 1);
    EXPECT_FALSE(level->KeyEnableObj->ActiveSelf());
    ASSERT_GE(screens.calls.size(), 2u);
    EXPECT_NE(std::find(screens.calls.begin(), screens.calls.end(), "ShowGetKey 0"), screens.calls.end());
    EXPECT_EQ(screens.calls.back(), "ShowKeyFly");
    EXPECT_NEAR(screens.flyFrom.x, 70.0f, 0.6f) << "the key flies from where it was taken";
    EXPECT_EQ(h->log.Count(qv::LogLevel::Warning) + h->log.Count(qv::LogLevel::Error), 0);
}

TEST_F(ScenarioCoinsAndKeyTest, AnOpponentAheadTakesTheKeyAwayButNoCoins) {
    PlayerController& rider = h->PlaceRacer({0, 0, 0});
    // A real opponent: the brain makes the racer one (on this flat track it never needs to tap).
    PlayerController& opponent = h->PlaceRacer({6, 0, 0}, {1, 0, 0}, "AI 1", [](qv::GameObject& root) {
        root.AddComponent(qv::ComponentRegistry::Create("AIPlayerNew"));
    });
    settings->ShowKey = true;
    coins->CreateLevelCoin();
    ASSERT_TRUE(level->CheckShowKey());
    level->ShowKey(false);
    h->StartRace();
    ASSERT_FALSE(opponent.IsHumanRacer());
    IRaceHost::Get().ShowKey();

    ASSERT_TRUE(h->StepUntil([&] { return rider.GetTransform().Position().x > 80.0f; }, 12.0));
    EXPECT_EQ(host.calls, (std::vector<std::string>{"ShowKey", "EatKey AI 1"}))
        << "the key is gone before the rider gets there";
    EXPECT_EQ(PlayerPrefsManager::GetKeyNum(), 0);
    EXPECT_EQ(std::find(screens.calls.begin(), screens.calls.end(), "ShowGetKey 0"), screens.calls.end());
    EXPECT_EQ(coins->GetEatCoinCount(), 8) << "the opponent ahead left every coin for the rider";
}

}  // namespace
}  // namespace quorvex::test
