// The level-reward bar increment and the designer-facing tables of the shared definitions.
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/FieldTable.h"
#include "engine/core/World.h"
#include "game/shared/GameDefine.h"
#include "game/shared/GameFinishState.h"
#include "game/shared/GameSettingManager.h"
#include "game/shared/UserActionOnFinish.h"

namespace {

// Pins values that other code and data refer to: the increment for a pair of counts, the numbers
// that enum member names parse to, and the field names through which text reaches the game
// settings. The tests share no state, and only the last one needs a world, because the settings
// are a component. Two of them walk a table of rows and name the failing row in the message.
TEST(GameDefineTest, GetAddProgressFollowsTheRaceTable) {
    struct Case {
        int gettimes, subtimes, expected;
    };
    // Each row has its last race before the top-up and the top-up itself, which pins the race count.
    const Case cases[] = {
        {0, 0, 11},   {0, 7, 11},  {0, 8, 100},    // 9 races: the ninth tops the bar up
        {1, 0, 8},    {1, 10, 8},  {1, 11, 100},   // 12 races
        {2, 0, 7},    {2, 12, 7},  {2, 13, 100},   // 14 races
        {3, 0, 6},    {3, 13, 6},  {3, 14, 100},   // 15 races
        {7, 0, 6},    {4, 13, 6},  {99, 14, 100},  // beyond the table: the last entry
        {0, 50, 100}, {-1, 0, 11},                 // a damaged count reads as the first bar
    };
    // For gettimes 0, eight races at 11 make 88, and the ninth, with subtimes 8, returns 100. The
    // row with subtimes 50 shows that the top-up also holds beyond that point.
    for (const Case& c : cases)
        EXPECT_EQ(quorvex::GameDefine::GetAddProgress(c.gettimes, c.subtimes), c.expected)
            << "gettimes " << c.gettimes << ", subtimes " << c.subtimes;
}

TEST(GameDefineTest, SharedEnumsParseByMemberName) {
    using quorvex::GameDefine;
    // The null pointer only tells DescribeEnum which enum is meant.
    EXPECT_EQ(quorvex::DescribeEnum(static_cast<GameDefine::GameMode*>(nullptr)).Parse("fixedLap"),
              int(GameDefine::GameMode::fixedLap));
    // This and the next two checks compare with literal numbers, so inserting or reordering
    // members in these enums fails here even when the names survive.
    EXPECT_EQ(quorvex::DescribeEnum(static_cast<GameDefine::PlayerState*>(nullptr)).Parse("OnAirBoots"), 10);
    EXPECT_EQ(quorvex::DescribeEnum(static_cast<quorvex::GameFinishState*>(nullptr)).Parse("SeasonCompleted"),
              2);
    EXPECT_EQ(
        quorvex::DescribeEnum(static_cast<quorvex::UserActionOnFinish*>(nullptr)).Parse("CompleteSeason"), 4);
    // Text made of digits is not a member name, so Parse yields no value instead of converting it.
    EXPECT_FALSE(quorvex::DescribeEnum(static_cast<GameDefine::GameMode*>(nullptr)).Parse("3"));
}

TEST(GameSettingManagerTest, SceneCanSetEverySwitchByName) {
    qv::World world;
    quorvex::GameSettingManager* settings =
        world.CreateObject("GameSettingManager")->AddComponent<quorvex::GameSettingManager>();
    // No frame has run yet: adding the component is enough to register it.
    EXPECT_EQ(quorvex::GameSettingManager::Instance(), settings);
    // The defaults are read before the table is applied, and 5 and 2 below differ from them, so
    // the final checks cannot pass on untouched values.
    EXPECT_EQ(settings->BonusModeFrequency, 3);
    EXPECT_EQ(settings->LapCountOnBonus, 1);

    const qv::FieldTable& table = qv::FieldTable::Of<quorvex::GameSettingManager>();
    struct Case {
        const char* field;
        const char* text;
    };
    // The keys are the C++ member names as text, so renaming a member breaks its row. Both "true"
    // and "1" are used to switch a bool on.
    const Case cases[] = {
        {"useCustomMap", "true"},    {"CustomMapName", "level_7"}, {"showEliminatePlayer", "1"},
        {"showTutorial", "true"},    {"isOnePlayer", "true"},      {"TestBonusLevel", "true"},
        {"BonusModeFrequency", "5"}, {"LapCountOnBonus", "2"},     {"TestAI", "true"},
        {"TestAllAI", "true"},       {"ShowKey", "true"},
    };
    for (const Case& c : cases) {
        const qv::FieldInfo* f = table.Find(c.field);
        // Has to stop the test here, because the next line dereferences the result.
        ASSERT_NE(f, nullptr) << c.field;
        EXPECT_TRUE(f->SetFromText(settings, c.text)) << c.field;
    }
    // Reads the members directly, which would reveal a name bound to the wrong member even though
    // SetFromText reported success.
    EXPECT_TRUE(settings->useCustomMap && settings->showEliminatePlayer && settings->showTutorial &&
                settings->isOnePlayer && settings->TestBonusLevel && settings->TestAI &&
                settings->TestAllAI && settings->ShowKey);
    EXPECT_EQ(settings->CustomMapName, "level_7");
    EXPECT_EQ(settings->BonusModeFrequency, 5);
    EXPECT_EQ(settings->LapCountOnBonus, 2);
}

}  // namespace
