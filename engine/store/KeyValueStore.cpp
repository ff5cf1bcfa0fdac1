#include "engine/store/KeyValueStore.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <set>

#include "engine/core/Log.h"

namespace qv {
namespace fs = std::filesystem;

namespace {

// How long a write waits for another process holding the profile (a dump tool reading it) before
// it counts as refused. Short: the game is single-player and must not stall a frame for long.
constexpr int kBusyTimeoutMs = 1000;

int Primary(int rc) {
    return rc & 0xff;
}

// SQLite's own verdict that the bytes are not a usable database. Everything else (cannot open,
// read-only, I/O error, busy, full) says nothing about the file's content and must never lead to
// moving a profile aside.
bool IsDamage(int rc) {
    return Primary(rc) == SQLITE_CORRUPT || Primary(rc) == SQLITE_NOTADB;
}

std::string ErrorText(sqlite3* db, int rc) {
    if (db != nullptr && sqlite3_errcode(db) != SQLITE_OK)
        return sqlite3_errmsg(db);
    return sqlite3_errstr(rc);
}

// Runs one statement to the end. The first column of every row goes to `rows` when given.
int Run(sqlite3* db, const char* sql, std::string& why, std::vector<std::string>* rows = nullptr) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK) {
        why = ErrorText(db, rc);
        return rc;
    }
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        if (rows != nullptr) {
            const unsigned char* text = sqlite3_column_text(st, 0);
            rows->emplace_back(text != nullptr ? reinterpret_cast<const char*>(text) : "");
        }
    }
    if (rc != SQLITE_DONE)
        why = ErrorText(db, rc);
    sqlite3_finalize(st);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Built by appending: GCC 12 at -O3 reports a false -Wrestrict for "literal" + std::string.
std::string Quoted(const fs::path& path) {
    std::string out = "\"";
    out += path.string();
    out += '"';
    return out;
}

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
    fs::path out = path;
    out += std::string(suffix);
    return out;
}

bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

std::string LocalStamp(const char* format = "%Y%m%d-%H%M%S") {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, format, &local);
    return buffer;
}

// Renames the profile and its write-ahead log and shared-memory files to the same new name, so
// that the three stay a pair that SQLite (or a person) can still open together. Either all of
// them move or none does. Returns the new name of the main file, or empty with `error` set.
fs::path MoveAside(const fs::path& file, std::string& error) {
    static const char* const kCompanions[] = {"-wal", "-shm"};
    std::string stamp = LocalStamp();
    for (int n = 0; n < 1000; ++n) {
        std::string suffix = ".damaged-";
        suffix += stamp;
        if (n > 0) {
            suffix += '-';
            suffix += std::to_string(n);
        }
        fs::path target = WithSuffix(file, suffix);
        if (Exists(target) || Exists(WithSuffix(target, "-wal")) || Exists(WithSuffix(target, "-shm"))) {
            continue;
        }
        std::error_code ec;
        fs::rename(file, target, ec);
        if (ec) {
            error = ec.message();
            return {};
        }
        std::vector<std::string> moved;
        for (const char* companion : kCompanions) {
            fs::path from = WithSuffix(file, companion);
            if (!Exists(from))
                continue;
            fs::rename(from, WithSuffix(target, companion), ec);
            if (ec) {
                // A log left beside a fresh database would be replayed into it: put everything back.
                error = ec.message();
                std::error_code ignored;
                for (const std::string& done : moved) {
                    fs::rename(WithSuffix(target, done), WithSuffix(file, done), ignored);
                }
                fs::rename(target, file, ignored);
                return {};
            }
            moved.emplace_back(companion);
        }
        return target;
    }
    error = "no free name for the damaged copy";
    return {};
}

// SQLite's URI form of a path, so that query parameters can be added without the path's own
// characters ('?', '#', '%') being read as part of the URI.
std::string FileUri(const fs::path& path, std::string_view query) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : path.string()) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    uri += '?';
    uri += query;
    return uri;
}

// PRAGMA integrity_check: SQLite answers a single "ok" row for a sound file. Not quick_check: that
// one never compares the key index with the rows, and a file whose index still names a key that a
// damaged row no longer holds passes it — every later write of that key then lands beside a stale
// index entry and reads back as missing after a restart. A profile is a few hundred rows, so the
// full check costs next to nothing.
int IntegrityCheck(sqlite3* db, std::string& why, bool& damaged) {
    std::vector<std::string> rows;
    int rc = Run(db, "PRAGMA integrity_check", why, &rows);
    damaged = IsDamage(rc);
    if (rc == SQLITE_OK && (rows.size() != 1 || rows[0] != "ok")) {
        damaged = true;
        why = rows.empty() ? "integrity check gave no answer" : "integrity check: " + rows[0];
        return SQLITE_CORRUPT;
    }
    return rc;
}

std::string Changes(std::size_t n) {
    return std::to_string(n) + (n == 1 ? " change" : " changes");
}

// A whole decimal number with an optional sign and nothing else around it.
bool ParseWholeNumber(std::string_view text, int64_t& out) {
    std::size_t i = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
    if (i == text.size() || text.size() - i > 18)
        return false;
    int64_t value = 0;
    for (std::size_t k = i; k < text.size(); ++k) {
        if (text[k] < '0' || text[k] > '9')
            return false;
        value = value * 10 + (text[k] - '0');
    }
    out = text[0] == '-' ? -value : value;
    return true;
}

