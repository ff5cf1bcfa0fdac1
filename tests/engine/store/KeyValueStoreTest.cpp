/*
 * Takes KeyValueStore through whole lives, from use in memory over writing, closing and reopening
 * a file to damaged profiles and places that cannot be written. One table of sample values feeds
 * both the writing and the checking helper, so a row added there is tested in memory, on disk and
 * after a reopen. The damage cases build a broken file, remember its bytes, let Open deal with it,
 * and then compare the log, the file set aside and the new profile. Results are often read after a
 * Close and a second Open, because the values of an open store would not show what reached the
 * file.
 */
#include "engine/store/KeyValueStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <climits>
#include <fstream>
#include <iterator>
#include <random>

#include "StoreTestFolder.h"
#include "engine/core/LogCapture.h"

namespace qv {
namespace {
namespace fs = std::filesystem;

using StoreTest = StoreTestFolder;

// One row of the sample table. isText chooses which of the two values is written and expected, and
// the other one is filler. The name serves the failure trace.
struct StoredValue {
    const char* name;
    std::string key;
    bool isText;
    int intValue;
    std::string textValue;
};

// Keys must differ, because the reopen test expects as many entries as there are rows. A text must
// not spell a number, because ExpectAll expects the default when it is read as an integer. The
// text with a zero byte is built with its length 3, as the literal alone would end after the "a".
const std::vector<StoredValue>& SampleValues() {
    static const std::vector<StoredValue> values = {
        {"zero", "CoinCount", false, 0, ""},
        {"negative", "CurrentAILevel", false, -1, ""},
        {"largest", "big", false, INT_MAX, ""},
        {"smallest", "small", false, INT_MIN, ""},
        {"plain text", "yourName", true, 0, "Player"},
        {"empty text", "empty", true, 0, ""},
        {"utf-8 text", "name_utf8", true, 0, "Jos\xC3\xA9 \xE2\x9C\x93"},
        {"quotes and sql in value", "quote", true, 0, "x'); DROP TABLE kv; --"},
        {"sql in key", "k'); DROP TABLE kv; --", false, 7, ""},
        {"embedded zero byte", "nul", true, 0, std::string("a\0b", 3)},
        {"key with spaces and unicode", "character_\xE2\x98\x85 1", false, 1, ""},
    };
    return values;
}

void WriteAll(KeyValueStore& store) {
    for (const StoredValue& v : SampleValues()) {
        if (v.isText) {
            store.SetString(v.key, v.textValue);
        } else {
            store.SetInt(v.key, v.intValue);
        }
    }
}

// Checks each value in its own type and in the other one, so that the conversion rules hold in
// memory and after a reopen alike.
void ExpectAll(const KeyValueStore& store) {
    for (const StoredValue& v : SampleValues()) {
        SCOPED_TRACE(v.name);
        EXPECT_TRUE(store.HasKey(v.key));
        if (v.isText) {
            EXPECT_EQ(store.GetString(v.key, "default"), v.textValue);
            // No sample has the value 42, so getting it back can come from nothing but the
            // default; a failed conversion that gave 0 would show.
            EXPECT_EQ(store.GetInt(v.key, 42), 42)
                << "a text that spells no number read as an integer gives the default";
        } else {
            EXPECT_EQ(store.GetInt(v.key, 42), v.intValue);
            EXPECT_EQ(store.GetString(v.key, "default"), std::to_string(v.intValue))
                << "an integer read as text gives its decimal text";
        }
    }
}

TEST_F(StoreTest, ValuesRoundTripInMemoryOnDiskAndAfterReopen) {
    {
        // This store is never opened. It keeps values for its own lifetime, which is also how a
        // game runs when its profile cannot be used.
        KeyValueStore memory;
        EXPECT_FALSE(memory.IsOpen());
        EXPECT_FALSE(memory.IsPersistent());
        WriteAll(memory);
        ExpectAll(memory);
    }
    KeyValueStore store;
    ASSERT_TRUE(store.Open(ProfileFile()));
    EXPECT_TRUE(store.IsPersistent());
    WriteAll(store);
    ExpectAll(store);
    store.Close();
    // Since the values are gone from memory here, whatever ExpectAll finds after the next Open was
    // read from the file.
    EXPECT_FALSE(store.HasKey("CoinCount")) << "Close forgets the values";

    ASSERT_TRUE(store.Open(ProfileFile()));
    ExpectAll(store);
    std::vector<KeyValueStore::Entry> all = store.All();
    ASSERT_EQ(all.size(), SampleValues().size());
    // All() gives its entries in ascending key order, which a caller may lean on when it lists
    // them.
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end(), [](auto& a, auto& b) { return a.key < b.key; }));
}

