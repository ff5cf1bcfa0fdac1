#include "game/core/CoinManager.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "LevelFixture.h"
#include "game/core/Coin.h"
#include "game/core/CoinPath.h"
#include "game/core/SeasonManager.h"
#include "game/racer/ICoinCollector.h"

namespace quorvex::test {
namespace {

std::string PathTemplate(const std::string& name, int points, float rootX = 0.0f) {
    std::string list;
    for (int i = 0; i < points; ++i)
        list += (i ? ", [" : "[") + std::to_string(10 + 3 * i) + ", " + std::to_string(1 + i % 2) + ", 0]";
    return R"({"name": ")" + name + R"(", "transform": {"position": [)" + std::to_string(rootX) +
           R"(, 5, 0]}, "components": [{"type": "CoinPath", "fields": {"PointList": [)" + list + "]}}]}";
}

glm::vec3 PointOf(int i) {
    return {float(10 + 3 * i), float(1 + i % 2), 0.0f};
}

class CoinManagerTest : public LevelFixture {
  protected:
    void SetUp() override {
        LevelFixture::SetUp();
        WriteAsset("Prefabs/Items/Coin.json",
                   R"({"name": "Coin", "layer": 3, "components": [
                        {"type": "BoxCollider", "fields": {"isTrigger": true}}, {"type": "Coin"}]})");
        // The fallback has 3 points; its root sits off the origin to show that the path's own place
        // does not move the coins.
        WriteAsset("Prefabs/CoinPaths/BonusCoinPath_level_01.json",
                   PathTemplate("BonusCoinPath_level_01", 3, 40));
        WriteAsset("Prefabs/CoinPaths/P5.json", PathTemplate("P5", 5));
        WriteAsset("Prefabs/CoinPaths/P2.json", PathTemplate("P2", 2));
        WriteAsset("Prefabs/CoinPaths/Empty.json", PathTemplate("Empty", 0));
        WriteAsset("Prefabs/CoinPaths/BonusCoinPath_custom.json", PathTemplate("BonusCoinPath_custom", 4));
        // Seasons 1..5 name these paths; season 3's does not exist.
        WriteLevelTable(
            {{"0", "BonusCoinPath_level_01"}, {"0", "P5"}, {"0", "Missing"}, {"0", "Empty"}, {"0", "P2"}});
        root = world->CreateObject("CoinManager");
        root->GetTransform().SetPosition({0, 0, 0});
        coins = root->AddComponent<CoinManager>();
    }

    std::vector<Coin*> AllCoins() const { return root->GetComponentsInChildren<Coin>(true); }
    std::vector<Coin*> Placed() const {
        std::vector<Coin*> out;
        for (const auto& c : coins->EnableList)
            out.push_back(c.Get());
        return out;
    }
    int ActiveCoins() const {
        int n = 0;
        for (Coin* c : AllCoins())
            n += c->GetGameObject().ActiveInHierarchy() ? 1 : 0;
        return n;
    }

    qv::GameObject* root = nullptr;
    CoinManager* coins = nullptr;
};