int ClampToInt(int64_t wide) {
    return static_cast<int>(
        std::clamp<int64_t>(wide, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::string ColumnText(sqlite3_stmt* st, int column) {
    const unsigned char* text = sqlite3_column_text(st, column);
    if (text == nullptr)
        return {};
    return std::string(reinterpret_cast<const char*>(text),
                       static_cast<size_t>(sqlite3_column_bytes(st, column)));
}

// A stored form quoted for a log line: texts in quotes and without control bytes.
std::string Shown(std::string_view text) {
    std::string out = "'";
    out += Log::Printable(text.substr(0, 80));
    if (text.size() > 80)
        out += "...";
    out += '\'';
    return out;
}

// Rows whose kind is neither integer nor text are skipped (counted in `unknown`).
struct RowReader {
    int unknown = 0;

    // Reads columns (key, kind, ivalue, tvalue) starting at `first`. False for a row to skip.
    template <class Value, class Kind>
    bool Read(sqlite3_stmt* st, int first, std::string& key, Value& value) {
        if (sqlite3_column_type(st, first) == SQLITE_NULL)
            return false;
        key = ColumnText(st, first);
        int kindColumn = first + 1, intColumn = first + 2, textColumn = first + 3;
        if (sqlite3_column_type(st, kindColumn) != SQLITE_INTEGER) {
            ++unknown;
            return false;
        }
        switch (sqlite3_column_int64(st, kindColumn)) {
            case static_cast<int>(Kind::Int):
                value.kind = Kind::Int;
                switch (sqlite3_column_type(st, intColumn)) {
                    case SQLITE_INTEGER: {
                        int64_t wide = sqlite3_column_int64(st, intColumn);
                        value.intValue = ClampToInt(wide);
                        if (value.intValue != wide)
                            value.flaw = std::to_string(wide) + ", beyond the 32-bit range";
                        break;
                    }
                    case SQLITE_FLOAT: {
                        double d = sqlite3_column_double(st, intColumn);
                        value.flaw = ColumnText(st, intColumn) + ", not a whole number";
                        if (std::isfinite(d)) {
                            value.intValue = ClampToInt(
                                static_cast<int64_t>(std::llround(std::clamp(d, -9.0e18, 9.0e18))));
                        } else {
                            value.usable = false;
                        }
                        break;
                    }
                    case SQLITE_TEXT: {
                        std::string text = ColumnText(st, intColumn);
                        int64_t wide = 0;
                        value.flaw = "the text " + Shown(text) + " where a number belongs";
                        if (ParseWholeNumber(text, wide)) {
                            value.intValue = ClampToInt(wide);
                        } else {
                            value.usable = false;
                        }
                        break;
                    }
                    default:
                        value.flaw = "no number";
                        value.usable = false;
                        break;
                }
                return true;
            case static_cast<int>(Kind::Text):
                value.kind = Kind::Text;
                if (sqlite3_column_type(st, textColumn) == SQLITE_NULL) {
                    value.flaw = "no text";
                    value.usable = false;
                } else {
                    value.textValue = ColumnText(st, textColumn);
                }
                return true;
            default:
                ++unknown;
                return false;
        }
    }
};

// Salvages every row of a damaged profile that still reads: a scan in storage order stops at the
// first damaged page, so the rows behind it are then looked up one by one by rowid (a lookup only
// fails for rows on a damaged page). Rowids of a profile are dense from 1 (a write updates its row
// in place), so the lookups stop at the table's largest rowid or after kAbsentRun rowids in a row
// that give nothing. The rowids a damaged page shows are not to be trusted (a cut-off cell can
// read as rowid 4e18), so the work is bounded by lookups made, never by the rowids seen: at most
// kMaxProbes lookups in all.
template <class ValueMap, class Value, class Kind>
int SalvageRows(sqlite3* db, ValueMap& into) {
    constexpr int kMaxProbes = 20000;
    constexpr int kAbsentRun = 1000;
    // Lets the schema load although a root page it names lies beyond a cut-off end.
    sqlite3_db_config(db, SQLITE_DBCONFIG_WRITABLE_SCHEMA, 1, nullptr);
    RowReader reader;
    int kept = 0;
    std::set<int64_t> seen;
    bool broken = false;
    sqlite3_stmt* scan = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT rowid, key, kind, ivalue, tvalue FROM kv", -1, &scan, nullptr) !=
        SQLITE_OK)
        return 0;
    int rc;
    while ((rc = sqlite3_step(scan)) == SQLITE_ROW) {
        seen.insert(sqlite3_column_int64(scan, 0));
        std::string key;
        Value value;
        if (reader.template Read<Value, Kind>(scan, 1, key, value) &&
            into.insert_or_assign(key, value).second)
            ++kept;
    }
    broken = rc != SQLITE_DONE;
    sqlite3_finalize(scan);
    if (!broken)
        return kept;

    // The largest rowid, when the table's right edge still reads, ends the lookups early (a
    // damaged edge may name any number: the other bounds still hold then).
    int64_t last = std::numeric_limits<int64_t>::max();
    sqlite3_stmt* top = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT max(rowid) FROM kv", -1, &top, nullptr) == SQLITE_OK &&
        sqlite3_step(top) == SQLITE_ROW && sqlite3_column_type(top, 0) == SQLITE_INTEGER)
        last = sqlite3_column_int64(top, 0);
    sqlite3_finalize(top);
    sqlite3_stmt* probe = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, kind, ivalue, tvalue FROM kv WHERE rowid = ?1", -1, &probe,
                           nullptr) != SQLITE_OK)
        return kept;
    // Each turn either skips a rowid the scan read (at most seen.size() of them) or makes one
    // lookup, so the loop ends long before the rowid could overflow.
    int probes = 0, absent = 0;
    for (int64_t rowid = 1; rowid <= last && probes < kMaxProbes && absent < kAbsentRun; ++rowid) {
        if (seen.count(rowid) != 0) {
            absent = 0;
            continue;
        }
        ++probes;
        sqlite3_bind_int64(probe, 1, rowid);
        int stepped = sqlite3_step(probe);
        // A lookup into a damaged page fails rather than finding nothing; both count, so that a
        // damaged inner page (every lookup below it fails) does not cost all kMaxProbes. No page
        // holds kAbsentRun rows, so the rows behind one damaged leaf are still reached.
        absent = stepped == SQLITE_ROW ? 0 : absent + 1;
        if (stepped == SQLITE_ROW) {
            std::string key;
            Value value;
            if (reader.template Read<Value, Kind>(probe, 0, key, value) &&
                into.insert_or_assign(key, value).second)
                ++kept;
        }
        sqlite3_reset(probe);
    }
    sqlite3_finalize(probe);
    return kept;
}

