// A run that could not do what it was asked must say so in its exit code: scripts and CI read
// nothing else. Each case drives the real game binary.
#include <gtest/gtest.h>

#include "GameProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"

namespace {
namespace fs = std::filesystem;
using quorvex::test::JsonLines;
using quorvex::test::RunGame;

// SDL's dummy drivers let the game run on a machine with no display or sound device.
const char* const kEnv = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy";

// Gives each test a temp folder of its own, which holds the asset copies, profiles and output
// paths and is deleted as a whole afterwards.
class FailureExitCodeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "qv-exitcode-XXXXXX").string();
        // mkdtemp overwrites the six X characters in place, so the folder's real name is in the
        // string only after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code form does not throw on a filesystem error, so a failed cleanup cannot
        // fail a test that passed.
        fs::remove_all(dir, ec);
    }
    // A copy of the shipped assets whose level table is `levelTable` (none: the file is removed).
    fs::path AssetsWithLevelTable(const std::string& name, const char* levelTable) {
        const fs::path root = dir / name;
        fs::copy(qv::Resources::Root(), root, fs::copy_options::recursive);
        // The shipped table is removed in both cases. With a null `levelTable` nothing is written
        // back, which leaves the file missing rather than empty.
        fs::remove(root / "Data" / "LevelData.csv");
        if (levelTable) {
            std::FILE* f = std::fopen((root / "Data" / "LevelData.csv").c_str(), "wb");
            std::fputs(levelTable, f);
            std::fclose(f);
        }
        return root;
    }
    std::string Profile(const std::string& name) {
        fs::create_directories(dir / name);
        // The leading space lets the result be appended straight to other arguments. Because it
        // holds `--profile`, RunGame does not set up a data folder of its own.
        return " --profile " + (dir / name).string();
    }
    fs::path dir;
};

TEST_F(FailureExitCodeTest, AnEmptyOrMissingLevelTableRefusesTheRaceAndFails) {
    struct Case {
        const char* name;
        const char* table;
    };
    for (const Case& c :
         {Case{"empty", "# seasons\n*,ID,mLevelRes_Name,mSublevel_count\n"}, Case{"missing", nullptr}}) {
        const fs::path assets = AssetsWithLevelTable(c.name, c.table);
        const auto r =
            RunGame("--headless --autoplay --races 1 --seed 1 --assets " + assets.string() + Profile(c.name),
                    kEnv, /*withLog=*/true);
        EXPECT_EQ(r.exitCode, 1) << c.name << "\n" << r.out;
        EXPECT_NE(r.out.find("No level to race on: the race is not started"), std::string::npos) << c.name;
        EXPECT_EQ(r.out.find("\"race\": 1"), std::string::npos) << c.name << ": no race was ridden\n"
                                                                << r.out;
    }
}

// A scene, a prefab that is no track and a bare folder path are refused as bad arguments with 2,
// while a track prefab is raced and gives 0.
TEST_F(FailureExitCodeTest, OnlyLevelTemplatesAreRaced) {
    struct Case {
        const char* race;
        int exitCode;
    };
    for (const Case& c : {Case{"Scenes/Game", 2}, Case{"Prefabs/Racer", 2}, Case{"Prefabs/Levels/", 2},
                          Case{"Prefabs/Tracks/test_loop", 0}}) {
        const auto r =
            RunGame(std::string("--headless --autoplay --races 1 --race ") + c.race + Profile("race"), kEnv);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.race;
    }
}

TEST_F(FailureExitCodeTest, AScreenshotThatCannotBeWrittenFailsTheRun) {
    // The parent folder of the picture is never created, so the file cannot be opened for writing.
    const auto r = RunGame("--headless --race test_loop --autoplay --frames 5 --screenshot " +
                               (dir / "no-such-folder" / "shot.png").string() + Profile("shot"),
                           kEnv, /*withLog=*/true);
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_NE(r.out.find("The screenshot was not written"), std::string::npos) << r.out;
}

// Runs an endless autoplay session, waits for its first race line (the handlers are in place and
// progress has been stored), sends `sig`, and returns the exit status (-1: killed, not exited).
int InterruptAfterFirstRace(const fs::path& profile, int sig, std::string& out) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return -2;
    // RunGame goes through popen, which does not give the process id; fork and exec do, so the
    // signal reaches the game itself and no shell.
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFds[1], 1);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 2);
        close(pipeFds[0]);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        const std::string profileArg = profile.string();
        execl(QV_QUORVEX_BIN, QV_QUORVEX_BIN, "--headless", "--autoplay", "--seed", "2", "--profile",
              profileArg.c_str(), static_cast<char*>(nullptr));
        // Reached only if exec failed. It ends the child at once, so that it does not carry on as
        // a second copy of the test program.
        _exit(127);
    }
    // While the parent holds a write end, the reads below can never see end of file and would wait
    // forever.
    close(pipeFds[1]);
    char c;
    // Reading one byte at a time stops exactly at the first newline. If the game ends early, end
    // of file stops the loop instead.
    while (read(pipeFds[0], &c, 1) == 1) {
        out.push_back(c);
        if (c == '\n')
            break;
    }
    kill(pid, sig);
    // Drains the pipe until the game closes it, so the game cannot block on a full pipe while
    // shutting down, and the lines it still prints are kept.
    while (read(pipeFds[0], &c, 1) == 1)
        out.push_back(c);
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(FailureExitCodeTest, AnInterruptedRunSavesAndEndsWithTheSignalsStatus) {
    struct Case {
        int sig;
        int status;
    };
    // The status is 128 plus the signal number: 128 + 2 = 130 for SIGINT and 128 + 15 = 143 for
    // SIGTERM. The game has to exit with it by itself, as a process killed by the signal gives -1
    // here.
    for (const Case& c : {Case{SIGINT, 130}, Case{SIGTERM, 143}}) {
        const fs::path profile = dir / ("sig" + std::to_string(c.sig));
        fs::create_directories(profile);
        std::string out;
        EXPECT_EQ(InterruptAfterFirstRace(profile, c.sig, out), c.status) << "signal " << c.sig;
        const auto lines = JsonLines(out);
        ASSERT_GE(lines.size(), 1u) << out;
        ASSERT_FALSE(lines[0].is_discarded()) << out;
        // What the first race stored is in the profile the interrupted run left behind.
        const auto shown = RunGame("--show-profile --profile " + profile.string());
        ASSERT_EQ(shown.exitCode, 0);
        bool found = false;
        for (const auto& entry : JsonLines(shown.out))
            if (entry.value("key", "") == "CurrentAILevel")
                found = entry["value"] == lines[0]["aiLevelAfter"];
        EXPECT_TRUE(found) << shown.out;
    }
}

}  // namespace
