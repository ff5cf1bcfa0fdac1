// Whose file a profile is, what survives damage, and values of the wrong type: the store under a
// hostile tester's files (a damaged page, an empty file, another program's database, a newer
// schema, hand-edited values) and a second copy of the game on the same profile.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <climits>
#include <ctime>
#include <fstream>

#include "ChildProcess.h"
#include "StoreTestFolder.h"
#include "engine/core/LogCapture.h"
#include "engine/store/KeyValueStore.h"

namespace qv {
namespace {
namespace fs = std::filesystem;

using StoreRecoveryTest = StoreTestFolder;

// Runs statements through a plain SQLite connection, past the store, so that a test can put a file
// into a state the store itself would not write. A failed ASSERT here returns from this helper and
// not from the calling test, which goes on with its next line.
void Sql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // sqlite3_exec allocates the message, so it is copied before it is freed. The connection is
    // closed before the result is asserted, since a failing ASSERT returns at once and would leave
    // it open on a file the store opens next.
    std::string text = error != nullptr ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << text;
}

int PragmaOf(const fs::path& file, const char* pragma) {
    sqlite3* db = nullptr;
    int out = -1;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, (std::string("PRAGMA ") + pragma).c_str(), -1, &st, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            out = sqlite3_column_int(st, 0);
        // Finalizing comes before closing because sqlite3_close refuses a connection that still
        // has a statement. When preparing failed the statement is null, and finalizing null does
        // nothing.
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

// Today's local date as eight digits, the form that ends the names of the good copies. Digits in
// the order year, month, day make those names sort by age.
std::string Today() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[16];
    std::strftime(buffer, sizeof buffer, "%Y%m%d", &local);
    return buffer;
}

// Zero padding gives the names one width, so text order equals number order (row-0099 before
// row-0100) and, up to 9999, no name is the beginning of another.
std::string RowName(int i) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "row-%04d", i);
    return buffer;
}

// A profile of `rows` texts spread over many pages, closed cleanly (one file, no log).
void WriteRows(const fs::path& file, int rows) {
    KeyValueStore store;
    ASSERT_TRUE(store.Open(file));
    // Each text is 8 + 60 = 68 bytes, so 600 rows carry 40800 bytes of text, about ten pages of
    // 4096 bytes before keys and record overhead are counted.
    for (int i = 0; i < rows; ++i)
        store.SetString(RowName(i), RowName(i) + std::string(60, '.'));
    store.Close();
}

// The names in a folder that contain the given piece, sorted because directory_iterator promises
// no order. Callers compare the list with an expected one or just count it.
std::vector<std::string> Names(const fs::path& folder, std::string_view containing) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().find(containing) != std::string::npos)
            out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