// The good copies of `file`, newest first ("<file>.good-YYYYMMDD"; the date sorts as text).
std::vector<fs::path> GoodCopies(const fs::path& file) {
    std::vector<fs::path> out;
    std::string prefix = file.filename().string() + ".good-";
    std::error_code ec;
    fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        std::string name = e.path().filename().string();
        if (name.size() == prefix.size() + 8 && name.starts_with(prefix) &&
            std::all_of(name.begin() + static_cast<long>(prefix.size()), name.end(),
                        [](char c) { return c >= '0' && c <= '9'; })) {
            out.push_back(file.parent_path() / name);
        }
    }
    std::sort(out.begin(), out.end(), std::greater<>());
    return out;
}

int QueryInt(sqlite3* db, const char* sql, int& out, std::string& why) {
    std::vector<std::string> rows;
    int rc = Run(db, sql, why, &rows);
    if (rc == SQLITE_OK)
        out = rows.empty() ? 0 : std::atoi(rows[0].c_str());
    return rc;
}
}  // namespace

KeyValueStore& KeyValueStore::Main() {
    // Touch the log first so that it is destroyed after this store, whose destructor may still log.
    (void)Log::IsQuiet();
    static KeyValueStore store;
    return store;
}

fs::path KeyValueStore::DefaultProfileFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/')
        return fs::path(xdg) / "quorvex";
    const char* home = std::getenv("HOME");
    std::string homeDir = home != nullptr ? home : "";
    if (homeDir.empty()) {
        struct passwd entry {};
        struct passwd* found = nullptr;
        char buffer[4096];
        if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr &&
            found->pw_dir != nullptr) {
            homeDir = found->pw_dir;
        }
    }
    // No home at all (a stripped service account): a folder beside the working directory.
    if (homeDir.empty())
        return fs::path("quorvex-profile");
    return fs::path(homeDir) / ".local" / "share" / "quorvex";
}

fs::path KeyValueStore::ProfileFileIn(const fs::path& folder) {
    return folder / ProfileFileName;
}

KeyValueStore::KeyValueStore() = default;

KeyValueStore::~KeyValueStore() {
    Close();
}

bool KeyValueStore::Open(const fs::path& dbFile) {
    Close();
    file = dbFile;
    attached = true;

    std::error_code ec;
    fs::path folder = dbFile.parent_path();
    if (!folder.empty())
        fs::create_directories(folder, ec);
    if (ec) {
        notSavedWhy = "the profile folder " + Quoted(folder) + " cannot be created: " + ec.message();
        canReconnect = true;
        Log::Warning("progress store: cannot create the profile folder " + Quoted(folder) + " (" +
                     ec.message() + "); progress of this run is kept in memory only");
        return false;
    }

    std::string why;
    if (!lock.Acquire(dbFile)) {
        heldBy = lock.HolderText();
        notSavedWhy = "the profile is in use by " + heldBy;
        std::string readWhy;
        isOpen = Exists(dbFile) && LoadReadOnly(dbFile, values, readWhy);
        Log::Warning("progress store: the profile " + Quoted(dbFile) + " is in use by " + heldBy +
                     "; it is opened read-only and progress of this run is not saved");
        return false;
    }

    bool hadLog = Exists(WithSuffix(dbFile, "-wal"));
    bool hadShm = Exists(WithSuffix(dbFile, "-shm"));
    std::uintmax_t sizeBefore = Exists(dbFile) ? fs::file_size(dbFile, ec) : std::uintmax_t(-1);
    OpenResult result = OpenWritable(why, values);
    if (result == OpenResult::Damaged) {
        // Reading the file made SQLite create its log files; they hold nothing of the player's.
        if (!hadLog)
            fs::remove(WithSuffix(dbFile, "-wal"), ec);
        if (!hadShm)
            fs::remove(WithSuffix(dbFile, "-shm"), ec);
        return Recover(why);
    }
    if (result == OpenResult::Ok) {
        isOpen = true;
        Log::Plain("progress store: " + dbFile.string());
        if (sizeBefore == 0 && values.empty()) {
            // An empty file is what is left of a profile that was cut off (or never written).
            ValueMap restored;
            fs::path from;
            if (RestoreNewestCopy(restored, from)) {
                for (auto& [key, value] : restored) {
                    unsaved.insert(key);
                    values.insert_or_assign(key, std::move(value));
                }
                std::string writeWhy;
                bool written = WritePending(writeWhy);
                Log::Warning("progress store: the profile " + Quoted(dbFile) +
                             " was empty (0 bytes); the good copy " + Quoted(from) + " was restored (" +
                             std::to_string(values.size()) + " entries" +
                             (written ? ")" : ", kept in memory: " + writeWhy + ")"));
            } else {
                Log::Warning("progress store: the profile " + Quoted(dbFile) +
                             " was empty (0 bytes) and there is no good copy of it; the game starts with "
                             "default progress");
            }
        } else {
            MakeDailyCopy();
        }
        return true;
    }
    if (result == OpenResult::Foreign) {
        values.clear();
        notSavedWhy = Quoted(dbFile) + " is not a profile of this game";
        Log::Warning(
            "progress store: " + Quoted(dbFile) + " is another program's SQLite database (" + why +
            "), not a profile of this game; it is left untouched and progress of this run is kept in "
            "memory only (give the game a folder of its own with --profile)");
        return false;
    }
    if (result == OpenResult::Newer) {
        notSavedWhy = "the profile was written by a newer version of the game";
        std::string readWhy;
        isOpen = LoadReadOnly(dbFile, values, readWhy);
        Log::Warning("progress store: the profile " + Quoted(dbFile) +
                     " was written by a newer version of the game (" + why +
                     "); it is only read, and progress of this run is kept in memory only");
        return false;
    }

    // The file cannot be written: still show the player the progress it holds, where possible.
    notSavedWhy = why;
    canReconnect = true;
    std::string outcome = "; progress of this run is kept in memory only";
    if (Exists(dbFile)) {
        std::string readWhy;
        isOpen = LoadReadOnly(dbFile, values, readWhy);
        outcome = isOpen ? "; its progress was read, but progress of this run is kept in memory until it can "
                           "be written"
                         : "; it could not be read either (" + readWhy + "), and the game runs from memory";
    }
    Log::Warning("progress store: cannot write the profile " + Quoted(dbFile) + " (" + why + ")" + outcome);
    return false;
}

