// The nine tables that ship with the game: they load cleanly and agree with each other and with
// the rules that read them (opponent tiers, gift bike, bonus background, season lists).
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/core/LogCapture.h"
#include "game/data/DataManager.h"

namespace {
using namespace quorvex;

// Fixed by the game's definitions: the gift box / daily bonus bike and the bonus background.
const std::string kGiftBikeId = "9";
// Must exist in the background table, yet no season row may use it; both are tested below.
const std::string kBonusBgId = "4";
// The road texture lists of the scene hold this many colours (index 4 is the bonus one).
const int kRoadColours = 5;
// Used as a position counted from 0, so the season table needs at least five rows.
const int kLevelLoopStartIndex = 4;
// Racers that pick a look in one race: the human rider plus the opponents of the scene. A tier
// list must have more characters than they can take, since the human's own is excluded too.
const std::size_t kMostRacersInARace = 4;

// DataManager is static, and set-up runs once for the suite rather than once per test, so the
// tests below share its loaded tables and must not change them.
class ShippedTables : public ::testing::Test {
  protected:
    // The root has to be set before the first table is asked for.
    static void SetUpTestSuite() {
        qv::Resources::SetRoot(QV_ASSET_ROOT);
        DataManager::Reset();
    }
    static void TearDownTestSuite() { DataManager::Reset(); }