// A run of bonus races over seasons with paths of different lengths: where the coins go, how far
// the pool grows, and when the path object is kept.
TEST_F(CoinManagerTest, RacesLayOutTheirPathFromAPoolThatOnlyGrows) {
    struct Race {
        int season;
        int placed;
        int pool;                  // coins that exist after the layout
        const char* lastPathName;  // LastPathName after the layout
        bool samePathObject;       // the path object of the race before is kept
    };
    const Race races[] = {
        {1, 3, 3, "BonusCoinPath_level_01", false},
        {1, 3, 3, "BonusCoinPath_level_01", true},   // same name: reused
        {2, 5, 5, "P5", false},                      // the pool grows to the longest path
        {5, 2, 5, "P2", false},                      // and never shrinks
        {4, 0, 5, "Empty", false},                   // no points: no coins
        {3, 3, 5, "BonusCoinPath_level_01", false},  // missing: the fallback
        {3, 3, 5, "BonusCoinPath_level_01", false},  // loaded again: its name is not the table's
    };
    CoinPath* lastPath = nullptr;
    for (const Race& r : races) {
        SCOPED_TRACE("season " + std::to_string(r.season));
        SeasonManager::SetCurrentSeason(r.season);
        coins->CreateLevelCoin();
        Frames(1);  // the replaced path goes at the end of the frame

        EXPECT_EQ(coins->LastPathName, r.lastPathName);
        ASSERT_TRUE(coins->CurCoinPath);
        CoinPath* path = coins->CurCoinPath.Get();
        EXPECT_EQ(path == lastPath, r.samePathObject);
        EXPECT_EQ(path->GetTransform().Parent(), &root->GetTransform());
        EXPECT_EQ(path->GetTransform().LocalPosition(), glm::vec3(0.0f));
        EXPECT_EQ(int(root->GetComponentsInChildren<CoinPath>(true).size()), 1) << "old paths are destroyed";
        lastPath = path;

        const std::vector<Coin*> placed = Placed();
        ASSERT_EQ(int(placed.size()), r.placed);
        for (int i = 0; i < r.placed; ++i) {
            EXPECT_EQ(placed[std::size_t(i)]->GetTransform().Position(), PointOf(i)) << "coin " << i;
            EXPECT_TRUE(placed[std::size_t(i)]->GetGameObject().ActiveInHierarchy());
        }
        EXPECT_EQ(int(AllCoins().size()), r.pool);
        EXPECT_EQ(ActiveCoins(), r.placed);
        EXPECT_EQ(int(coins->DisableList.size()), r.pool - r.placed);
    }
}

TEST_F(CoinManagerTest, TheCustomMapNamesItsOwnPath) {
    settings->useCustomMap = true;
    settings->CustomMapName = "custom";
    SeasonManager::SetCurrentSeason(2);
    coins->CreateLevelCoin();
    EXPECT_EQ(coins->LastPathName, "BonusCoinPath_custom");
    EXPECT_EQ(coins->EnableList.size(), 4u);
}

// Clearing hands the coins back last first, and the pool hands out its last one first: a new
// layout puts the same coin objects on the same points again.
TEST_F(CoinManagerTest, ARelayoutReusesTheSameCoinsInTheSameOrder) {
    SeasonManager::SetCurrentSeason(2);
    coins->CreateLevelCoin();
    const std::vector<Coin*> first = Placed();
    coins->ClearCoin();
    EXPECT_TRUE(coins->EnableList.empty());
    EXPECT_EQ(ActiveCoins(), 0);
    ASSERT_EQ(coins->DisableList.size(), 5u);
    EXPECT_EQ(coins->DisableList.back().Get(), first.front());

    coins->CreateLevelCoin();
    EXPECT_EQ(Placed(), first);
    EXPECT_EQ(AllCoins().size(), 5u);
}

TEST_F(CoinManagerTest, EatingCountsHidesAndPoolsTheCoinAndTellsTheHud) {
    SeasonManager::SetCurrentSeason(1);
    coins->CreateLevelCoin();
    const std::vector<Coin*> placed = Placed();
    ASSERT_EQ(placed.size(), 3u);

    // The racers' trigger handler reaches the manager through the collector interface.
    ASSERT_EQ(ICoinCollector::Current(), coins);
    ICoinCollector::Get().EatCoin(*placed[1]);
    ICoinCollector::Get().EatCoin(*placed[0]);
    EXPECT_EQ(coins->GetEatCoinCount(), 2);
    EXPECT_EQ(screens.calls, (std::vector<std::string>{"UpdateCoin 1", "UpdateCoin 1"}));
    EXPECT_FALSE(placed[1]->GetGameObject().ActiveSelf());
    EXPECT_EQ(Placed(), std::vector<Coin*>{placed[2]});
    EXPECT_EQ(coins->DisableList.size(), 2u);

    // Clearing pools the rest without duplicates; the count stays for the result screen.
    coins->ClearCoin();
    std::set<Coin*> pooled;
    for (const auto& c : coins->DisableList)
        pooled.insert(c.Get());
    EXPECT_EQ(pooled.size(), 3u);
    EXPECT_EQ(coins->DisableList.size(), 3u);
    EXPECT_EQ(coins->GetEatCoinCount(), 2);

    // Only a new layout starts the count again.
    coins->CreateLevelCoin();
    EXPECT_EQ(coins->GetEatCoinCount(), 0);
    EXPECT_EQ(AllCoins().size(), 3u);
}

