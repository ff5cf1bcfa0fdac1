#include "engine/store/KeyValueStore.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <limits>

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

std::string LocalStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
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

// PRAGMA quick_check: SQLite answers a single "ok" row for a sound file.
int QuickCheck(sqlite3* db, std::string& why, bool& damaged) {
    std::vector<std::string> rows;
    int rc = Run(db, "PRAGMA quick_check", why, &rows);
    damaged = IsDamage(rc);
    if (rc == SQLITE_OK && (rows.size() != 1 || rows[0] != "ok")) {
        damaged = true;
        why = rows.empty() ? "integrity check gave no answer" : "integrity check: " + rows[0];
        return SQLITE_CORRUPT;
    }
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
    warnedKinds.clear();

    std::error_code ec;
    fs::path folder = dbFile.parent_path();
    if (!folder.empty())
        fs::create_directories(folder, ec);
    if (ec) {
        Log::Warning("progress store: cannot create the profile folder " + Quoted(folder) + " (" +
                     ec.message() + "); progress of this run is kept in memory only");
        return false;
    }

    std::string why;
    bool hadLog = Exists(WithSuffix(dbFile, "-wal"));
    bool hadShm = Exists(WithSuffix(dbFile, "-shm"));
    OpenResult result = OpenWritable(why);
    if (result == OpenResult::Damaged) {
        // Reading the file made SQLite create its log files; they hold nothing of the player's.
        if (!hadLog) {
            fs::remove(WithSuffix(dbFile, "-wal"), ec);
        }
        if (!hadShm) {
            fs::remove(WithSuffix(dbFile, "-shm"), ec);
        }
        std::string moveError;
        fs::path moved = MoveAside(dbFile, moveError);
        if (moved.empty()) {
            Log::Warning("progress store: the profile " + Quoted(dbFile) + " is damaged (" + why +
                         ") and could not be moved aside (" + moveError +
                         "); it is left untouched and progress of this run is kept in memory only");
            return false;
        }
        Log::Warning("progress store: the profile " + Quoted(dbFile) + " could not be read (" + why +
                     "); it was moved aside to " + Quoted(moved) +
                     " and the game starts with default progress");
        result = OpenWritable(why);
        if (result == OpenResult::Damaged)
            result = OpenResult::Unavailable;
    }
    if (result == OpenResult::Ok) {
        isOpen = true;
        Log::Plain("progress store: " + dbFile.string());
        return true;
    }

    // The file cannot be written: still show the player the progress it holds, where possible.
    std::string outcome = "; progress of this run is kept in memory only";
    if (Exists(dbFile)) {
        std::string readWhy;
        isOpen = LoadReadOnly(readWhy);
        outcome = isOpen ? "; its progress was read, but progress of this run is kept in memory only"
                         : "; it could not be read either (" + readWhy + "), and the game runs from memory";
    }
    Log::Warning("progress store: cannot write the profile " + Quoted(dbFile) + " (" + why + ")" + outcome);
    return false;
}

bool KeyValueStore::OpenReadOnly(const fs::path& dbFile) {
    Close();
    file = dbFile;
    warnedKinds.clear();
    std::string why;
    if (!Exists(dbFile)) {
        Log::Warning("progress store: there is no profile " + Quoted(dbFile));
        return false;
    }
    if (!LoadReadOnly(why)) {
        Log::Warning("progress store: cannot read the profile " + Quoted(dbFile) + " (" + why + ")");
        return false;
    }
    isOpen = true;
    return true;
}

KeyValueStore::OpenResult KeyValueStore::OpenWritable(std::string& why) {
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        why = ErrorText(db, rc);
        CloseConnection(true);
        return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Unavailable;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);

    // Judge the file before changing anything in it: switching the journal mode rewrites the header
    // of a file that is not yet in write-ahead mode, and a file about to be moved aside must keep
    // its bytes.
    bool damaged = false;
    rc = QuickCheck(db, why, damaged);
    if (rc == SQLITE_OK) {
        rc = CheckShape(why, damaged);
    }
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
        rc = Run(db,
                 "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
                 "ivalue INTEGER, tvalue TEXT)",
                 why);
        damaged = IsDamage(rc);
    }
    if (rc == SQLITE_OK && !PrepareAndLoad(why, damaged)) {
        rc = SQLITE_ERROR;
    }
    if (rc != SQLITE_OK) {
        values.clear();
        CloseConnection(damaged);
        return damaged ? OpenResult::Damaged : OpenResult::Unavailable;
    }
    return OpenResult::Ok;
}

