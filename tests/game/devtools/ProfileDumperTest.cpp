/*
 * Checks that dumping a profile prints its keys as JSON lines and leaves the folder as it was. The
 * tests fill the profile file through KeyValueStore, or write raw bytes into it, then call Show,
 * which hands back the exit code and the printed text. Listing takes the file names in the folder,
 * so that a stray, moved or missing file shows up. Every test works in a temporary folder of its
 * own.
 */
#include "game/devtools/ProfileDumper.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <set>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/LogCapture.h"
#include "engine/store/KeyValueStore.h"

namespace quorvex {
namespace {
namespace fs = std::filesystem;

class ProfileDumperTest : public ::testing::Test {
  protected:
    void SetUp() override {
        qv::Log::SetQuiet(true);
        std::string pattern = (fs::temp_directory_path() / "qv-dump-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(folder, ec);
        // Quietness is set through static calls and would outlast the test if it were not turned
        // off here.
        qv::Log::SetQuiet(false);
    }
    std::set<std::string> Listing() const {
        std::set<std::string> names;
        // A folder that cannot be opened gives an empty set instead of an exception.
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(folder, ec))
            names.insert(e.path().filename().string());
        return names;
    }
    int Show(std::string& out) const {
        std::ostringstream stream;
        int code = ProfileDumper::ShowProfile(folder, stream);
        out = stream.str();
        return code;
    }

    fs::path folder;
};

TEST_F(ProfileDumperTest, PrintsEveryKeySortedAsJsonLinesWithoutTouchingTheProfile) {
    {
        // The inner block destroys the store before the folder is listed, so `before` describes a
        // profile nobody holds open.
        qv::KeyValueStore store;
        ASSERT_TRUE(store.Open(qv::KeyValueStore::ProfileFileIn(folder)));
        store.SetInt("CoinCount", 120);
        store.SetString("yourName", "Ann \"the\" \\ rider\n");
        store.SetInt("CurrentAILevel", -5);
        store.SetString("CurUsedPlayerSkin", "3");
        store.SetString("broken", std::string("\xFF\xFE", 2));  // not UTF-8: replaced, never thrown
    }
    std::set<std::string> before = Listing();
    std::string out;
    EXPECT_EQ(Show(out), 0);
    // Keys sort by byte value: "CurU" comes before "Curr" because 'U' is below 'r', and the
    // lower-case keys follow all the capitals. The string "3" keeps its quotes while integers have
    // none, and each of the two bad bytes becomes one U+FFFD, written EF BF BD.
    EXPECT_EQ(out,
              "{\"key\":\"CoinCount\",\"value\":120}\n"
              "{\"key\":\"CurUsedPlayerSkin\",\"value\":\"3\"}\n"
              "{\"key\":\"CurrentAILevel\",\"value\":-5}\n"
              "{\"key\":\"broken\",\"value\":\"\xEF\xBF\xBD\xEF\xBF\xBD\"}\n"
              "{\"key\":\"yourName\",\"value\":\"Ann \\\"the\\\" \\\\ rider\\n\"}\n");
    EXPECT_EQ(Listing(), before) << "no log files are left behind";
}

TEST_F(ProfileDumperTest, ShowsTheLatestValuesWhileTheGameHoldsTheProfile) {
    qv::KeyValueStore game;
    ASSERT_TRUE(game.Open(qv::KeyValueStore::ProfileFileIn(folder)));
    game.SetInt("KeyNum", 1);
    game.Save();
    game.SetInt("KeyNum", 2);  // only in the write-ahead log so far
    // `game` is still open here, so the dump has to read alongside a live writer.
    std::string out;
    EXPECT_EQ(Show(out), 0);
    EXPECT_EQ(out, "{\"key\":\"KeyNum\",\"value\":2}\n");
    game.SetInt("KeyNum", 3);
    EXPECT_EQ(game.GetInt("KeyNum", 0), 3) << "the game keeps writing after the dump";
}

TEST_F(ProfileDumperTest, NoProfilePrintsNothingAndCreatesNothing) {
    std::string out;
    EXPECT_EQ(Show(out), 0);
    EXPECT_EQ(out, "");
    EXPECT_TRUE(Listing().empty());

    // Unlike the empty folder above, this one does not exist, and the dump must not create it.
    fs::path missing = folder / "nowhere";
    std::ostringstream stream;
    EXPECT_EQ(ProfileDumper::ShowProfile(missing, stream), 0);
    EXPECT_EQ(stream.str(), "");
    EXPECT_FALSE(fs::exists(missing));
}

TEST_F(ProfileDumperTest, DamagedProfileIsReportedAndLeftWhereItIs) {
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // Show reads it.
    std::ofstream(qv::KeyValueStore::ProfileFileIn(folder), std::ios::binary) << "definitely not a database";
    // Must exist before Show runs to catch its error.
    qv::LogCapture log;
    std::string out;
    EXPECT_EQ(Show(out), 1);
    EXPECT_EQ(out, "");
    EXPECT_TRUE(log.Contains(qv::LogLevel::Error, "profile.db"));
    EXPECT_EQ(Listing(), std::set<std::string>{"profile.db"}) << "a dump never moves a profile aside";
}

}  // namespace
}  // namespace quorvex