TEST_F(StoreRecoveryTest, ProfilesAreMarkedAndAnotherProgramsFileIsNeverWritten) {
    fs::path ours = Folder() / "ours" / "profile.db";
    {
        KeyValueStore store;
        ASSERT_TRUE(store.Open(ours));
    }
    EXPECT_EQ(PragmaOf(ours, "application_id"), KeyValueStore::ApplicationId);
    EXPECT_EQ(PragmaOf(ours, "user_version"), KeyValueStore::SchemaVersion);

    // A profile written before the marks existed is ours: it is read and marked.
    fs::path old = Folder() / "old" / "profile.db";
    fs::create_directories(old.parent_path());
    // The table is made by hand with neither mark set, and SQLite then reports 0 for both. The
    // store has to know the file as its own by the table's columns.
    Sql(old,
        "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, ivalue INTEGER, tvalue TEXT);"
        "INSERT INTO kv VALUES('CoinCount', 0, 45, NULL);");
    {
        KeyValueStore store;
        ASSERT_TRUE(store.Open(old));
        EXPECT_EQ(store.GetInt("CoinCount", 0), 45);
    }
    EXPECT_EQ(PragmaOf(old, "application_id"), KeyValueStore::ApplicationId);

    struct Case {
        const char* name;
        const char* sql;
    };
    // Each case trips a different check: tables of other names, the right table name with other
    // columns, and the very table of the old profile above, where nothing but the id 1234 tells
    // the two apart.
    const Case foreign[] = {
        {"another program's tables",
         "CREATE TABLE notes(id INTEGER PRIMARY KEY, body TEXT); INSERT INTO notes "
         "VALUES(1, 'keep me');"},
        {"a table kv of another shape", "CREATE TABLE kv(a, b); INSERT INTO kv VALUES(1, 2);"},
        {"another program's application id",
         "PRAGMA application_id = 1234; CREATE TABLE kv(key TEXT PRIMARY KEY "
         "NOT NULL, kind INTEGER NOT NULL, ivalue INTEGER, tvalue TEXT);"},
    };
    for (const Case& c : foreign) {
        SCOPED_TRACE(c.name);
        fs::path file = Folder() / c.name / "profile.db";
        fs::create_directories(file.parent_path());
        Sql(file, c.sql);
        std::string before = ReadFile(file);
        LogCapture log;
        {
            KeyValueStore store;
            EXPECT_FALSE(store.Open(file));
            EXPECT_FALSE(store.IsPersistent());
            EXPECT_TRUE(store.All().empty());
            // The value is accepted into memory although the file was refused. It stays as the one
            // waiting change, which is why Close returns false and the error below counts 1.
            store.SetInt("CoinCount", 10);
            EXPECT_FALSE(store.Close()) << "the run's progress could not be saved, and that is said";
        }
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "not a profile of this game"));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "1 change of this run could not be saved"));
        // Comparing inside EXPECT_TRUE keeps a failure from printing two whole binary files, as
        // EXPECT_EQ would.
        EXPECT_TRUE(ReadFile(file) == before) << "another program's file keeps every byte";
        EXPECT_EQ(Names(file.parent_path(), "profile.db-").size(), 0u) << "no log files were made beside it";
    }

    // A profile of a newer schema is read, never written.
    fs::path newer = Folder() / "newer" / "profile.db";
    // A genuine profile whose version number alone is raised afterwards, so the version is the one
    // thing Open can object to.
    WriteRows(newer, 3);
    Sql(newer, "PRAGMA user_version = 7;");
    std::string before = ReadFile(newer);
    LogCapture log;
    KeyValueStore store;
    // False means that nothing will be saved here, not that nothing was read: the three rows are
    // still loaded. That differs from a foreign file, whose All() stays empty.
    EXPECT_FALSE(store.Open(newer));
    EXPECT_EQ(store.All().size(), 3u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "newer version"));
    store.SetInt("CoinCount", 1);
    store.Close();
    EXPECT_TRUE(ReadFile(newer) == before);
}

TEST_F(StoreRecoveryTest, DamagedPageIsSalvagedRowByRowIntoAFreshProfile) {
    fs::path file = ProfileFile();
    const int rows = 600;
    WriteRows(file, rows);
    // Damage the page that holds row 300: its header bytes become garbage.
    std::string bytes = ReadFile(file);
    // The dots belong to the search: they follow the name in the stored text, while the key index
    // holds the bare name. Without them the match could land on an index page, and no row would be
    // lost.
    std::size_t at = bytes.find(RowName(300) + "....");
    ASSERT_NE(at, std::string::npos);
    // Integer division rounds down to the start of the page, for SQLite's default page size of
    // 4096: offset 50000 gives 12 * 4096 = 49152.
    std::size_t page = at / 4096 * 4096;
    ASSERT_GT(page, 4096u * 2) << "a leaf page, not the schema";
    // Twelve bytes cover the longest b-tree page header, 8 bytes on a leaf and 12 on an interior
    // page. Without it SQLite cannot find the rows of that page, though their bytes are still
    // there.
    for (std::size_t i = 0; i < 12; ++i)
        bytes[page + i] = static_cast<char>(0xA5);
    WriteFile(file, bytes);

    LogCapture log;
    KeyValueStore store;
    ASSERT_TRUE(store.Open(file));
    std::size_t kept = store.All().size();
    // The bound is 450 of 600. A page holds roughly 50 of these rows, so losing one page stays far
    // above it, while a salvage that stopped at the damage near the middle would fall below.
    EXPECT_GT(kept, std::size_t(rows * 3 / 4)) << "only the rows of the damaged page are lost";
    // Fewer than all rows proves that the damage really hit table data.
    EXPECT_LT(kept, std::size_t(rows));
    EXPECT_EQ(store.GetString(RowName(0), ""), RowName(0) + std::string(60, '.'));
    EXPECT_EQ(store.GetString(RowName(rows - 1), ""), RowName(rows - 1) + std::string(60, '.'))
        << "rows behind the damaged page are found too";
    ASSERT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, std::to_string(kept) + " entries were salvaged"))
        << log.Entries().back().text;
    EXPECT_EQ(Names(file.parent_path(), ".damaged-").size(), 1u) << "the damaged file is kept aside";
    store.Close();

    ASSERT_TRUE(store.Open(file));
    EXPECT_EQ(store.All().size(), kept) << "the salvaged rows are in the new file";
}

