// Drives the real game binary in its tool and headless modes, as scripts and CI use it.
#include <gtest/gtest.h>

#include "GameProcess.h"

#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/store/ProfileLock.h"

namespace {
using quorvex::test::JsonLines;
using quorvex::test::RunGame;

// Gives a path under the temp folder that belongs to this test process alone: the process id in
// the name keeps test processes running side by side apart. Anything left at the path is deleted,
// but the folder itself is not created, so a test that needs it to exist must make it. A second
// call with the same name deletes what the first call's path holds.
std::filesystem::path FreshDir(const std::string& name) {
    auto dir =
        std::filesystem::temp_directory_path() / ("quorvex-cli-" + name + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    return dir;
}
}  // namespace

TEST(CommandLine, DumpTablePrintsEveryRecordThenTheLoaderLog) {
    quorvex::test::GameProcessResult r = RunGame("--dump-table CharacterData");
    ASSERT_EQ(r.exitCode, 0);
    auto lines = JsonLines(r.out);
    // Stops the test here when the output is short, because the checks below index the first line.
    ASSERT_GE(lines.size(), 12u);
    EXPECT_EQ(lines[0]["ID"], "1");
    for (const char* field :
         {"ID", "m_Name", "m_Model", "m_Aiuse", "m_Icon", "m_Icon_lock", "random_sort", "m_Quality"})
        EXPECT_TRUE(lines[0].contains(field)) << field;

    // A missing file still exits 0; its warning comes as a log line.
    std::filesystem::path missing = FreshDir("missing") / "none.csv";
    // FreshDir creates nothing, so the named file cannot exist. With no records to print, the
    // warning is the only line left in the output.
    r = RunGame("--dump-table BikeData --file " + missing.string());
    EXPECT_EQ(r.exitCode, 0);
    lines = JsonLines(r.out);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["log"], "warning");

    // An unknown table name is a bad argument and gives 2, unlike the missing file above, which
    // gives 0.
    EXPECT_EQ(RunGame("--dump-table NoSuchTable").exitCode, 2);
}

TEST(CommandLine, HeadlessFramesRunAndExitZeroAndTheProfileShowsWhatWasStored) {
    std::filesystem::path profile = FreshDir("profile");
    quorvex::test::GameProcessResult r =
        RunGame("--headless --frames 240 --seed 3 --profile " + profile.string(), "SDL_VIDEODRIVER=dummy");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(std::filesystem::exists(profile / "profile.db")) << "the run opens its profile";
    // A second process reads the same folder, so whatever it prints must have reached the disk
    // before the first run ended.
    r = RunGame("--profile " + profile.string() + " --show-profile");
    EXPECT_EQ(r.exitCode, 0);
    for (const auto& line : JsonLines(r.out)) {
        EXPECT_TRUE(line.contains("key"));
        EXPECT_TRUE(line.contains("value"));
    }
    std::filesystem::remove_all(profile);
}

TEST(CommandLine, AProfileHeldByAnotherCopyStopsAToolRunWithTheHoldersName) {
    std::filesystem::path profile = FreshDir("held");
    // FreshDir leaves no folder, so it is made before the lock is taken on a path inside it.
    std::filesystem::create_directories(profile);
    qv::ProfileLock lock;  // this test process plays the other copy of the game
    ASSERT_TRUE(lock.Acquire(profile / "profile.db"));
    // The log is read along with standard output so that the refusal can be searched for in one
    // string.
    quorvex::test::GameProcessResult r =
        RunGame("--headless --frames 30 --profile " + profile.string(), "SDL_VIDEODRIVER=dummy", true);
    EXPECT_EQ(r.exitCode, 3);
    // The holder is this test process, so its own id must be the one in the message.
    EXPECT_NE(r.out.find("is in use by process " + std::to_string(getpid())), std::string::npos) << r.out;
    // The same command must now succeed, which shows that the held lock was what stopped the first
    // run.
    lock.Release();
    r = RunGame("--headless --frames 30 --profile " + profile.string(), "SDL_VIDEODRIVER=dummy");
    EXPECT_EQ(r.exitCode, 0) << "free again once the holder lets go";
    std::filesystem::remove_all(profile);
}

TEST(CommandLine, ProgressThatCannotBeSavedAtQuitIsAnErrorAndAFailedRun) {
    // Another program's database where the profile should be: the game never writes into it.
    std::filesystem::path profile = FreshDir("foreign");
    std::filesystem::create_directories(profile);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((profile / "profile.db").c_str(), &db), SQLITE_OK);
    // The table gives the file real content, making it a valid SQLite database with a foreign
    // schema. The handle is closed before the game starts, so no connection of the test is open
    // during the run.
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE notes(body TEXT)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    quorvex::test::GameProcessResult r = RunGame(
        "--headless --frames 240 --seed 3 --profile " + profile.string(), "SDL_VIDEODRIVER=dummy", true);
    EXPECT_EQ(r.exitCode, 1);
    // Two messages are expected from one run: the database is turned down, and at the end the
    // progress has nowhere to go. The second is what a player would lose, so the exit code must
    // not be 0.
    EXPECT_NE(r.out.find("not a profile of this game"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("the final save failed"), std::string::npos) << r.out;
    std::filesystem::remove_all(profile);
}

// One case for each way an argument can be malformed: a flag without its value, an unknown flag, a
// size not written as WxH, and a word outside the accepted set.
TEST(CommandLine, BadArgumentsExitTwo) {
    EXPECT_EQ(RunGame("--frames").exitCode, 2);
    EXPECT_EQ(RunGame("--no-such-flag").exitCode, 2);
    EXPECT_EQ(RunGame("--window 540by960").exitCode, 2);
    EXPECT_EQ(RunGame("--ads sometimes").exitCode, 2);
}

TEST(CommandLine, AWindowSizeOutOfRangeIsRefusedWithExitOne) {
    // A profile of its own: parallel runs on the default profile would find it held by one another.
    const std::string profile = " --profile " + FreshDir("window").string();
    // Each size is well formed, so it passes the syntax check that gives 2, and fails on one
    // dimension only: zero or far too large, first for the width, then for the height.
    for (const char* size : {"0x960", "540x0", "100000x960", "540x100000"}) {
        quorvex::test::GameProcessResult r =
            RunGame(std::string("--headless --frames 1 --window ") + size + profile, "", /*withLog=*/true);
        EXPECT_EQ(r.exitCode, 1) << size;
        EXPECT_NE(r.out.find("--window"), std::string::npos) << r.out;
    }
    // A usable size on the same profile ends with 0, so the refusals above come from the size.
    // RunGame waits for its process to end, so these runs never overlap on the shared profile.
    EXPECT_EQ(RunGame("--headless --frames 2 --window 720x1280" + profile, "SDL_VIDEODRIVER=dummy").exitCode,
              0);
    std::filesystem::remove_all(FreshDir("window"));
}