TEST_F(CoinManagerTest, AnythingButACoinIsIgnored) {
    qv::GameObject* other = world->CreateObject("Not a coin");
    auto* notCoin = other->AddComponent<CoinPath>();
    ICoinCollector::Get().EatCoin(*notCoin);
    EXPECT_EQ(coins->GetEatCoinCount(), 0);
    EXPECT_TRUE(screens.calls.empty());
}

TEST_F(CoinManagerTest, MissingTemplatesCostALineAndLeaveNoCoins) {
    // No coin template: the path loads, one error, no coins.
    std::filesystem::remove(dir / "assets/Prefabs/Items/Coin.json");
    qv::TemplateLoader::ClearCache();
    SeasonManager::SetCurrentSeason(2);
    log.Clear();
    coins->CreateLevelCoin();
    EXPECT_TRUE(coins->EnableList.empty());
    EXPECT_EQ(log.Count(qv::LogLevel::Error), 1);

    // Neither the season's path nor the fallback: no path, no coins, the race runs on.
    std::filesystem::remove(dir / "assets/Prefabs/CoinPaths/BonusCoinPath_level_01.json");
    qv::TemplateLoader::ClearCache();
    SeasonManager::SetCurrentSeason(3);
    coins->CreateLevelCoin();
    EXPECT_FALSE(coins->CurCoinPath);
    EXPECT_TRUE(coins->EnableList.empty());
}

TEST_F(CoinManagerTest, ACoinSpinsEightyDegreesASecondOfGameTimeFromUpright) {
    SeasonManager::SetCurrentSeason(1);
    coins->CreateLevelCoin();
    Coin* coin = Placed().front();
    Frames(1);  // the frame the coin was shown in has no turn yet to check
    coin->GetTransform().SetLocalEulerAngles({0, 0, 0});
    Frames(30, 1.0 / 60.0);
    EXPECT_NEAR(coin->GetTransform().LocalEulerAngles().y, 40.0f, 1e-2f);

    qv::Time::SetTimeScale(0.0f);
    Frames(30);
    EXPECT_NEAR(coin->GetTransform().LocalEulerAngles().y, 40.0f, 1e-2f) << "a stopped game stops the spin";
    qv::Time::SetTimeScale(1.0f);

    // Shown again, it starts upright.
    coins->ClearCoin();
    coins->CreateLevelCoin();
    EXPECT_EQ(Placed().front(), coin);
    EXPECT_NEAR(glm::length(coin->GetTransform().LocalEulerAngles()), 0.0f, 1e-4f);
}

// With a "Model" child (the shipped coin), the model spins and the object with the trigger collider
// stays still, so that the physics never has to re-place the collider.
TEST_F(CoinManagerTest, ACoinWithAModelSpinsOnlyTheModel) {
    qv::GameObject* object = world->CreateObject("Coin with model");
    qv::GameObject* model = world->CreateObject("Model", object);
    object->AddComponent<Coin>();
    Frames(30, 1.0 / 60.0);
    EXPECT_NEAR(model->GetTransform().LocalEulerAngles().y, 40.0f, 1e-2f);
    EXPECT_NEAR(glm::length(object->GetTransform().LocalEulerAngles()), 0.0f, 1e-4f);
}

}  // namespace
}  // namespace quorvex::test