TEST_F(StoreTest, AbsentKeysGiveTheirDefaultAndLaterWritesReplaceKinds) {
    KeyValueStore store;
    ASSERT_TRUE(store.Open(ProfileFile()));
    EXPECT_FALSE(store.HasKey("CurSeason"));
    EXPECT_EQ(store.GetInt("CurSeason", 1), 1);
    EXPECT_EQ(store.GetString("CurUsedPlayerSkin", "1"), "1");

    // Four writes to two keys. The second write to flip changes its kind as well as its value, so
    // nothing of the integer 5 may remain.
    store.SetInt("flip", 5);
    store.SetString("flip", "five");
    store.SetInt("flop", 1);
    store.SetInt("flop", 2);
    store.Close();
    ASSERT_TRUE(store.Open(ProfileFile()));
    EXPECT_EQ(store.GetString("flip", ""), "five");
    // "five" spells no number, so the default -9 comes back. A 5 here would mean that the old
    // integer had survived beside the text.
    EXPECT_EQ(store.GetInt("flip", -9), -9);
    EXPECT_EQ(store.GetInt("flop", 0), 2);
    EXPECT_EQ(store.All().size(), 2u);
}

TEST_F(StoreTest, OpenCreatesMissingFoldersAndSaveFoldsTheLog) {
    fs::path deep = Folder() / "a" / "b" / "c" / "profile.db";
    KeyValueStore store;
    ASSERT_TRUE(store.Open(deep));
    store.SetInt("CoinCount", 120);
    store.Save();
    std::error_code ec;
    // When a file is missing, file_size with an error code returns the largest uintmax_t.
    // Comparing with 0 therefore demands a log that exists and is empty, the state while the store
    // is still open.
    EXPECT_EQ(fs::file_size(fs::path(deep.string() + "-wal"), ec), 0u)
        << "Save checkpoints and truncates the log";
    store.Close();
    EXPECT_FALSE(fs::exists(deep.string() + "-wal")) << "a clean close leaves the profile as one file";
    ASSERT_TRUE(store.Open(deep));
    EXPECT_EQ(store.GetInt("CoinCount", 0), 120);
}