    // For membership tests only: repeated IDs collapse into one and an unset ID is entered as an
    // empty text, so the size is not the number of records.
    template <class T>
    static std::set<std::string> Ids(const RecordList<T>& list) {
        std::set<std::string> ids;
        for (const auto& r : list)
            ids.insert(r->ID.value_or(""));
        return ids;
    }
};

TEST_F(ShippedTables, EveryTableLoadsWithoutALogLineAndUniqueIds) {
    // In place before InitData so that messages from loading the tables are caught.
    qv::LogCapture log;
    DataManager::InitData();
    // A generic lambda because each table has its own list type. A failed ASSERT inside it leaves
    // only the lambda, so the remaining tables are still checked. The counts are lower limits,
    // which lets tables grow without touching this test.
    auto check = [](auto list, std::size_t atLeast, const char* name) {
        ASSERT_NE(list, nullptr) << name;
        EXPECT_GE(list->size(), atLeast) << name;
        std::set<std::string> ids;
        for (const auto& r : *list) {
            ASSERT_TRUE(r->ID.has_value()) << name;
            // insert reports false in second when the ID was there already.
            EXPECT_TRUE(ids.insert(*r->ID).second) << name << " repeats ID " << *r->ID;
        }
    };
    check(DataManager::GetCharacterDataList(), 12, "CharacterData");
    check(DataManager::GetBikeDataList(), 10, "BikeData");
    check(DataManager::GetTricksDataList(), 10, "TricksData");
    check(DataManager::GetBgDataList(), 5, "BgData");
    check(DataManager::GetLevelDataList(), 12, "LevelData");
    check(DataManager::GetBikeRewardDataList(), 1, "BikeRewardData");
    check(DataManager::GetBoxRewardDataList(), 1, "BoxRewardData");
    check(DataManager::GetSkinRewardDataList(), 1, "SkinRewardData");
    check(DataManager::GetAINameDataList(), 60, "AINameData");
    // Each captured line becomes a failure of its own, so one run shows all the messages.
    for (const auto& e : log.Entries())
        ADD_FAILURE() << "log line while loading: " << e.text;
}

TEST_F(ShippedTables, StartingItemsGiftBikeAndBonusBackgroundExist) {
    // ID "1" is what the player starts with in all three tables.
    for (const char* id : {"1"}) {
        EXPECT_NE(DataManager::GetCharacterDataById(id), nullptr);
        EXPECT_NE(DataManager::GetBikeDataById(id), nullptr);
        EXPECT_NE(DataManager::GetTricksDataById(id), nullptr);
    }
    // m_Aiuse 0 marks a character that the shop offers; other values belong to opponents.
    EXPECT_EQ(DataManager::GetCharacterDataById("1")->m_Aiuse, 0)
        << "the starting character is a shop character";
    EXPECT_NE(DataManager::GetBikeDataById(kGiftBikeId), nullptr);
    EXPECT_NE(DataManager::GetBgDataById(kBonusBgId), nullptr);
}

TEST_F(ShippedTables, ItemsHaveDistinctModelsAndIcons) {
    // Both sets are shared between tables. A bike may not reuse a character's model, and a trick
    // icon may not equal a bike's or character's icon, locked or not.
    std::set<std::string> models, icons;
    // Reports a missing or empty text under the given label, then returns a plain string so that
    // the caller can go on to its uniqueness check.
    auto need = [&](const std::optional<std::string>& v, const std::string& what) {
        EXPECT_TRUE(v && !v->empty()) << what;
        return v.value_or("");
    };
    for (const auto& c : *DataManager::GetCharacterDataList()) {
        EXPECT_TRUE(models.insert(need(c->m_Model, "character model " + *c->ID)).second) << *c->m_Model;
        EXPECT_TRUE(icons.insert(need(c->m_Icon, "icon " + *c->ID)).second);
        EXPECT_TRUE(icons.insert(need(c->m_Icon_lock, "lock icon " + *c->ID)).second);
        // Names only have to be present; two characters with the same name would pass.
        need(c->m_Name, "name " + *c->ID);
    }
    for (const auto& b : *DataManager::GetBikeDataList()) {
        EXPECT_TRUE(models.insert(need(b->m_Model, "bike model " + *b->ID)).second) << *b->m_Model;
        EXPECT_TRUE(icons.insert(need(b->m_Icon, "icon " + *b->ID)).second);
        EXPECT_TRUE(icons.insert(need(b->m_Icon_lock, "lock icon " + *b->ID)).second);
    }
    // Kept apart from models, so an animation may share its name with a model but not with another
    // trick.
    std::set<std::string> animations;
    for (const auto& t : *DataManager::GetTricksDataList()) {
        EXPECT_TRUE(animations.insert(need(t->Anima_Name, "trick animation " + *t->ID)).second);
        EXPECT_TRUE(icons.insert(need(t->m_Icon, "icon " + *t->ID)).second);
        EXPECT_TRUE(icons.insert(need(t->m_Icon_lock, "lock icon " + *t->ID)).second);
    }
    for (const auto& bg : *DataManager::GetBgDataList())
        need(bg->mRes_Name, "background " + *bg->ID);
}

TEST_F(ShippedTables, EveryOpponentTierListCanAlwaysBeDrawn) {
    std::map<int, std::size_t> characterTier;
    std::size_t shopCharacters = 0;
    for (const auto& c : *DataManager::GetCharacterDataList()) {
        // Qualities outside 1 to 4 belong to no tier and are not counted here, though such a
        // character still counts as a shop character if m_Aiuse is 0.
        if (c->m_Quality >= 1 && c->m_Quality <= 4)
            ++characterTier[c->m_Quality];
        if (c->m_Aiuse == 0)
            ++shopCharacters;
    }
    // Strictly more than four, so each tier needs at least five characters. Indexing the map
    // creates a 0 for a tier without any, which then fails as it should.
    for (int tier = 1; tier <= 4; ++tier)
        EXPECT_GT(characterTier[tier], kMostRacersInARace) << "character tier " << tier;
    EXPECT_GE(shopCharacters, 2u);
    EXPECT_LT(shopCharacters, DataManager::GetCharacterDataList()->size())
        << "some characters are opponents only";

    // Opponent bike lists: qualities 1+2, 3 and 4. Each needs a bike besides the human's.
    std::map<int, std::size_t> bikeList;
    // Qualities 1 and 2 share key 2, so one bike of each is enough: the count becomes 2 and
    // passes. Qualities 3 and 4 must each reach two bikes on their own.
    for (const auto& b : *DataManager::GetBikeDataList()) {
        if (b->m_Quality == 1 || b->m_Quality == 2)
            ++bikeList[2];
        if (b->m_Quality == 3 || b->m_Quality == 4)
            ++bikeList[b->m_Quality];
    }
    for (int list : {2, 3, 4})
        EXPECT_GE(bikeList[list], 2u) << "bike list " << list;
}

TEST_F(ShippedTables, TricksHaveADanceTwoOffsetsAndAShowTime) {
    qv::LogCapture log;
    for (const auto& t : *DataManager::GetTricksDataList()) {
        SCOPED_TRACE(*t->ID);
        EXPECT_GT(t->DanceType, 0);
        // Offsets fall back to 0 when the text is bad, so demanding more than 0 also catches an
        // unreadable entry.
        EXPECT_GT(t->GetXoffset(false), 0.0f);
        EXPECT_GT(t->GetXoffset(true), 0.0f);
        // The cache is filled by the getter calls above, so this check has to follow them.
        EXPECT_EQ(t->Xoffset.size(), 2u);
        // In the table's hundredths this means a ShowTime above 50.
        EXPECT_GT(t->GetShowTime(), 0.5f);
    }
    // The positions themselves are not judged; the calls are made so that a bad CamPos leaves a
    // warning for the check below.
    for (const auto& b : *DataManager::GetBgDataList())
        (void)b->GetCamPos();
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(ShippedTables, SeasonRowsReferToRealBackgroundsAndHaveOneEntryPerStage) {
    const auto bgIds = Ids(*DataManager::GetBgDataList());
    const auto& seasons = *DataManager::GetLevelDataList();
    ASSERT_GT(seasons.size(), std::size_t(kLevelLoopStartIndex));
    std::set<std::string> levels;
    qv::LogCapture log;
    for (const auto& s : seasons) {
        SCOPED_TRACE("season row " + *s->ID);
        const int stages = s->mSublevel_count;
        EXPECT_GE(stages, 1);
        EXPECT_LE(stages, 3);
        // The insert runs only for a set name, and fails the check when two season rows use the
        // same one.
        EXPECT_TRUE(s->mLevelRes_Name && levels.insert(*s->mLevelRes_Name).second);
        // rfind with start position 0 can match only at the very beginning, which makes this a
        // prefix test.
        EXPECT_TRUE(s->mCoinPath && s->mCoinPath->rfind("BonusCoinPath_", 0) == 0);
        EXPECT_TRUE(s->MapName && !s->MapName->empty());
        (void)s->GetBgID(0), (void)s->GetRoadColor(0), (void)s->GetBoxRewardFlag(0), (void)s->GetKeyFlag(0);
        // These are the caches filled by the four getter calls just above, so those must come
        // first. Sizes are compared directly because a list that is too short goes unnoticed
        // otherwise: with 3 stages and "2#5", stage 2 silently takes colour 2 again.
        EXPECT_EQ(s->bgids.size(), std::size_t(stages));
        EXPECT_EQ(s->roadcolors.size(), std::size_t(stages));
        EXPECT_EQ(s->boxrewardstr.size(), std::size_t(stages));
        EXPECT_EQ(s->Keystr.size(), std::size_t(stages));
        for (int t = 0; t < stages; ++t) {
            EXPECT_TRUE(bgIds.count(s->GetBgID(t))) << "stage " << t << " background " << s->GetBgID(t);
            EXPECT_NE(s->GetBgID(t), kBonusBgId) << "the bonus background stays special";
            // Colours count from 1, so the highest valid value equals the number of colours, 5,
            // and not 4.
            EXPECT_GE(s->GetRoadColor(t), 1);
            EXPECT_LE(s->GetRoadColor(t), kRoadColours);
            // The flag getters return the stored number as it is, so a 2 in the table would come
            // through and fail here.
            EXPECT_TRUE(s->GetBoxRewardFlag(t) == 0 || s->GetBoxRewardFlag(t) == 1);
            EXPECT_TRUE(s->GetKeyFlag(t) == 0 || s->GetKeyFlag(t) == 1);
        }
    }
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(ShippedTables, RewardTablesGiveItemsThatExist) {
    for (const auto& r : *DataManager::GetBikeRewardDataList()) {
        auto bike = DataManager::GetBikeDataById(r->RewardID.value_or(""));
        EXPECT_NE(bike, nullptr) << "bike reward " << *r->ID;
        EXPECT_NE(r->RewardID, "1") << "the starting bike is owned already";
    }
    for (const auto& r : *DataManager::GetBoxRewardDataList()) {
        SCOPED_TRACE("box reward " + *r->ID);
        // The type decides how RewardID is read: 0 means a character ID, 1 a number of coins. An
        // ASSERT, because the branch below would take any other value for coins.
        ASSERT_TRUE(r->RewardType == 0 || r->RewardType == 1);
        if (r->RewardType == 0) {
            auto c = DataManager::GetCharacterDataById(r->RewardID.value_or(""));
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->m_Aiuse, 0) << "a won character can be chosen again in the shop";
        } else {
            // The amount is stored as text and has to convert completely; it is checked before the
            // dereference that follows.
            auto coins = qv::ParseInteger(r->RewardID.value_or(""));
            ASSERT_TRUE(coins.has_value());
            EXPECT_GT(*coins, 0);
        }
    }
    for (const auto& r : *DataManager::GetSkinRewardDataList()) {
        SCOPED_TRACE("skin reward " + *r->ID);
        // Skin rewards have no type column to consult here: RewardID is a character ID, and that
        // character must be one the shop offers.
        auto c = DataManager::GetCharacterDataById(r->RewardID.value_or(""));
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->m_Aiuse, 0);
        EXPECT_GE(r->ShowIndex, 1);
        EXPECT_LE(r->ShowIndex, 9) << "at most nine chests are ever opened";
    }
}

TEST_F(ShippedTables, OpponentNamesAreDistinctAndShort) {
    std::set<std::string> names;
    for (const auto& n : *DataManager::GetAINameDataList()) {
        ASSERT_TRUE(n->Name.has_value());
        // Compared as exact text, so two names that differ only in case count as distinct.
        EXPECT_TRUE(names.insert(*n->Name).second) << *n->Name;
        // size() counts bytes, so a letter that takes two bytes in UTF-8 uses up two of the 24.
        EXPECT_LE(n->Name->size(), 24u) << *n->Name << " must fit the name label";
    }
}

}  // namespace