bool KeyValueStore::LoadReadOnly(std::string& why) {
    // A file without a write-ahead log is opened as immutable: nothing is created beside it, and it
    // works in a read-only folder. With a log present (the game runs, or was killed) the log holds
    // committed changes, so a normal read-only open that reads it comes first.
    bool hasLog = Exists(WithSuffix(file, "-wal"));
    for (int attempt = hasLog ? 0 : 1; attempt < 2; ++attempt) {
        int rc = attempt == 0 ? sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr)
                              : sqlite3_open_v2(FileUri(file, "immutable=1").c_str(), &db,
                                                SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        bool damaged = IsDamage(rc);
        if (rc == SQLITE_OK) {
            sqlite3_busy_timeout(db, kBusyTimeoutMs);
            rc = QuickCheck(db, why, damaged);
            if (rc == SQLITE_OK) {
                rc = CheckShape(why, damaged);
            }
        } else {
            why = ErrorText(db, rc);
        }
        bool loaded = rc == SQLITE_OK && PrepareAndLoad(why, damaged);
        CloseConnection(true);
        if (loaded)
            return true;
        values.clear();
        if (damaged)
            return false;
    }
    return false;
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

bool KeyValueStore::PrepareAndLoad(std::string& why, bool& damaged) {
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
    int unknown = 0;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        const unsigned char* key = sqlite3_column_text(select, 0);
        if (key == nullptr)
            continue;
        std::string keyText(reinterpret_cast<const char*>(key),
                            static_cast<size_t>(sqlite3_column_bytes(select, 0)));
        Value value;
        switch (sqlite3_column_int(select, 1)) {
            case static_cast<int>(Kind::Int): {
                int64_t wide = sqlite3_column_int64(select, 2);
                value.kind = Kind::Int;
                value.intValue = static_cast<int>(std::clamp<int64_t>(wide, std::numeric_limits<int>::min(),
                                                                      std::numeric_limits<int>::max()));
                break;
            }
            case static_cast<int>(Kind::Text): {
                const unsigned char* text = sqlite3_column_text(select, 3);
                value.kind = Kind::Text;
                if (text != nullptr) {
                    value.textValue.assign(reinterpret_cast<const char*>(text),
                                           static_cast<size_t>(sqlite3_column_bytes(select, 3)));
                }
                break;
            }
            default:
                ++unknown;
                continue;
        }
        values.insert_or_assign(std::move(keyText), std::move(value));
    }
    if (rc != SQLITE_DONE)
        why = ErrorText(db, rc);
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) {
        damaged = IsDamage(rc);
        return false;
    }
    if (unknown > 0) {
        Log::Warning("progress store: " + std::to_string(unknown) + " entries of an unknown kind in " +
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

void KeyValueStore::Close() {
    if (db != nullptr) {
        Save();
        CloseConnection(false);
    }
    values.clear();
    unsaved.clear();
    file.clear();
    isOpen = false;
}

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = values.find(key);
    if (it == values.end() || it->second.kind != Kind::Int)
        return defaultValue;
    return it->second.intValue;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = values.find(key);
    if (it == values.end() || it->second.kind != Kind::Text)
        return std::string(defaultValue);
    return it->second.textValue;
}

bool KeyValueStore::HasKey(std::string_view key) const {
    return values.find(key) != values.end();
}

void KeyValueStore::SetInt(std::string_view key, int value) {
    Store(key, Value{Kind::Int, value, {}});
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    Store(key, Value{Kind::Text, 0, std::string(value)});
}

void KeyValueStore::Store(std::string_view key, Value value) {
    auto it = values.find(key);
    if (it == values.end()) {
        it = values.emplace(std::string(key), std::move(value)).first;
    } else {
        it->second = std::move(value);
    }
    if (db == nullptr)
        return;
    int rc = SQLITE_OK;
    std::string why;
    if (WriteRow(it->first, it->second, rc, why)) {
        if (!unsaved.empty())
            unsaved.erase(it->first);
        return;
    }
    unsaved.insert(it->first);
    WarnOnce(rc, "progress store: could not save \"" + it->first + "\" to " + Quoted(file) + " (" + why +
                     "); changes are kept in memory and saved again later");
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

void KeyValueStore::WarnOnce(int rc, const std::string& text) {
    if (warnedKinds.insert(Primary(rc)).second)
        Log::Warning(text);
}

void KeyValueStore::Save() {
    if (db == nullptr)
        return;
    std::string why;
    if (!unsaved.empty()) {
        int rc = Run(db, "BEGIN IMMEDIATE", why);
        for (auto it = unsaved.begin(); rc == SQLITE_OK && it != unsaved.end(); ++it) {
            auto found = values.find(*it);
            if (found != values.end())
                WriteRow(found->first, found->second, rc, why);
        }
        if (rc == SQLITE_OK)
            rc = Run(db, "COMMIT", why);
        if (rc != SQLITE_OK) {
            std::string ignored;
            Run(db, "ROLLBACK", ignored);
            WarnOnce(rc, "progress store: could not save to " + Quoted(file) + " (" + why +
                             "); changes are kept in memory and saved again later");
            return;
        }
        Log::Plain("progress store: " + std::to_string(unsaved.size()) +
                   " changes that could not be written earlier are saved now");
        unsaved.clear();
    }
    int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        WarnOnce(rc, "progress store: could not fold the log into " + Quoted(file) + " (" +
                         ErrorText(db, rc) + "); the changes are safe in " +
                         Quoted(WithSuffix(file, "-wal")));
    }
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
