// The store under conditions a player's device really meets: a folder that cannot be written, a
// full disk, and the process being killed. Each runs in a child process so that user changes,
// resource limits and SIGKILL stay out of the test process.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <set>

#include "ChildProcess.h"
#include "StoreTestFolder.h"
#include "engine/core/LogCapture.h"
#include "engine/store/KeyValueStore.h"

namespace qv {
namespace {
namespace fs = std::filesystem;

using StoreFailureTest = StoreTestFolder;
using Reporter = std::function<void(const std::string&)>;

// Child-side check: reports "FAIL <what>" so that the parent can show it.
void Check(const Reporter& report, bool ok, const std::string& what) {
    // A gtest expectation that fails in the child is recorded only in the child's copy of the test
    // state, so a failed check has to travel through the pipe. A passed check sends nothing.
    if (!ok)
        report("FAIL " + what);
}

// An empty result means no check failed, not that the child got to its end. Callers therefore look
// for the "done" line as well.
std::vector<std::string> Failures(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        if (line.starts_with("FAIL"))
            out.push_back(line);
    }
    return out;
}

bool Contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// A set, because a directory is listed in no particular order and two listings must compare equal.
// A folder that cannot be opened gives an empty set instead of an exception.
std::set<std::string> Listing(const fs::path& folder) {
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        names.insert(e.path().filename().string());
    return names;
}

void WriteProfile(const fs::path& file, int coins) {
    KeyValueStore store;
    ASSERT_TRUE(store.Open(file));
    store.SetInt("CoinCount", coins);
    store.SetString("yourName", "Ann");
}

TEST_F(StoreFailureTest, ReadOnlyFolderKeepsTheProfileUntouchedAndTheGameRunsFromMemory) {
    struct Case {
        const char* name;
        // Also the expected IsOpen() after a refused Open: an existing profile is still read, a
        // missing one cannot be created.
        bool profileExists;
        int expectedCoins;  // what the game sees at start
    };
    const Case cases[] = {
        {"existing profile", true, 120},
        {"no profile yet", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path folder = Folder() / c.name;
        fs::path file = folder / "profile.db";
        fs::create_directories(folder);
        if (c.profileExists)
            WriteProfile(file, 120);
        // Permissions drop only after the profile is written. With no profile this call fails
        // without effect and the case goes on.
        chmod(file.c_str(), 0444);
        // Mode 0555 keeps listing and lookup working but forbids creating, renaming or deleting
        // entries in the folder.
        chmod(folder.c_str(), 0555);
        std::string bytesBefore = ReadFile(file);
        std::set<std::string> listingBefore = Listing(folder);

        ChildProcess child([&](const Reporter& report) {
            // Root writes anywhere: drop to an unprivileged user so that the folder really is read-only.
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
                // The group is changed before the user, since a process that has given up root may
                // no longer change its group.
                report("SKIP cannot switch from root to an unprivileged user");
                return;
            }
            // Checks the real effect of the mode bits, as some file systems and privileges ignore
            // them.
            if (access(folder.c_str(), W_OK) == 0) {
                report("SKIP the folder stays writable for this user");
                return;
            }
            // Created before the store so that the warning Open gives is captured.
            LogCapture log;
            KeyValueStore store;
            Check(report, !store.Open(file), "Open reports that progress is not saved");
            Check(report, !store.IsPersistent(), "not persistent");
            Check(report, store.IsOpen() == c.profileExists, "the existing profile was read");
            Check(report, store.GetInt("CoinCount", 0) == c.expectedCoins, "coins at start");
            // Three calls but two keys: the second CoinCount replaces the first, so the messages
            // below count 2 changes.
            store.SetInt("CoinCount", 130);
            store.SetInt("CoinCount", 140);
            store.SetString("yourName", "Bo");
            // Must be counted before Save, which adds a warning of its own. A count of 1 after
            // three Set calls shows that refused changes are not logged one by one in this state.
            Check(report, log.Count(LogLevel::Warning) == 1,
                  "one warning at the start, got " + std::to_string(log.Count(LogLevel::Warning)));
            Check(report, !store.Save(), "Save reports that nothing was saved");
            Check(report, log.Contains(LogLevel::Warning, "2 changes waiting"), "the save says what waits");
            Check(report, store.GetInt("CoinCount", 0) == 140, "the new value lives in memory");
            Check(report, store.GetString("yourName", "") == "Bo", "the new text lives in memory");
            Check(report, !store.Close(), "the final save fails");
            Check(report, log.Contains(LogLevel::Error, "2 changes of this run could not be saved"),
                  "the final save is an error line");
            report("done");
        });
        ASSERT_TRUE(child.Started());
        // The pipe is drained before Wait: a child blocked on a full pipe would never exit, and
        // both processes would hang.
        std::vector<std::string> lines = child.ReadAll();
        child.Wait();
        // GTEST_SKIP returns from the test body, so the remaining cases are skipped too.
        if (!lines.empty() && lines[0].starts_with("SKIP"))
            GTEST_SKIP() << lines[0];
        EXPECT_EQ(Failures(lines), std::vector<std::string>{});
        // A child that crashed halfway may have sent no FAIL line; only the missing "done" gives
        // it away.
        EXPECT_TRUE(Contains(lines, "done")) << "the child ran to the end";
        EXPECT_TRUE(ReadFile(file) == bytesBefore) << "the profile's bytes are unchanged";
        EXPECT_EQ(Listing(folder), listingBefore) << "nothing was created or moved";
    }
}

TEST_F(StoreFailureTest, FullDiskIsReportedAtEveryRefusalAndRetriedUntilTheChangesAreSaved) {
    // RLIMIT_FSIZE makes every write past the limit fail as a full disk does, even for root.
    enum class When { DuringTheRun, BeforeTheStart };
    // What the child does once its writes have been refused; the switch below carries it out.
    enum class Then { GameDies, LaterWriteSaves, SaveSaves, StillFullAtClose };
    struct Case {
        const char* name;
        When when;
        Then then;
        // Picks the values the parent expects at the end: 30 coins, KeyNum present and "Cy", or
        // the original 10, no KeyNum and "Ann".
        bool savedInTheEnd;  // the refused changes reach the file
    };
    const Case cases[] = {
        {"disk fills during the run, then the game dies", When::DuringTheRun, Then::GameDies, false},
        {"space comes back, the next write saves everything", When::DuringTheRun, Then::LaterWriteSaves,
         true},
        {"space comes back, a focus change saves everything", When::DuringTheRun, Then::SaveSaves, true},
        {"disk still full at quit", When::DuringTheRun, Then::StillFullAtClose, false},
        {"disk full before the start, space comes back", When::BeforeTheStart, Then::SaveSaves, true},
        {"disk full before the start and at quit", When::BeforeTheStart, Then::StillFullAtClose, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path file = Folder() / c.name / "profile.db";
        WriteProfile(file, 10);

        ChildProcess child([&](const Reporter& report) {
            // By default SIGXFSZ kills the process that writes past the limit. Ignored, it lets
            // the write fail with an error the store can handle.
            signal(SIGXFSZ, SIG_IGN);
            // Only the soft limit is 0. The hard limit stays unlimited, so the child can raise the
            // soft one again without privileges. Pipes are not subject to this limit, so reports
            // still get through.
            rlimit full{0, RLIM_INFINITY};
            rlimit roomy{RLIM_INFINITY, RLIM_INFINITY};
            LogCapture log;
            KeyValueStore store;
            if (c.when == When::BeforeTheStart)
                setrlimit(RLIMIT_FSIZE, &full);
            bool persistent = store.Open(file);
            Check(report, persistent == (c.when == When::DuringTheRun), "Open result");
            Check(report, store.GetInt("CoinCount", 0) == 10, "the stored coins are read");
            if (c.when == When::DuringTheRun)
                setrlimit(RLIMIT_FSIZE, &full);
            // Taken after Open so that only the warnings of the four Set calls below are counted.
            int before = log.Count(LogLevel::Warning);
            for (int coins : {20, 30})
                store.SetInt("CoinCount", coins);
            store.SetInt("KeyNum", 2);
            store.SetString("yourName", "Cy");
            Check(report, store.GetInt("CoinCount", 0) == 30, "memory holds the refused change");
            // Four refused calls leave three waiting keys, since 20 and 30 both went to CoinCount.
            Check(report, store.PendingChanges() == 3, "three keys wait");
            if (c.when == When::DuringTheRun) {
                Check(report, log.Count(LogLevel::Warning) - before == 4, "every refused write is a warning");
                Check(report, log.Contains(LogLevel::Warning, "3 changes waiting"),
                      "the warning counts them");
            }
            Check(report, !store.Save(), "Save reports the failure");
            // Looks at the newest entry only, because the refused writes may already have logged
            // the same count.
            Check(report, log.Entries().back().text.find("3 changes waiting") != std::string::npos,
                  "Save says what waits: " + log.Entries().back().text);
            switch (c.then) {
                case Then::GameDies:
                    break;
                case Then::LaterWriteSaves:
                    setrlimit(RLIMIT_FSIZE, &roomy);
                    // Tips is a fourth key, so the message below counts 4: the three waiting
                    // changes and this one.
                    store.SetInt("Tips", 1);
                    Check(report, store.PendingChanges() == 0, "one write took every waiting change along");
                    Check(report,
                          log.Contains(LogLevel::Plain,
                                       "4 changes that could not be written earlier are saved"),
                          "and said so");
                    break;
                // Also runs for a store whose Open failed on the full disk, which shows that such
                // a store can start saving later.
                case Then::SaveSaves:
                    setrlimit(RLIMIT_FSIZE, &roomy);
                    Check(report, store.Save(), "Save saves once space is back");
                    Check(report, store.PendingChanges() == 0, "nothing waits");
                    break;
                case Then::StillFullAtClose:
                    Check(report, !store.Close(), "the final save fails");
                    Check(report, log.Contains(LogLevel::Error, "3 changes of this run could not be saved"),
                          "an error line counts what is lost");
                    break;
            }
            report("done");
            // Die without closing, as a killed game would.
        });
        ASSERT_TRUE(child.Started());
        std::vector<std::string> lines = child.ReadAll();
        child.Wait();
        EXPECT_EQ(Failures(lines), std::vector<std::string>{});
        EXPECT_TRUE(Contains(lines, "done"));

        // The parent never had the size limit, and its new store sees only what reached the file,
        // not the child's memory.
        LogCapture log;
        KeyValueStore store;
        EXPECT_TRUE(store.Open(file));
        EXPECT_EQ(log.Count(LogLevel::Warning), 0) << "the profile is sound: nothing moved aside";
        EXPECT_EQ(store.GetInt("CoinCount", 0), c.savedInTheEnd ? 30 : 10);
        EXPECT_EQ(store.HasKey("KeyNum"), c.savedInTheEnd);
        EXPECT_EQ(store.GetString("yourName", ""), c.savedInTheEnd ? "Cy" : "Ann");
    }
}

TEST_F(StoreFailureTest, EveryCompletedWriteSurvivesKillDashNine) {
    fs::path file = ProfileFile();
    ChildProcess child([&](const Reporter& report) {
        KeyValueStore store;
        if (!store.Open(file)) {
            report("FAIL open");
            return;
        }
        // The bound only has to be high enough that the child is still writing when the kill
        // arrives.
        for (int i = 0; i < 1000000; ++i) {
            if (i % 2 == 0) {
                store.SetInt("int_" + std::to_string(i), i);
            } else {
                store.SetString("text_" + std::to_string(i), "value " + std::to_string(i));
            }
            store.SetInt("last", i);  // one key rewritten again and again
            // Sent after both Set calls returned, so a number i read by the parent stands for two
            // completed writes.
            report(std::to_string(i));
        }
    });
    ASSERT_TRUE(child.Started());
    std::string line;
    int reported = -1;
    // Also ends when the child stops early; the checks on status and count below then fail.
    while (reported < 400 && child.ReadLine(line)) {
        ASSERT_FALSE(line.starts_with("FAIL")) << line;
        reported = std::stoi(line);
    }
    child.Kill(SIGKILL);
    // Waiting before the pipe is drained cannot hang here, since SIGKILL ends even a child blocked
    // on a full pipe.
    int status = child.Wait();
    // Proves that the signal ended the child; one that finished its loop would have exited with
    // status 0.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child died mid-stream";
    // Reports already in the pipe were completed writes too.
    for (const std::string& rest : child.ReadAll())
        reported = std::stoi(rest);
    ASSERT_GE(reported, 400);

    LogCapture log;
    KeyValueStore store;
    ASSERT_TRUE(store.Open(file));
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    int missing = 0;
    // Inclusive, hence reported + 1 keys. For i = 7 the key is text_7 with "value 7"; the defaults
    // -1 and "" match no expected value, so a lost key counts as missing.
    for (int i = 0; i <= reported; ++i) {
        bool there = i % 2 == 0
                         ? store.GetInt("int_" + std::to_string(i), -1) == i
                         : store.GetString("text_" + std::to_string(i), "") == "value " + std::to_string(i);
        if (!there)
            ++missing;
    }
    EXPECT_EQ(missing, 0) << "of " << reported + 1 << " reported writes";
    // Not an equality: the child may have written "last" for the next i and died before reporting
    // it, so 412 reported may leave 413 stored.
    EXPECT_GE(store.GetInt("last", -1), reported);
}

}  // namespace
}  // namespace qv
