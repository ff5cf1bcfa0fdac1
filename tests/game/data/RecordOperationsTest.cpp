/*
 * Checks the record getters that split '#' separated texts on first use and keep the numbers in
 * the record. Each test sets the text members by hand, calls a getter repeatedly and counts
 * warnings to show that a bad text is reported with the parse and not per call. Offsets, show time
 * and camera position are stored in hundredths, so the text "120" is read back as 1.2. Since a
 * filled cache wins over the text, a record's texts must be set before its first getter call.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "game/data/BgData.h"
#include "game/data/LevelData.h"
#include "game/data/TricksData.h"

namespace {
using quorvex::BgData;
using quorvex::LevelData;
using quorvex::TricksData;
using Text = std::optional<std::string>;

// left is what GetXoffset(false) must return and right what GetXoffset(true) must return.
struct OffsetCase {
    Text showXoffset;
    float left, right;
    bool warns;
};

TEST(TricksData, XoffsetIsParsedOnceAndBadListsFallBackToZero) {
    // "120#-30" gives 120 / 100 = 1.2 and -30 / 100 = -0.3. A bad or missing entry becomes 0
    // without spoiling its neighbour: "a#200" still gives 2.0 on the right. In "1##2" the empty
    // middle part is the second entry, so the right offset is 0 and the 2 is not used.
    const OffsetCase cases[] = {
        {"120#-30", 1.2f, -0.3f, false}, {" 5 # 7 ", 0.05f, 0.07f, false}, {"150", 1.5f, 0.0f, true},
        {"a#200", 0.0f, 2.0f, true},     {"1##2", 0.01f, 0.0f, true},      {std::nullopt, 0.0f, 0.0f, true},
    };
    for (const OffsetCase& c : cases) {
        SCOPED_TRACE(c.showXoffset.value_or("(unset)"));
        // A fresh record per case, because the parsed offsets stay in the object.
        TricksData t;
        t.ID = "5";
        t.ShowXoffset = c.showXoffset;
        qv::LogCapture log;
        EXPECT_FLOAT_EQ(t.GetXoffset(false), c.left);
        EXPECT_FLOAT_EQ(t.GetXoffset(true), c.right);
        // Asked a second time so that a getter which parsed again would show up in the warning
        // count.
        EXPECT_FLOAT_EQ(t.GetXoffset(true), c.right);
        EXPECT_EQ(log.Count(qv::LogLevel::Warning) > 0, c.warns);
        EXPECT_LE(log.Count(qv::LogLevel::Warning), 2);  // reported with the parse, never per call
        if (c.warns) {
            EXPECT_TRUE(log.Contains("TricksData ID 5 field ShowXoffset"));
        }
    }
}

TEST(TricksData, CachedOffsetsAreReused) {
    TricksData t;
    t.ShowXoffset = "100#200";
    // This first read parses the text and fills the cache that the next line replaces.
    EXPECT_FLOAT_EQ(t.GetXoffset(true), 2.0f);
    t.Xoffset = {300, 400};  // a parsed cache wins over the text from then on
    EXPECT_FLOAT_EQ(t.GetXoffset(true), 4.0f);
}

TEST(TricksData, ShowTimeIsInHundredthsOfASecond) {
    TricksData t;
    t.ShowTime = 250;
    // 250 is an integer, so dividing before converting to float would give 2 and fail here.
    EXPECT_FLOAT_EQ(t.GetShowTime(), 2.5f);
}

TEST(BgData, CamPosIsInHundredthsAndSurvivesBadText) {
    struct Case {
        Text camPos;
        glm::vec3 want;
        bool warns;
    };
    // Missing and unreadable parts become 0 one by one: "1#2" keeps x and y and loses z, "x#2#3"
    // loses only x. Unset and empty texts both give the origin with a warning.
    const Case cases[] = {
        {"100#-250#3000", {1.0f, -2.5f, 30.0f}, false},
        {"1#2", {0.01f, 0.02f, 0.0f}, true},
        {"x#2#3", {0.0f, 0.02f, 0.03f}, true},
        {std::nullopt, {0.0f, 0.0f, 0.0f}, true},
        {"", {0.0f, 0.0f, 0.0f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.camPos.value_or("(unset)"));
        BgData bg;
        bg.CamPos = c.camPos;
        qv::LogCapture log;
        // An exact comparison, unlike the float checks above: the conversion must produce the very
        // same float as the literal.
        EXPECT_EQ(bg.GetCamPos(), c.want);
        EXPECT_EQ(bg.GetCamPos(), c.want);
        EXPECT_EQ(log.Count(qv::LogLevel::Warning) > 0, c.warns);
        EXPECT_LE(log.Count(qv::LogLevel::Warning), 2);
    }
}

TEST(BgData, EmptyCamPosKeepsTheExistingCache) {
    BgData bg;
    // CamPos is left unset while the cache is already filled; the getter must use the cache and
    // not overwrite it with zeros.
    bg.campos = {100, 200, 300};
    EXPECT_EQ(bg.GetCamPos(), glm::vec3(1.0f, 2.0f, 3.0f));
}

// Builds a record from its four per-stage lists in the order background, road colour, box flag,
// key flag. The fixed ID 7 is what the warnings are expected to name.
LevelData Season(Text bgid, Text road, Text box, Text key) {
    LevelData l;
    l.ID = "7";
    l.BGID = std::move(bgid);
    l.RoadColor = std::move(road);
    l.BoxRewardFlag = std::move(box);
    l.KeyFlag = std::move(key);
    return l;
}

TEST(LevelData, PerStageLookups) {
    // The lists differ in length so that one stage can be inside some and past the end of others.
    // At stage 2 the background is "6" and the box flag 1, but the colour falls back to entry 0,
    // which is 2, and the key flag to 0. Stage -1 takes the same fallbacks.
    LevelData l = Season("3#1#6", "2#5", "0#0#1", "1#0");
    struct Stage {
        int stage;
        std::string bg;
        int road, box, key;
    };
    // Past the end of their lists background and colour use entry 0; the flags count as 0.
    const Stage stages[] = {
        {0, "3", 2, 0, 1}, {1, "1", 5, 0, 0}, {2, "6", 2, 1, 0}, {3, "3", 2, 0, 0}, {-1, "3", 2, 0, 0}};
    qv::LogCapture log;
    for (const Stage& s : stages) {
        SCOPED_TRACE(s.stage);
        EXPECT_EQ(l.GetBgID(s.stage), s.bg);
        EXPECT_EQ(l.GetRoadColor(s.stage), s.road);
        EXPECT_EQ(l.GetBoxRewardFlag(s.stage), s.box);
        EXPECT_EQ(l.GetKeyFlag(s.stage), s.key);
    }
    // Falling back for a stage out of range is normal use and is not logged.
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(l.bgids, (std::vector<std::string>{"3", "1", "6"}));
    EXPECT_EQ(l.roadcolors, (std::vector<int>{2, 5}));
    EXPECT_EQ(l.boxrewardstr, (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(l.Keystr, (std::vector<int>{1, 0}));
}

TEST(LevelData, MissingAndBadListsUseSafeDefaultsAndReportOnce) {
    LevelData unset = Season(std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    qv::LogCapture log;
    // Three rounds, so a getter that parsed an unset list again on each call would raise the count
    // below. Unset flag lists are not reported at all.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(unset.GetBgID(0), "");
        EXPECT_EQ(unset.GetRoadColor(0), 1);
        EXPECT_EQ(unset.GetBoxRewardFlag(0), 0);
        EXPECT_EQ(unset.GetKeyFlag(0), 0);
    }
    EXPECT_EQ(log.Count(qv::LogLevel::Warning), 2);  // the background and the colour, once each
    EXPECT_TRUE(log.Contains("LevelData ID 7 field BGID"));
    EXPECT_TRUE(log.Contains("LevelData ID 7 field RoadColor"));

    // Without this the two warnings above would be counted with the next record.
    log.Clear();
    // One damaged entry per list: an empty background stays empty, an unreadable colour becomes 1
    // and an unreadable flag 0, while the good entry 3 in "x#3" survives. Each list adds one
    // warning, four in total.
    LevelData bad = Season("1##2", "x#3", "1#yes", "one");
    EXPECT_EQ(bad.GetBgID(1), "");
    EXPECT_EQ(bad.GetRoadColor(0), 1);
    EXPECT_EQ(bad.GetRoadColor(1), 3);
    EXPECT_EQ(bad.GetBoxRewardFlag(1), 0);  // a bad flag never switches a reward on
    EXPECT_EQ(bad.GetKeyFlag(0), 0);
    EXPECT_EQ(log.Count(qv::LogLevel::Warning), 4);
}

}  // namespace
