/*
 * Checks how table files are loaded, cached and handed out, in two separate forms: keyed by id and
 * as a list. The tests write small CSV tables into a temporary root, ask DataManager for records,
 * and use the captured log to see when a file was read. The cache is static, so the fixture clears
 * it around each test. Several tests rewrite a file between two requests to tell a cached answer
 * from a new read.
 */
#include "game/data/DataManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempAssetRoot.h"
#include "engine/core/LogCapture.h"

namespace {
using quorvex::DataManager;

// The order matters: the first test compares it with the sequence in which InitData loads the
// tables.
const char* const kTables[] = {"CharacterData",  "BikeData",      "TricksData",     "BgData",    "LevelData",
                               "BikeRewardData", "BoxRewardData", "SkinRewardData", "AINameData"};

// Each test starts from a fresh cache over its own asset root.
class DataManagerTest : public ::testing::Test {
  protected:
    void SetUp() override { DataManager::Reset(); }
    // Also clears the cache afterwards, so records from this temporary root do not reach tests
    // that use the real tables.
    void TearDown() override { DataManager::Reset(); }

    // CharacterData has id 3 twice for the duplicate test and no id 2, which the exact-id test
    // expects to be missing.
    void WriteAllTables() {
        root.WriteTable("CharacterData", "*,ID,m_Name,m_Quality\n*,1,Rookie,1\n*,3,First,2\n*,3,Second,3\n");
        root.WriteTable("BikeData", "*,ID,m_Name\n*,1,Starter\n");
        root.WriteTable("TricksData", "*,ID,Anima_Name\n*,1,Dance_Wave\n");
        root.WriteTable("BgData", "*,ID,mRes_Name\n*,4,BG_Bonus\n");
        root.WriteTable("LevelData", "*,ID,mLevelRes_Name\n*,1,level_01\n*,2,level_02\n");
        root.WriteTable("BikeRewardData", "*,ID,RewardID\n*,1,3\n");
        root.WriteTable("BoxRewardData", "*,ID,RewardType,RewardID\n*,1,1,150\n");
        root.WriteTable("SkinRewardData", "*,ID,RewardID,ShowIndex\n*,1,2,3\n");
        root.WriteTable("AINameData", "*,ID,Name\n*,1,Zofia Zoom\n");
    }