bool KeyValueStore::Recover(const std::string& damageWhy) {
    std::string moveError;
    fs::path moved = MoveAside(file, moveError);
    if (moved.empty()) {
        notSavedWhy = "the damaged profile could not be moved aside";
        Log::Warning("progress store: the profile " + Quoted(file) + " is damaged (" + damageWhy +
                     ") and could not be moved aside (" + moveError +
                     "); it is left untouched and progress of this run is kept in memory only");
        return false;
    }
    // Salvage from the copy that was moved aside: the rows still readable there.
    ValueMap salvaged;
    int kept = 0;
    {
        bool hasLog = Exists(WithSuffix(moved, "-wal"));
        sqlite3* damaged = nullptr;
        int rc = hasLog ? sqlite3_open_v2(moved.c_str(), &damaged, SQLITE_OPEN_READONLY, nullptr)
                        : sqlite3_open_v2(FileUri(moved, "immutable=1").c_str(), &damaged,
                                          SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        if (rc == SQLITE_OK)
            kept = SalvageRows<ValueMap, Value, Kind>(damaged, salvaged);
        sqlite3_db_config(damaged, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_close(damaged);
        if (!hasLog) {
            std::error_code ec;
            fs::remove(WithSuffix(moved, "-shm"), ec);
        }
    }
    ValueMap restored;
    fs::path copy;
    bool fromCopy = RestoreNewestCopy(restored, copy);
    int filledIn = 0;
    for (auto& [key, value] : restored) {
        if (salvaged.find(key) == salvaged.end()) {
            salvaged.emplace(key, std::move(value));
            ++filledIn;
        }
    }

    std::string why;
    OpenResult result = OpenWritable(why, values);
    std::string told = "progress store: the profile " + Quoted(file) + " is damaged (" + damageWhy +
                       "); it was moved aside to " + Quoted(moved);
    if (kept > 0) {
        told += "; " + std::to_string(kept) + " entries were salvaged from it";
        if (filledIn > 0)
            told += " and " + std::to_string(filledIn) + " more taken from the good copy " + Quoted(copy);
    } else if (fromCopy) {
        told += "; nothing in it could be read, so the good copy " + Quoted(copy) + " was restored (" +
                std::to_string(filledIn) + " entries)";
    } else {
        told +=
            "; nothing in it could be read and there is no good copy, so the game starts with default "
            "progress";
    }
    for (auto& [key, value] : salvaged) {
        unsaved.insert(key);
        values.insert_or_assign(key, std::move(value));
    }
    if (result != OpenResult::Ok) {
        notSavedWhy = why;
        canReconnect = result == OpenResult::Unavailable;
        Log::Warning(told + "; a fresh profile cannot be written (" + why +
                     "), so this is kept in memory only");
        isOpen = true;
        return false;
    }
    isOpen = true;
    std::string writeWhy;
    if (!unsaved.empty() && !WritePending(writeWhy))
        told += " (kept in memory until it can be written: " + writeWhy + ")";
    Log::Warning(told);
    return true;
}

bool KeyValueStore::RestoreNewestCopy(ValueMap& into, fs::path& from) {
    for (const fs::path& copy : GoodCopies(file)) {
        ValueMap read;
        std::string why;
        if (LoadReadOnly(copy, read, why) && !read.empty()) {
            into = std::move(read);
            from = copy;
            return true;
        }
        Log::Warning("progress store: the good copy " + Quoted(copy) + " cannot be read either (" + why +
                     ")");
    }
    return false;
}

void KeyValueStore::MakeDailyCopy() {
    if (db == nullptr || values.empty())
        return;
    fs::path target = WithSuffix(file, ".good-" + LocalStamp("%Y%m%d"));
    std::vector<fs::path> copies = GoodCopies(file);
    if (!copies.empty() && copies.front() >= target)
        return;  // today's copy exists (or the clock went back: keep what is there)
    // Written under a temporary name and renamed, so that a copy cut off by a full disk or a kill
    // never looks like a good one.
    fs::path part = WithSuffix(target, ".part");
    std::error_code ec;
    fs::remove(part, ec);
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "VACUUM INTO ?1", -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        std::string name = part.string();
        sqlite3_bind_text(st, 1, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
        rc = sqlite3_step(st);
        rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
    }
    std::string why = rc == SQLITE_OK ? "" : ErrorText(db, rc);
    sqlite3_finalize(st);
    if (rc == SQLITE_OK)
        fs::rename(part, target, ec);
    if (rc != SQLITE_OK || ec) {
        fs::remove(part, ec);
        Log::Warning("progress store: could not make the good copy " + Quoted(target) + " (" +
                     (rc != SQLITE_OK ? why : ec.message()) + "); the older copies are kept");
        return;
    }
    copies.insert(copies.begin(), target);
    for (std::size_t i = BackupsKept; i < copies.size(); ++i)
        fs::remove(copies[i], ec);
}

bool KeyValueStore::OpenReadOnly(const fs::path& dbFile) {
    Close();
    file = dbFile;
    std::string why;
    if (!Exists(dbFile)) {
        Log::Warning("progress store: there is no profile " + Quoted(dbFile));
        return false;
    }
    if (!LoadReadOnly(dbFile, values, why)) {
        Log::Warning("progress store: cannot read the profile " + Quoted(dbFile) + " (" + why + ")");
        return false;
    }
    isOpen = true;
    return true;
}

KeyValueStore::OpenResult KeyValueStore::Classify(std::string& why) {
    int applicationId = 0, version = 0;
    int rc = QueryInt(db, "PRAGMA application_id", applicationId, why);
    if (rc == SQLITE_OK)
        rc = QueryInt(db, "PRAGMA user_version", version, why);
    if (rc != SQLITE_OK)
        return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Unavailable;
    if (applicationId != 0 && applicationId != ApplicationId) {
        why = "its application id is " + std::to_string(applicationId);
        return OpenResult::Foreign;
    }
    if (applicationId == ApplicationId) {
        if (version > SchemaVersion) {
            why = "schema " + std::to_string(version) + ", this game knows " + std::to_string(SchemaVersion);
            return OpenResult::Newer;
        }
        return OpenResult::Ok;
    }
    // Unmarked: a new, empty file, or a profile from before the marks (nothing but a kv table of our
    // shape). Anything else belongs to someone else.
    std::vector<std::string> objects;
    rc =
        Run(db, "SELECT name FROM sqlite_master WHERE name NOT LIKE 'sqlite_%' ORDER BY name", why, &objects);
    if (rc != SQLITE_OK)
        return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Unavailable;
    if (objects.empty())
        return OpenResult::Ok;
    bool damaged = false;
    std::string shapeWhy;
    if (objects == std::vector<std::string>{"kv"} && CheckShape(shapeWhy, damaged) == SQLITE_OK)
        return OpenResult::Ok;
    if (damaged && shapeWhy.empty() == false && objects == std::vector<std::string>{"kv"}) {
        why = "a table kv of another shape: " + shapeWhy;
        return OpenResult::Foreign;
    }
    why = "it holds ";
    for (std::size_t i = 0; i < objects.size() && i < 5; ++i)
        why += (i > 0 ? ", " : "") + Log::Printable(objects[i]);
    return OpenResult::Foreign;
}

KeyValueStore::OpenResult KeyValueStore::OpenWritable(std::string& why, ValueMap& into) {
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        why = ErrorText(db, rc);
        CloseConnection(true);
        return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Unavailable;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);

    // Judge the file before changing anything in it: switching the journal mode rewrites the header
    // of a file that is not yet in write-ahead mode, and a file about to be moved aside (or another
    // program's file) must keep its bytes.
    bool damaged = false;
    rc = IntegrityCheck(db, why, damaged);
    if (rc != SQLITE_OK) {
        CloseConnection(true);
        return damaged ? OpenResult::Damaged : OpenResult::Unavailable;
    }
    OpenResult kind = Classify(why);
    if (kind != OpenResult::Ok) {
        CloseConnection(true);
        return kind;
    }
    rc = CheckShape(why, damaged);
    // Both settings belong to the connection, not the file, so every open sets them again.
    if (rc == SQLITE_OK) {
        std::vector<std::string> mode;
        rc = Run(db, "PRAGMA journal_mode=WAL", why, &mode);
        if (rc == SQLITE_OK && (mode.empty() || mode[0] != "wal")) {
            why = "the journal cannot be switched to write-ahead logging";
            rc = SQLITE_CANTOPEN;
        }
        damaged = IsDamage(rc);
    }
    if (rc == SQLITE_OK) {
        rc = Run(db, "PRAGMA synchronous=NORMAL", why);
        damaged = IsDamage(rc);
    }
    if (rc == SQLITE_OK) {
        // The table and the marks in one transaction: a file is never half ours.
        static const std::string kCreate =
            "BEGIN IMMEDIATE; CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT "
            "NULL, "
            "ivalue INTEGER, tvalue TEXT); PRAGMA application_id = " +
            std::to_string(ApplicationId) + "; PRAGMA user_version = " + std::to_string(SchemaVersion) +
            "; COMMIT";
        char* error = nullptr;
        rc = sqlite3_exec(db, kCreate.c_str(), nullptr, nullptr, &error);
        if (rc != SQLITE_OK) {
            why = error != nullptr ? error : sqlite3_errstr(rc);
            std::string ignored;
            Run(db, "ROLLBACK", ignored);
        }
        sqlite3_free(error);
        damaged = IsDamage(rc);
    }
    if (rc == SQLITE_OK && !PrepareAndLoad(why, damaged, into)) {
        rc = SQLITE_ERROR;
    }
    if (rc != SQLITE_OK) {
        into.clear();
        CloseConnection(damaged);
        return damaged ? OpenResult::Damaged : OpenResult::Unavailable;
    }
    return OpenResult::Ok;
}

bool KeyValueStore::LoadReadOnly(const fs::path& from, ValueMap& into, std::string& why) {
    // A file without a write-ahead log is opened as immutable: nothing is created beside it, and it
    // works in a read-only folder. With a log present (the game runs, or was killed) the log holds
    // committed changes, so a normal read-only open that reads it comes first.
    bool hasLog = Exists(WithSuffix(from, "-wal"));
    sqlite3* own = db;  // the writable connection, if any, stays as it is
    sqlite3_stmt* ownUpsert = upsert;
    db = nullptr;
    upsert = nullptr;
    bool loaded = false;
    for (int attempt = hasLog ? 0 : 1; attempt < 2 && !loaded; ++attempt) {
        int rc = attempt == 0 ? sqlite3_open_v2(from.c_str(), &db, SQLITE_OPEN_READONLY, nullptr)
                              : sqlite3_open_v2(FileUri(from, "immutable=1").c_str(), &db,
                                                SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        bool damaged = IsDamage(rc);
        if (rc == SQLITE_OK) {
            sqlite3_busy_timeout(db, kBusyTimeoutMs);
            rc = IntegrityCheck(db, why, damaged);
            if (rc == SQLITE_OK)
                rc = CheckShape(why, damaged);
        } else {
            why = ErrorText(db, rc);
        }
        loaded = rc == SQLITE_OK && PrepareAndLoad(why, damaged, into);
        CloseConnection(true);
        if (!loaded) {
            into.clear();
            if (damaged)
                break;
        }
    }
    db = own;
    upsert = ownUpsert;
    return loaded;
}

int KeyValueStore::CheckShape(std::string& why, bool& damaged) {
    std::vector<std::string> found;
    int rc = Run(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'kv'", why, &found);
    damaged = IsDamage(rc);
    if (rc != SQLITE_OK || found.empty()) {
        return rc;
    }
    sqlite3_stmt* probe = nullptr;
    rc = sqlite3_prepare_v2(db, "SELECT key, kind, ivalue, tvalue FROM kv", -1, &probe, nullptr);
    if (rc != SQLITE_OK) {
        why = ErrorText(db, rc);
        // A table "kv" of another shape: not a profile of this game.
        damaged = true;
        return SQLITE_CORRUPT;
    }
    sqlite3_finalize(probe);
    return SQLITE_OK;
}

bool KeyValueStore::PrepareAndLoad(std::string& why, bool& damaged, ValueMap& into) {
    damaged = false;
    if (sqlite3_db_readonly(db, "main") == 1) {
        // A read-only file may be a profile that never got its table (created, then the disk filled).
        std::vector<std::string> found;
        int rc = Run(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'kv'", why, &found);
        if (rc != SQLITE_OK) {
            damaged = IsDamage(rc);
            return false;
        }
        if (found.empty()) {
            return true;
        }
    } else {
        const char* upsertSql =
            "INSERT INTO kv(key, kind, ivalue, tvalue) VALUES(?1, ?2, ?3, ?4) "
            "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, ivalue = excluded.ivalue, tvalue = "
            "excluded.tvalue";
        int rc = sqlite3_prepare_v3(db, upsertSql, -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr);
        if (rc != SQLITE_OK) {
            why = ErrorText(db, rc);
            damaged = IsDamage(rc);
            return false;
        }
    }

    sqlite3_stmt* select = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, kind, ivalue, tvalue FROM kv", -1, &select, nullptr);
    if (rc != SQLITE_OK) {
        why = ErrorText(db, rc);
        damaged = IsDamage(rc);
        return false;
    }
    RowReader reader;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        std::string key;
        Value value;
        if (reader.Read<Value, Kind>(select, 0, key, value))
            into.insert_or_assign(std::move(key), std::move(value));
    }
    if (rc != SQLITE_DONE)
        why = ErrorText(db, rc);
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) {
        damaged = IsDamage(rc);
        return false;
    }
    if (reader.unknown > 0) {
        Log::Warning("progress store: " + std::to_string(reader.unknown) + " entries of an unknown kind in " +
                     Quoted(file) + " are ignored");
    }
    return true;
}

void KeyValueStore::CloseConnection(bool skipCheckpoint) {
    if (upsert != nullptr) {
        sqlite3_finalize(upsert);
        upsert = nullptr;
    }
    if (db == nullptr)
        return;
    // Closing the last connection normally folds the log into the main file. For a file about to be
    // moved aside that would rewrite it; leave the damaged pair exactly as it was found.
    if (skipCheckpoint)
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close(db);
    db = nullptr;
}

bool KeyValueStore::Close() {
    if (batchDepth > 0) {
        Log::Warning("progress store: closed inside a batch; its changes are saved now");
        batchDepth = 0;
    }
    bool saved = Flush(false);
    if (!saved) {
        Log::Error("progress store: the final save failed: " + Changes(unsaved.size()) +
                   " of this run could not be saved to " + Quoted(file) + " (" + notSavedWhy + ")" +
                   (unsaved.size() == 1 ? " and is lost" : " and are lost"));
    }
    CloseConnection(false);
    lock.Release();
    values.clear();
    unsaved.clear();
    reported.clear();
    warnedKinds.clear();
    file.clear();
    heldBy.clear();
    notSavedWhy.clear();
    isOpen = false;
    attached = false;
    canReconnect = false;
    return saved;
}

void KeyValueStore::Report(std::string_view key, const Value& value, const std::string& reading) const {
    if (reported.insert(std::string(key)).second) {
        Log::Warning("progress store: \"" + Log::Printable(key) + "\" holds " + value.flaw + "; " + reading +
                     " is used");
    }
}

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = values.find(key);
    if (it == values.end())
        return defaultValue;
    const Value& v = it->second;
    if (v.kind == Kind::Int) {
        if (!v.flaw.empty())
            Report(key, v,
                   v.usable ? std::to_string(v.intValue) : "the default " + std::to_string(defaultValue));
        return v.usable ? v.intValue : defaultValue;
    }
    // A text where a number belongs: its number when it spells one, else the default.
    int64_t wide = 0;
    bool number = v.usable && ParseWholeNumber(v.textValue, wide);
    Value shown = v;
    shown.flaw = v.usable ? "the text " + Shown(v.textValue) + " where a number belongs" : v.flaw;
    int result = number ? ClampToInt(wide) : defaultValue;
    Report(key, shown, number ? std::to_string(result) : "the default " + std::to_string(defaultValue));
    return result;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = values.find(key);
    if (it == values.end())
        return std::string(defaultValue);
    const Value& v = it->second;
    if (v.kind == Kind::Text) {
        if (!v.usable)
            Report(key, v, "the default " + Shown(defaultValue));
        return v.usable ? v.textValue : std::string(defaultValue);
    }
    Value shown = v;
    if (!v.usable) {
        Report(key, v, "the default " + Shown(defaultValue));
        return std::string(defaultValue);
    }
    shown.flaw = "the number " + std::to_string(v.intValue) + " where a text belongs";
    Report(key, shown, Shown(std::to_string(v.intValue)));
    return std::to_string(v.intValue);
}

bool KeyValueStore::HasKey(std::string_view key) const {
    return values.find(key) != values.end();
}

void KeyValueStore::SetInt(std::string_view key, int value) {
    Store(key, Value{Kind::Int, value, {}, true, {}});
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    Store(key, Value{Kind::Text, 0, std::string(value), true, {}});
}

void KeyValueStore::Store(std::string_view key, Value value) {
    auto it = values.find(key);
    if (it == values.end()) {
        it = values.emplace(std::string(key), std::move(value)).first;
    } else {
        it->second = std::move(value);
    }
    if (!reported.empty())
        reported.erase(it->first);
    if (!attached)
        return;
    unsaved.insert(it->first);
    if (db == nullptr || batchDepth > 0)
        return;  // running from memory (Save says so and tries again), or the batch's end writes
    WriteWaiting(it->first);
}

void KeyValueStore::BeginBatch() {
    ++batchDepth;
}

bool KeyValueStore::EndBatch() {
    if (batchDepth == 0) {
        Log::Warning("progress store: EndBatch without a BeginBatch is ignored");
        return unsaved.empty();
    }
    if (--batchDepth > 0 || unsaved.empty())
        return true;
    if (db == nullptr)
        return false;
    return WriteWaiting(*unsaved.begin());
}

bool KeyValueStore::WriteWaiting(const std::string& key) {
    std::string why;
    std::size_t waiting = unsaved.size();
    if (WritePending(why)) {
        if (waiting > 1 && refusedWaiting) {
            Log::Plain("progress store: " + Changes(waiting) +
                       " that could not be written earlier are saved now");
        }
        refusedWaiting = false;
        return true;
    }
    notSavedWhy = why;
    refusedWaiting = true;
    Log::Warning("progress store: could not save \"" + Log::Printable(key) + "\" to " + Quoted(file) + " (" +
                 why + "); " + Changes(unsaved.size()) +
                 " waiting in memory, tried again with every later change and at every save");
    return false;
}

void KeyValueStore::Notify(WritePhase phase, const std::string& key, const Value& value) const {
    if (!writeObserver)
        return;
    writeObserver(phase,
                  Entry{key, value.kind, value.kind == Kind::Int ? value.intValue : 0, value.textValue});
}

bool KeyValueStore::WriteRow(const std::string& key, const Value& value, int& rc, std::string& why) {
    // Only bound parameters: keys and texts come from item ids and the player's name.
    sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert, 2, static_cast<int>(value.kind));
    if (value.kind == Kind::Int) {
        sqlite3_bind_int(upsert, 3, value.intValue);
        sqlite3_bind_null(upsert, 4);
    } else {
        sqlite3_bind_null(upsert, 3);
        sqlite3_bind_text(upsert, 4, value.textValue.data(), static_cast<int>(value.textValue.size()),
                          SQLITE_STATIC);
    }
    int stepped = sqlite3_step(upsert);
    bool ok = stepped == SQLITE_DONE;
    rc = ok ? SQLITE_OK : stepped;
    if (!ok)
        why = ErrorText(db, stepped);
    sqlite3_reset(upsert);
    sqlite3_clear_bindings(upsert);
    return ok;
}