TEST_F(StoreRecoveryTest, GoodCopiesAreKeptDailyAndRestoredWhenNothingCanBeSalvaged) {
    fs::path file = ProfileFile();
    {
        KeyValueStore store;
        ASSERT_TRUE(store.Open(file));
        store.SetInt("CoinCount", 77);
    }
    // Four copies of earlier days; the opening below adds today's and keeps the newest three.
    for (const char* day : {"20240101", "20240102", "20240103", "20240104"})
        Sql(file, "VACUUM INTO '" + file.string() + ".good-" + day + "'");
    {
        // This opening makes today's copy while the file still holds 77. The 88 written afterwards
        // is therefore in the profile but not in the copy, and the restore below can tell the two
        // apart.
        KeyValueStore store;
        ASSERT_TRUE(store.Open(file));
        store.SetInt("CoinCount", 88);  // after today's copy
    }
    {
        KeyValueStore again;  // a second opening on the same day makes no second copy
        ASSERT_TRUE(again.Open(file));
    }
    // Five copies existed by date and the two oldest are gone. The last opening added none, or
    // today's copy would hold 88 and the check for 77 would fail.
    std::vector<std::string> expected = {"profile.db.good-20240103", "profile.db.good-20240104",
                                         "profile.db.good-" + Today()};
    EXPECT_EQ(Names(file.parent_path(), ".good-"), expected);

    // Nine thousand equal bytes contain no SQLite header and no rows, so the salvage finds nothing
    // and Open has to turn to the copies.
    WriteFile(file, std::string(9000, '\x5A'));  // beyond salvage
    LogCapture log;
    KeyValueStore store;
    ASSERT_TRUE(store.Open(file));
    EXPECT_EQ(store.GetInt("CoinCount", 0), 77) << "today's copy, made before the last change";
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "good-" + Today() + "\" was restored"))
        << log.Entries()[0].text;

    // A damaged newest copy is passed over for the next one.
    store.Close();
    // The profile is now empty and today's copy is no database, so both first choices fail and the
    // copy of 20240104 is the newest one left that can be read.
    WriteFile(file, "");
    WriteFile(file.string() + ".good-" + Today(), "not a database");
    // A new capture, so that the restore message of the earlier opening cannot satisfy the checks
    // below.
    LogCapture empty;
    ASSERT_TRUE(store.Open(file));
    EXPECT_TRUE(empty.Contains(LogLevel::Warning, "was empty (0 bytes)"));
    EXPECT_TRUE(empty.Contains(LogLevel::Warning, "good-20240104\" was restored"));
}

TEST_F(StoreRecoveryTest, EmptyProfileWithoutCopiesIsReported) {
    fs::create_directories(ProfileFile().parent_path());
    WriteFile(ProfileFile(), "");
    LogCapture log;
    KeyValueStore store;
    // Open still succeeds, since an empty file can serve as a new profile. The warning is what
    // tells the player that earlier progress is missing.
    EXPECT_TRUE(store.Open(ProfileFile()));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "was empty (0 bytes) and there is no good copy"));
}