TEST_F(StoreTest, DefaultProfileFolderFollowsXdgDataHome) {
    struct Case {
        const char* xdg;  // nullptr = unset
        const char* home;
        fs::path expected;
    };
    // The data folder from the environment counts if it is an absolute path. Unset, empty and
    // relative values all fall back to .local/share under HOME.
    const Case cases[] = {
        {"/data/xdg", "/home/p", "/data/xdg/quorvex"},
        {nullptr, "/home/p", "/home/p/.local/share/quorvex"},
        {"", "/home/p", "/home/p/.local/share/quorvex"},
        {"relative/xdg", "/home/p", "/home/p/.local/share/quorvex"},  // relative values are ignored
    };
    // The old values are copied into strings because setenv may invalidate the pointers getenv
    // returned. Whether the variable was set is kept apart, since unset and empty would both be
    // stored as "".
    std::string oldXdg = getenv("XDG_DATA_HOME") ? getenv("XDG_DATA_HOME") : "";
    bool hadXdg = getenv("XDG_DATA_HOME") != nullptr;
    std::string oldHome = getenv("HOME") ? getenv("HOME") : "";
    for (const Case& c : cases) {
        if (c.xdg) {
            setenv("XDG_DATA_HOME", c.xdg, 1);
        } else {
            unsetenv("XDG_DATA_HOME");
        }
        setenv("HOME", c.home, 1);
        // EXPECT rather than ASSERT, so that a failure still reaches the lines that put the
        // environment back for the tests that follow in this process.
        EXPECT_EQ(KeyValueStore::DefaultProfileFolder(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
    if (hadXdg) {
        setenv("XDG_DATA_HOME", oldXdg.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
    setenv("HOME", oldHome.c_str(), 1);
    EXPECT_EQ(KeyValueStore::ProfileFileIn("/p"), fs::path("/p/profile.db"));
}

// --- damaged profiles -------------------------------------------------------------------------

// A real profile with enough rows to span several pages, closed cleanly.
void WriteBigProfile(const fs::path& file) {
    KeyValueStore store;
    ASSERT_TRUE(store.Open(file));
    // 400 texts of 40 bytes are 16000 bytes before keys and overhead. The damage cases rely on
    // that size: one writes into the fourth page, another cuts the file in half.
    for (int i = 0; i < 400; ++i)
        store.SetString("character_" + std::to_string(i), std::string(40, 'x'));
    store.Close();
}

// Changes bytes in the middle of an existing file. Opening for input and output together keeps the
// contents, whereas output alone would empty the file first.
void Overwrite(const fs::path& file, std::uintmax_t offset, const std::string& bytes) {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(offset));
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The fixed seed gives the same bytes in each run, so a failing damage case can be repeated.
std::string Garbage(size_t size) {
    std::mt19937 rng(7);
    std::string out(size, '\0');
    for (char& c : out)
        c = static_cast<char>(rng());
    return out;
}

TEST_F(StoreTest, DamagedProfileIsMovedAsideWithOneWarningAndTheGameStartsFresh) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> damage;
        bool rowsSurvive;  // some rows still read and are salvaged
    };
    // rowsSurvive depends on whether the start of the file still makes sense. Half a profile, or
    // one with a broken later page, keeps its header and schema and so some rows; in the other
    // cases the first bytes are no database header.
    const Case cases[] = {
        {"garbage bytes", [](const fs::path& f) { WriteFile(f, Garbage(9000)); }, false},
        {"text file", [](const fs::path& f) { WriteFile(f, "CoinCount=120\n"); }, false},
        {"truncated real profile",
         [](const fs::path& f) {
             WriteBigProfile(f);
             fs::resize_file(f, fs::file_size(f) / 2);
         },
         true},
        {"overwritten page in a real profile",
         [](const fs::path& f) {
             WriteBigProfile(f);
             // Offset 12388 lies 100 bytes into the fourth page and the 600 bytes end at 12988,
             // well before the next page at 16384. One page is hurt and the others still read.
             Overwrite(f, 4096 * 3 + 100, Garbage(600));
         },
         true},
        {"damaged profile with a log beside it",
         [](const fs::path& f) {
             // The real profile has to be written first: its own opening must not meet the garbage
             // log, which is laid beside it afterwards.
             WriteBigProfile(f);
             WriteFile(f.string() + "-wal", Garbage(5000));
             // The first 100 bytes are SQLite's file header, and without it the whole file no
             // longer counts as a database.
             Overwrite(f, 0, Garbage(100));
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder for each case keeps the set-aside files of one from being counted in the next.
        fs::path file = Folder() / c.name / "profile.db";
        fs::create_directories(file.parent_path());
        c.damage(file);
        // File and log are remembered before Open, which moves them. A missing log reads as empty,
        // so hadLog keeps whether there was one.
        std::string damagedBytes = ReadFile(file);
        bool hadLog = fs::exists(file.string() + "-wal");
        std::string damagedLog = ReadFile(file.string() + "-wal");

        LogCapture log;
        KeyValueStore store;
        EXPECT_TRUE(store.Open(file)) << "a fresh profile replaces the damaged one";
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_EQ(store.All().empty(), !c.rowsSurvive);
        // ASSERT, because the lines below take the first log entry and exactly one warning is the
        // promise: one damaged profile, one message.
        ASSERT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_TRUE(log.Contains(LogLevel::Warning,
                                 c.rowsSurvive ? "entries were salvaged" : "nothing in it could be read"))
            << log.Entries()[0].text;

        std::vector<fs::path> aside;
        for (const auto& e : fs::directory_iterator(file.parent_path())) {
            // The log and shared memory files that travel with a damaged profile begin with the
            // same name. Leaving them out makes the count below one of databases.
            if (e.path().filename().string().starts_with("profile.db.damaged-") &&
                !e.path().filename().string().ends_with("-wal") &&
                !e.path().filename().string().ends_with("-shm")) {
                aside.push_back(e.path());
            }
        }
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, aside[0].string())) << log.Entries()[0].text;
        EXPECT_TRUE(ReadFile(aside[0]) == damagedBytes) << "the damaged file is kept exactly as found";
        EXPECT_EQ(fs::exists(aside[0].string() + "-wal"), hadLog) << "its log travels with it";
        if (hadLog) {
            EXPECT_TRUE(ReadFile(aside[0].string() + "-wal") == damagedLog);
        }

        store.SetInt("CoinCount", 5);
        store.Close();
        ASSERT_TRUE(store.Open(file));
        EXPECT_EQ(store.GetInt("CoinCount", 0), 5) << "the fresh profile works";
    }
}

TEST_F(StoreTest, ProfileDamagedTwiceInOneSecondKeepsBothCopies) {
    fs::path file = ProfileFile();
    fs::create_directories(file.parent_path());
    LogCapture log;
    // Both rounds normally fall into the same second, so a name made from the time alone would be
    // taken already and the first copy could be lost.
    for (int i = 0; i < 2; ++i) {
        WriteFile(file, "not a database " + std::to_string(i));
        KeyValueStore store;
        EXPECT_TRUE(store.Open(file));
    }
    int copies = 0;
    for (const auto& e : fs::directory_iterator(file.parent_path())) {
        if (e.path().filename().string().starts_with("profile.db.damaged-"))
            ++copies;
    }
    EXPECT_EQ(copies, 2);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

// --- places that cannot be written, in-process ---------------------------------------------------

TEST_F(StoreTest, UncreatableFolderRunsFromMemoryWithOneWarning) {
    // A plain file in the folder's place makes creating the folder fail for any user, even for
    // root, whom missing write permission would not stop.
    WriteFile(Folder() / "blocker", "a file where the profile folder should be");
    LogCapture log;
    KeyValueStore store;
    EXPECT_FALSE(store.Open(Folder() / "blocker" / "profile.db"));
    EXPECT_FALSE(store.IsPersistent());
    store.SetInt("CoinCount", 30);
    // A second write to the same key replaces the first one, so the messages below speak of 1
    // change and not of 2.
    store.SetInt("CoinCount", 40);
    // Counted after the writes and before Save: the single warning comes from Open, and writing to
    // memory adds none.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "blocker"));
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "1 change waiting"));
    EXPECT_EQ(store.GetInt("CoinCount", 0), 40);
    EXPECT_FALSE(store.Close());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "1 change of this run could not be saved"));
    EXPECT_EQ(ReadFile(Folder() / "blocker"), "a file where the profile folder should be");
}