// Writes every waiting change: one row on its own commits by itself, several go in one transaction
// so that they reach the file together or not at all.
bool KeyValueStore::WritePending(std::string& why) {
    if (unsaved.empty())
        return true;
    if (db == nullptr) {
        why = notSavedWhy;
        return false;
    }
    for (const std::string& key : unsaved)
        Notify(WritePhase::Begin, key, values[key]);
    int rc = SQLITE_OK;
    bool several = unsaved.size() > 1;
    if (several)
        rc = Run(db, "BEGIN IMMEDIATE", why);
    for (auto it = unsaved.begin(); rc == SQLITE_OK && it != unsaved.end(); ++it)
        WriteRow(*it, values[*it], rc, why);
    if (several && rc == SQLITE_OK)
        rc = Run(db, "COMMIT", why);
    if (rc != SQLITE_OK) {
        if (several && !sqlite3_get_autocommit(db)) {
            std::string ignored;
            Run(db, "ROLLBACK", ignored);
        }
        for (const std::string& key : unsaved)
            Notify(WritePhase::Refused, key, values[key]);
        // The integrity check at open cannot see everything (rows out of order within a page have
        // passed it): such a file refuses every write as damaged, and retrying would fail for ever.
        if (IsDamage(rc) && !replacingDamaged)
            return ReplaceDamagedFile(why);
        return false;
    }
    for (const std::string& key : unsaved)
        Notify(WritePhase::Committed, key, values[key]);
    unsaved.clear();
    return true;
}