TEST_F(StoreRecoveryTest, ValuesOfTheWrongTypeReadAsTheNearestValueWithOneWarningPerKey) {
    fs::path file = ProfileFile();
    {
        // Opening once creates the table kv, which the hand-written rows below need.
        KeyValueStore create;
        ASSERT_TRUE(create.Open(file));
    }
    // The columns are key, kind (0 for an integer, 1 for a text), ivalue and tvalue. SQLite does
    // not enforce declared column types in such a table, so 'abc' or 3.7 stays as it is in the
    // INTEGER column.
    Sql(file,
        "INSERT INTO kv VALUES('word', 0, 'abc', NULL), ('nan', 0, 'NaN', NULL), ('fraction', 0, 3.7, NULL),"
        "('negative fraction', 0, -2.5, NULL), ('nothing', 0, NULL, NULL), ('huge', 0, 5000000000, NULL),"
        "('tiny', 0, -5000000000, NULL), ('digits as text', 1, NULL, '12'), ('word as text', 1, NULL, 'abc'),"
        "('number for a text', 0, 7, NULL), ('no text', 1, NULL, NULL), ('fine', 0, 5, NULL);");
    struct Case {
        const char* key;
        int expected;  // GetInt with the default 99
        bool warns;
    };
    // Fractions go to the nearest integer with halves away from zero (3.7 gives 4, -2.5 gives -3).
    // Numbers outside int stop at its limits, so 5000000000 gives INT_MAX. What spells no number
    // gives the default 99.
    const Case ints[] = {
        {"word", 99, true},         {"nan", 99, true},
        {"fraction", 4, true},      {"negative fraction", -3, true},
        {"nothing", 99, true},      {"huge", INT_MAX, true},
        {"tiny", INT_MIN, true},    {"digits as text", 12, true},
        {"word as text", 99, true}, {"fine", 5, false},
    };
    LogCapture log;
    KeyValueStore store;
    ASSERT_TRUE(store.Open(file));
    for (const Case& c : ints) {
        SCOPED_TRACE(c.key);
        // Clearing for each key makes the count belong to that key alone. The value is then read
        // twice, and one warning shows that the second read was silent.
        log.Clear();
        EXPECT_EQ(store.GetInt(c.key, 99), c.expected);
        EXPECT_EQ(store.GetInt(c.key, 99), c.expected);
        EXPECT_EQ(log.Count(LogLevel::Warning), c.warns ? 1 : 0) << "once per key";
        if (c.warns) {
            EXPECT_TRUE(log.Contains(LogLevel::Warning, std::string("\"") + c.key + "\" holds"));
        }
    }
    log.Clear();
    // A number can be shown as text, so 7 reads as "7", while a NULL text gives the default. The
    // two reads together log two warnings.
    EXPECT_EQ(store.GetString("number for a text", "x"), "7");
    EXPECT_EQ(store.GetString("no text", "x"), "x");
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);

    // A written value is sound again: no more warnings.
    store.SetInt("word", 3);
    log.Clear();
    EXPECT_EQ(store.GetInt("word", 99), 3);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(StoreRecoveryTest, ASecondCopyOnTheSameProfileReadsItAndWritesNothing) {
    fs::path file = ProfileFile();
    // This store stays open during the whole inner scope below, as its hold on the file is what
    // turns the second one away.
    KeyValueStore first;
    ASSERT_TRUE(first.Open(file));
    first.SetInt("CurSeason", 4);

    LogCapture log;
    {
        KeyValueStore second;
        EXPECT_FALSE(second.Open(file));
        // Both stores live in this one process, so the lock must also conflict between two
        // openings of the same process. An ordinary fcntl record lock would let the second one
        // through.
        EXPECT_NE(second.HeldBy().find("process " + std::to_string(getpid())), std::string::npos)
            << second.HeldBy();
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "is in use by process " + std::to_string(getpid())));
        // The first store was neither saved nor closed, so reading 4 shows that SetInt commits its
        // value at once.
        EXPECT_EQ(second.GetInt("CurSeason", 1), 4) << "the holder's committed values are read";
        second.SetInt("CurSeason", 2);
        EXPECT_EQ(second.PendingChanges(), 1u);
        EXPECT_FALSE(second.Close());
    }
    EXPECT_TRUE(log.Contains(LogLevel::Error, "in use by"));
    first.SetInt("CoinCount", 1);
    first.Close();
    KeyValueStore reader;
    ASSERT_TRUE(reader.OpenReadOnly(file));
    EXPECT_EQ(reader.GetInt("CurSeason", 1), 4) << "the second copy wrote nothing";

    // The lock dies with its process, however it dies.
    ChildProcess holder([&](const std::function<void(const std::string&)>& report) {
        KeyValueStore store;
        // The line is sent after Open has returned, and the parent waits for it. Without that
        // handshake the parent could try the file before the child holds it.
        report(store.Open(file) ? "holding" : "FAIL open");
        // Keeps the child, and with it the store and its lock, alive until the signal ends it.
        pause();
    });
    ASSERT_TRUE(holder.Started());
    std::string line;
    ASSERT_TRUE(holder.ReadLine(line));
    ASSERT_EQ(line, "holding");
    {
        KeyValueStore blocked;
        EXPECT_FALSE(blocked.Open(file));
    }
    // SIGKILL runs no destructor and no exit handler, so the store gets no chance to release its
    // lock and the system has to do it.
    holder.Kill(SIGKILL);
    // Waiting makes sure that the child is gone before the file is opened again; the signal alone
    // does not promise that.
    holder.Wait();
    KeyValueStore after;
    EXPECT_TRUE(after.Open(file)) << "a killed holder leaves no lock behind";
}

}  // namespace
}  // namespace qv