TEST_F(StoreTest, OpenReadOnlyNeverCreatesAFile) {
    LogCapture log;
    KeyValueStore store;
    // Open creates missing folders, but a read-only opening must leave no trace, so not even the
    // parent folder may appear.
    EXPECT_FALSE(store.OpenReadOnly(ProfileFile()));
    EXPECT_FALSE(store.IsOpen());
    EXPECT_FALSE(fs::exists(ProfileFile().parent_path()));

    {
        KeyValueStore writer;
        ASSERT_TRUE(writer.Open(ProfileFile()));
        writer.SetInt("KeyNum", 2);
    }
    std::string before = ReadFile(ProfileFile());
    ASSERT_TRUE(store.OpenReadOnly(ProfileFile()));
    EXPECT_TRUE(store.IsOpen());
    // Open and persistent are two different answers here: the values of the file are loaded, but
    // changes will not reach it.
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_EQ(store.GetInt("KeyNum", 0), 2);
    // The change is taken without complaint and dropped at Close, and the byte comparison below
    // shows that the file did not notice.
    store.SetInt("KeyNum", 3);
    store.Close();
    EXPECT_EQ(ReadFile(ProfileFile()), before);
    EXPECT_FALSE(fs::exists(ProfileFile().string() + "-wal"));
    EXPECT_FALSE(fs::exists(ProfileFile().string() + "-shm"));
}

}  // namespace
}  // namespace qv