    // As a member, the root exists before SetUp and is destroyed after TearDown, so both resets
    // run while it is in place.
    TempAssetRoot root;
};

// No table is written here, so each load leaves one "not found" message, and the log becomes a
// record of the load order.
TEST_F(DataManagerTest, InitDataLoadsTheKeyedFormsInOrderOnce) {
    qv::LogCapture log;
    DataManager::InitData();
    EXPECT_TRUE(DataManager::initFlag);
    std::vector<std::string> got;
    for (const auto& e : log.Entries())
        got.push_back(e.text);
    std::vector<std::string> want;
    for (const char* t : kTables)
        want.push_back(std::string("not found file :") + t);
    EXPECT_EQ(got, want);

    log.Clear();
    DataManager::InitData();  // a second call does nothing, not even a retry of the missing files
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(DataManagerTest, IdGettersFindRecordsByExactIdWithoutLogging) {
    WriteAllTables();
    DataManager::InitData();
    // The capture starts after InitData because loading itself logs, for example the error for the
    // duplicate id 3. What remains is the getters' own output, which must be empty.
    qv::LogCapture log;
    EXPECT_EQ(*DataManager::GetCharacterDataById("1")->m_Name, "Rookie");
    EXPECT_EQ(*DataManager::GetBikeDataById("1")->m_Name, "Starter");
    EXPECT_EQ(*DataManager::GetTricksDataById("1")->Anima_Name, "Dance_Wave");
    EXPECT_EQ(*DataManager::GetBgDataById("4")->mRes_Name, "BG_Bonus");
    EXPECT_EQ(*DataManager::GetLevelDataById("2")->mLevelRes_Name, "level_02");
    EXPECT_EQ(*DataManager::GetBikeRewardDataById("1")->RewardID, "3");
    EXPECT_EQ(DataManager::GetBoxRewardDataById("1")->RewardType, 1);
    EXPECT_EQ(DataManager::GetSkinRewardDataById("1")->ShowIndex, 3);
    EXPECT_EQ(*DataManager::GetAINameDataById("1")->Name, "Zofia Zoom");
    // Ids are compared as exact text: " 1" and "01" do not find "1", as nothing is trimmed or read
    // as a number.
    for (const char* id : {"2", " 1", "1 ", "01", ""})
        EXPECT_EQ(DataManager::GetCharacterDataById(id), nullptr) << id;
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(DataManagerTest, DuplicateIdKeepsTheFirstInTheKeyedFormAndBothInTheList) {
    WriteAllTables();
    qv::LogCapture log;
    auto first = DataManager::GetCharacterDataById("3");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(*first->m_Name, "First");
    // The duplicate is reported as an error that contains the id, and a separate plain message
    // names the table.
    EXPECT_TRUE(log.Contains(qv::LogLevel::Error, "3"));
    EXPECT_TRUE(log.Contains(qv::LogLevel::Plain, "CharacterData"));

    auto list = DataManager::GetCharacterDataList();
    ASSERT_NE(list, nullptr);
    std::vector<std::string> names;
    for (const auto& c : *list)
        names.push_back(*c->m_Name);
    EXPECT_EQ(names, (std::vector<std::string>{"Rookie", "First", "Second"}));
    // The two forms are loaded separately: equal contents, distinct objects.
    EXPECT_NE((*list)[1].get(), first.get());
    EXPECT_EQ((*list)[1]->m_Quality, first->m_Quality);
}

// Once a form holds records, a changed file goes unnoticed: id 9 is on disk but neither form shows
// it. ClearAllList then forces only the list to be read again.
TEST_F(DataManagerTest, FilledFormsAreNotReadAgainUntilTheListsAreCleared) {
    WriteAllTables();
    auto before = DataManager::GetLevelDataList();
    ASSERT_EQ(before->size(), 2u);
    ASSERT_NE(DataManager::GetLevelDataById("1"), nullptr);

    root.WriteTable("LevelData", "*,ID,mLevelRes_Name\n*,9,level_09\n");
    EXPECT_EQ(DataManager::GetLevelDataList()->size(), 2u);
    EXPECT_EQ(DataManager::GetLevelDataById("9"), nullptr);

    DataManager::ClearAllList();
    // The new read builds a new list instead of refilling the old one, which is why the pointer
    // taken earlier still sees two rows.
    auto after = DataManager::GetLevelDataList();
    ASSERT_EQ(after->size(), 1u);
    EXPECT_EQ(*(*after)[0]->ID, "9");
    EXPECT_EQ(before->size(), 2u);  // what was handed out stays as it was
    EXPECT_EQ(*(*before)[0]->ID, "1");
    EXPECT_NE(DataManager::GetLevelDataById("1"), nullptr);  // the keyed form is not touched by ClearAllList
}

// A table with only a header gives an empty list, while a missing file gives a null list. Neither
// result counts as loaded, so the next request tries the file again.
TEST_F(DataManagerTest, EmptyAndMissingTablesAreReadAgainOnEveryRequest) {
    root.WriteTable("BgData", "*,ID,mRes_Name\n");
    qv::LogCapture log;
    EXPECT_EQ(DataManager::GetBgDataById("1"), nullptr);
    ASSERT_NE(DataManager::GetBgDataList(), nullptr);
    EXPECT_TRUE(DataManager::GetBgDataList()->empty());
    EXPECT_EQ(DataManager::GetTricksDataList(), nullptr);
    EXPECT_EQ(DataManager::GetTricksDataById("1"), nullptr);
    // One warning comes from the list request and one from the id request for TricksData; the
    // empty BgData adds none.
    EXPECT_EQ(log.Count(qv::LogLevel::Warning), 2);
    EXPECT_TRUE(log.Contains(qv::LogLevel::Warning, "not found file :TricksData"));

    root.WriteTable("BgData", "*,ID,mRes_Name\n*,1,BG_SunnyCity\n");
    root.WriteTable("TricksData", "*,ID\n*,1\n");
    // Nothing was reset in between, so finding the record shows that the earlier empty result was
    // not kept.
    ASSERT_NE(DataManager::GetBgDataById("1"), nullptr);
    EXPECT_EQ(DataManager::GetBgDataList()->size(), 1u);
    EXPECT_NE(DataManager::GetTricksDataById("1"), nullptr);
    EXPECT_EQ(DataManager::GetTricksDataList()->size(), 1u);
}

// The pointers handed out share ownership of their records, so clearing the cache does not
// invalidate them.
TEST_F(DataManagerTest, RecordsOutliveReset) {
    WriteAllTables();
    auto name = DataManager::GetAINameDataById("1");
    auto list = DataManager::GetAINameDataList();
    DataManager::Reset();
    // With the file gone as well, the names below cannot come from a second read.
    root.RemoveTable("AINameData");
    EXPECT_EQ(*name->Name, "Zofia Zoom");
    EXPECT_EQ(*(*list)[0]->Name, "Zofia Zoom");
}

}  // namespace
