/*
 * Tests AIManager over the shipped tables: its tier lists, the stored difficulty level, the
 * character and bike picked for each opponent, the names and the hardness draw. The fixture gives
 * each test an empty profile folder and a world holding one director; a test then sets the season,
 * skins or seed and asks for picks, character before bike. The key-value store, the preference
 * caches, the tables and the engine random are shared by the whole process, so the fixture resets
 * the first three around each test, and tests that depend on random draws seed the generator
 * themselves.
 */
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>

#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"
#include "game/data/DataManager.h"
#include "game/data/PlayerPrefsManager.h"
#include "game/opponents/AIManager.h"

namespace quorvex {
namespace {
namespace fs = std::filesystem;
using Ids = std::vector<std::string>;

// A director in a scene of its own over the shipped tables, on a fresh profile on disk.
class DirectorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        qv::Log::SetQuiet(true);
        std::string pattern = (fs::temp_directory_path() / "qv-director-XXXXXX").string();
        // mkdtemp replaces the X's inside the buffer it is given, so `pattern` must be a writable
        // string and holds the real folder name only after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        ASSERT_TRUE(qv::KeyValueStore::Main().Open(qv::KeyValueStore::ProfileFileIn(folder)));
        PlayerPrefsManager::ResetCachesForTests();
        DataManager::Reset();
        world = std::make_unique<qv::World>();
        // Comes last, once the new store is open and the caches are empty. The tests read the
        // director's lists without running a frame, so the lists must be filled by the time
        // AddComponent returns.
        director = world->CreateObject("AIManager")->AddComponent<AIManager>();
    }
    void TearDown() override {
        // The world goes first, so the director is destroyed while the store is still open; the
        // store in turn is closed before its folder is deleted.
        world.reset();
        qv::KeyValueStore::Main().Close();
        PlayerPrefsManager::ResetCachesForTests();
        DataManager::Reset();
        std::error_code ec;
        // The error_code overload does not throw on a file system error, so a folder that can't be
        // removed doesn't fail the test.
        fs::remove_all(folder, ec);
        qv::Log::SetQuiet(false);
    }
    // What the search does for each race: forget the last race's looks, then every opponent
    // picks a character and a bike.
    std::vector<std::pair<std::string, std::string>> Race(int opponents) {
        director->ClearAI();
        std::vector<std::pair<std::string, std::string>> out;
        for (int i = 0; i < opponents; ++i) {
            // The named variable fixes the draw order. With both calls as arguments of
            // emplace_back, C++ would leave their order open and the seeded picks could differ
            // between compilers.
            std::string c = director->GetCharacterId();
            out.emplace_back(c, director->GetBikeId());
        }
        return out;
    }
    static bool In(const Ids& list, const std::string& id) {
        return std::find(list.begin(), list.end(), id) != list.end();
    }

    fs::path folder;
    std::unique_ptr<qv::World> world;
    // Owned by `world`; dangles once the world is reset or the director's object is destroyed.
    AIManager* director = nullptr;
};