bool KeyValueStore::ReplaceDamagedFile(std::string& why) {
    const std::string damageWhy = why;
    replacingDamaged = true;
    CloseConnection(true);
    std::string moveError;
    fs::path moved = MoveAside(file, moveError);
    bool written = false;
    if (moved.empty()) {
        notSavedWhy = why = "the damaged profile could not be moved aside (" + moveError + ")";
    } else {
        ValueMap onDisk;  // empty: the file is new
        OpenResult result = OpenWritable(why, onDisk);
        if (result != OpenResult::Ok) {
            notSavedWhy = why;
            canReconnect = result == OpenResult::Unavailable;
        } else {
            // Memory holds every value the file held (all were read at the open) and every change
            // since, so all of it goes into the fresh file.
            for (const auto& [key, value] : values)
                if (value.usable)
                    unsaved.insert(key);
            written = WritePending(why);
        }
    }
    replacingDamaged = false;
    Log::Warning("progress store: the profile " + Quoted(file) + " turned out damaged when written (" +
                 damageWhy + ")" +
                 (moved.empty() ? "; it is left as it is and progress of this run is kept in memory only"
                                : "; it was moved aside to " + Quoted(moved) +
                                      (written ? " and a fresh profile holds every value of this run (" +
                                                     std::to_string(values.size()) + " entries)"
                                               : " and a fresh profile cannot be written (" + why + ")")));
    return written;
}