TEST_F(DirectorTest, TierListsComeFromTheTablesInOrder) {
    EXPECT_EQ(director->CharacterList1, (Ids{"1", "2", "3", "11", "12", "13", "14"}));
    EXPECT_EQ(director->CharacterList2, (Ids{"4", "5", "6", "15", "16"}));
    EXPECT_EQ(director->CharacterList3, (Ids{"7", "8", "17", "18", "19"}));
    EXPECT_EQ(director->CharacterList4, (Ids{"9", "10", "20", "21", "22"}));
    EXPECT_EQ(director->BikeList2, (Ids{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(director->BikeList3, (Ids{"6", "7", "8"}));
    EXPECT_EQ(director->BikeList4, (Ids{"9", "10"}));
    ASSERT_TRUE(director->AllAiNames);
    EXPECT_FALSE(director->AllAiNames->empty());
    // The racers reach it as their director while it lives.
    EXPECT_EQ(IAIDirector::Current(), director);
    EXPECT_EQ(AIManager::Instance(), director);
    // `director` must not be used as an object after this; the zero-length frame lets the
    // destruction be carried out without game time passing.
    qv::GameObject::Destroy(&director->GetGameObject());
    world->RunFrame(0.0);
    EXPECT_EQ(IAIDirector::Current(), nullptr);
    EXPECT_EQ(AIManager::Instance(), nullptr);
}

TEST_F(DirectorTest, DifficultyMovesByResult) {
    struct Case {
        int start;
        std::vector<int> ranks;
        std::vector<int> levels;  // after each race
    };
    const Case cases[] = {
        {30, {1, 1, 1, 1, 1}, {35, 40, 45, 50, 55}},  // a fresh profile's winning run
        {87, {1, 1}, {90, 90}},                       // a win never goes above 90
        {10, {2, 3}, {10, 10}},                       // a loss never goes below 10
        {90, {3, 2, 1}, {85, 80, 85}},
    };
    for (const Case& c : cases) {
        director->SetCurrentAILevel(c.start);
        std::vector<int> got;
        for (int rank : c.ranks) {
            // Rank 1 adds 5, ranks 2 and 3 both take 5 off: from 90, the ranks 3, 2, 1 give 85,
            // 80, 85. From 87 a win would give 92, which reads back as 90.
            director->RaceFinished(rank);
            got.push_back(director->CurrentAILevel());
        }
        EXPECT_EQ(got, c.levels) << "from " << c.start;
    }
}

TEST_F(DirectorTest, DifficultyIsStoredAndClamped) {
    EXPECT_EQ(director->CurrentAILevel(), 30);  // fresh profile
    director->SetCurrentAILevel(120);
    EXPECT_EQ(qv::KeyValueStore::Main().GetInt("CurrentAILevel", 0), 100);  // the write clamps to 100
    EXPECT_EQ(director->CurrentAILevel(), 90);                              // a read to 90
    director->SetCurrentAILevel(-7);
    EXPECT_EQ(director->CurrentAILevel(), 10);
    director->SetCurrentAILevel(42);
    // With the caches dropped, 42 has to come from the store. The store stays open, so this does
    // not test reading the file back from disk.
    PlayerPrefsManager::ResetCachesForTests();  // a new run of the app
    EXPECT_EQ(director->CurrentAILevel(), 42);
}

TEST_F(DirectorTest, EarlySeasonsUseTierOneAndNeverRepeatALook) {
    PlayerPrefsManager::SetCurPlayerSkin("2");
    PlayerPrefsManager::SetCurBikeSkin("4");
    for (int season : {1, 2}) {
        PlayerPrefsManager::SetCurSeason(season);
        for (std::uint64_t seed = 1; seed <= 200; ++seed) {
            qv::Random::InitState(seed);
            const auto picks = Race(2);
            std::set<std::string> characters;
            for (const auto& [character, bike] : picks) {
                EXPECT_TRUE(In(director->CharacterList1, character)) << character;
                EXPECT_NE(character, "2");
                EXPECT_TRUE(In(director->BikeList2, bike)) << bike;
                EXPECT_NE(bike, "4");
                characters.insert(character);
            }
            EXPECT_EQ(characters.size(), 2u) << "seed " << seed;
            // The human racer's look and both opponents' characters are taken for this race.
            EXPECT_EQ(director->CharacterUseList.size(), 3u);
            // Opponents' bikes are not entered here, so only the human racer's bike is barred.
            EXPECT_EQ(director->BikeUseList, (Ids{"4"}));
        }
    }
}

TEST_F(DirectorTest, LaterSeasonsDrawTiersByTheirShares) {
    PlayerPrefsManager::SetCurSeason(3);
    qv::Random::InitState(2024);
    std::map<int, int> characterTier, bikeList;
    // With 6000 draws the standard deviation of a 0.75 share is about 0.0056 and of a 0.05 share
    // about 0.0028, so the tolerances below are at least 3.5 deviations wide. The fixed seed makes
    // the result repeatable.
    const int n = 6000;
    for (int i = 0; i < n; ++i) {
        // Without this, the picks would pile up in the use list, tier 1 would run out after six of
        // them and the shares would shift.
        director->ClearAI();
        const std::string c = director->GetCharacterId();
        const std::string b = director->GetBikeId();
        // Tier 4 is the fall-through: an id found in no list is counted there too. The bike count
        // below works the same way.
        characterTier[In(director->CharacterList1, c)   ? 1
                      : In(director->CharacterList2, c) ? 2
                      : In(director->CharacterList3, c) ? 3
                                                        : 4]++;
        bikeList[In(director->BikeList2, b) ? 2 : In(director->BikeList3, b) ? 3 : 4]++;
        EXPECT_NE(c, "1");  // the human racer's (a fresh profile's) look
        EXPECT_NE(b, "1");
    }
    const auto share = [n](int count) { return double(count) / n; };
    EXPECT_NEAR(share(characterTier[1]), 0.75, 0.02);
    EXPECT_NEAR(share(characterTier[2]), 0.10, 0.015);
    EXPECT_NEAR(share(characterTier[3]), 0.10, 0.015);
    EXPECT_NEAR(share(characterTier[4]), 0.05, 0.01);
    EXPECT_NEAR(share(bikeList[2]), 0.85, 0.02);
    EXPECT_NEAR(share(bikeList[3]), 0.10, 0.015);
    EXPECT_NEAR(share(bikeList[4]), 0.05, 0.01);
}

TEST_F(DirectorTest, SeededPicksReplay) {
    // A seed gives the same opponents every time (what --seed relies on); this table pins the
    // draw order: tier draw, then the pick, character before bike.
    struct Case {
        std::uint64_t seed;
        int season;
        std::vector<std::pair<std::string, std::string>> picks;
    };
    const Case cases[] = {
        {7, 1, {{"12", "4"}, {"14", "4"}}},  // two opponents may share a bike
        {7, 4, {{"2", "6"}, {"7", "2"}}},
        {99, 6, {{"14", "5"}, {"2", "4"}}},
    };
    for (const Case& c : cases) {
        PlayerPrefsManager::SetCurSeason(c.season);
        qv::Random::InitState(c.seed);
        const auto first = Race(2);
        // The replay matches only if ClearAI also drops what the first race left behind, since
        // taken characters change what can be drawn. The fixed table then catches a changed draw
        // order, which the replay alone would not notice.
        qv::Random::InitState(c.seed);
        EXPECT_EQ(Race(2), first);
        EXPECT_EQ(first, c.picks) << "seed " << c.seed;
    }
}

TEST_F(DirectorTest, RunsOutOfCharactersGracefully) {
    PlayerPrefsManager::SetCurSeason(1);
    qv::LogCapture log;
    director->ClearAI();
    // Has to follow ClearAI, which would empty the list again. The pick then moves on to tier 2
    // and logs a warning.
    director->CharacterUseList = director->CharacterList1;  // every tier-1 character is taken
    const std::string pick = director->GetCharacterId();
    EXPECT_FALSE(In(director->CharacterList1, pick)) << pick;
    EXPECT_TRUE(In(director->CharacterList2, pick)) << pick;
    EXPECT_TRUE(log.Contains(qv::LogLevel::Warning, "no free character in tier 1"));
    // Asked for one list directly, the director does not fall back to another tier: a list with
    // every id taken yields an empty id.
    EXPECT_EQ(director->GetRandomCharacter(director->CharacterList1), "");
}

TEST_F(DirectorTest, NamesComeFromTheirOwnGenerator) {
    director->RandomName.SetSeed(11);
    Ids first;
    for (int i = 0; i < 6; ++i)
        first.push_back(director->GetRandomName());
    director->RandomName.SetSeed(11);
    Ids again;
    for (int i = 0; i < 6; ++i) {
        qv::Random::Range(0, 1000);  // the engine random does not move the names
        again.push_back(director->GetRandomName());
    }
    EXPECT_EQ(again, first);
    for (const std::string& name : first) {
        EXPECT_FALSE(name.empty());
        bool found = false;
        for (const auto& row : *director->AllAiNames)
            found = found || (row->Name && *row->Name == name);
        EXPECT_TRUE(found) << name;
    }
}

// Needs no fixture: the draw is a static function of the level and the engine random.
TEST(DirectorHardness, DrawnAroundTheLevel) {
    struct Case {
        int level, lo, hi;
    };
    qv::Random::InitState(5);
    // The bounds run from four fifths of the level up to the level plus 4: 30 gives 24 to 34, and
    // 90 gives 72 to 94, so an opponent's hardness can exceed the level's own cap of 90.
    for (const Case& c : {Case{10, 8, 14}, Case{30, 24, 34}, Case{50, 40, 54}, Case{90, 72, 94}}) {
        int seenLo = 1000, seenHi = -1000;
        for (int i = 0; i < 2000; ++i) {
            const int h = AIManager::DrawOpponentHardness(c.level);
            seenLo = std::min(seenLo, h);
            seenHi = std::max(seenHi, h);
        }
        // Equality demands that both ends are really drawn, not just respected. The widest range
        // has 23 values, so 2000 even draws practically never miss an end.
        EXPECT_EQ(seenLo, c.lo) << c.level;
        EXPECT_EQ(seenHi, c.hi) << c.level;
    }
}

}  // namespace
}  // namespace quorvex