bool KeyValueStore::Reconnect() {
    std::string why;
    ValueMap onDisk;  // what the file holds is older than memory: memory started from it
    lock.Release();
    if (!lock.Acquire(file)) {
        notSavedWhy = "the profile is in use by " + lock.HolderText();
        return false;
    }
    OpenResult result = OpenWritable(why, onDisk);
    if (result != OpenResult::Ok) {
        notSavedWhy = why;
        canReconnect = result == OpenResult::Unavailable;
        return false;
    }
    canReconnect = false;
    isOpen = true;
    Log::Plain("progress store: the profile " + Quoted(file) + " can be written again");
    return true;
}

bool KeyValueStore::Save() {
    return Flush(true);
}

bool KeyValueStore::Flush(bool report) {
    if (!attached || batchDepth > 0)
        return true;  // a batch reaches the file whole, at its end
    if (db == nullptr && canReconnect && !unsaved.empty())
        Reconnect();
    std::string why;
    std::size_t waiting = unsaved.size();
    if (!WritePending(why)) {
        if (db != nullptr)
            notSavedWhy = why;
        refusedWaiting = true;
        if (report)
            Log::Warning("progress store: could not save to " + Quoted(file) + " (" + notSavedWhy + "); " +
                         Changes(unsaved.size()) + " waiting in memory");
        return false;
    }
    if (waiting > 0)
        Log::Plain("progress store: " + Changes(waiting) +
                   " that could not be written earlier are saved now");
    refusedWaiting = false;
    if (db == nullptr)
        return true;
    int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK && warnedKinds.insert(Primary(rc)).second) {
        Log::Warning("progress store: could not fold the log into " + Quoted(file) + " (" +
                     ErrorText(db, rc) + "); the changes are safe in " + Quoted(WithSuffix(file, "-wal")));
    }
    return true;
}

std::vector<KeyValueStore::Entry> KeyValueStore::All() const {
    std::vector<Entry> out;
    out.reserve(values.size());
    for (const auto& [key, value] : values) {
        out.push_back(Entry{key, value.kind, value.kind == Kind::Int ? value.intValue : 0, value.textValue});
    }
    return out;
}

}  // namespace qv
