#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace qv {

/// The game's stored settings: a persistent key–value store of 32-bit integers and texts, kept in
/// one SQLite file (the player's profile).
///
/// Every value lives in memory as well as on disk, so reads never touch the file and a write that
/// the disk refuses (full disk, read-only folder, file taken away) keeps the new value for the rest
/// of the run. Each Set is its own committed transaction: once it returns, the value survives the
/// process being killed. A profile that SQLite reports as damaged is renamed aside (never deleted)
/// and the game starts from defaults. Nothing here throws or crashes; every failure is one log
/// warning per kind and the store keeps working from memory.
///
/// File format (what a saved profile holds): one table
/// `kv(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, ivalue INTEGER, tvalue TEXT)`,
/// kind 0 = integer in ivalue, kind 1 = text in tvalue; write-ahead journal. Copy a live profile
/// only with SQLite's `VACUUM INTO`; never delete its -wal file (that loses committed changes).
///
/// Main thread only. A store that was never opened works as a plain in-memory store.
class KeyValueStore {
  public:
    /// What a stored value is.
    enum class Kind { Int = 0, Text = 1 };

    /// One stored key and its value, as All() lists them.
    struct Entry {
        std::string key;
        Kind kind = Kind::Int;
        int intValue = 0;       ///< The value when kind is Int, else 0.
        std::string textValue;  ///< The value when kind is Text, else empty.
    };

    /// File name of the profile inside a profile folder.
    static constexpr const char* ProfileFileName = "profile.db";

    /// The store the game reads and writes its progress through. Lives for the whole process; it
    /// is an in-memory store until someone calls Open on it at start-up.
    static KeyValueStore& Main();

    /// The folder the profile lives in when the game is given none: $XDG_DATA_HOME/quorvex when
    /// that variable holds an absolute path, else ~/.local/share/quorvex. Does not create it.
    static std::filesystem::path DefaultProfileFolder();

    /// The profile file inside `folder` (folder / ProfileFileName).
    static std::filesystem::path ProfileFileIn(const std::filesystem::path& folder);

    /// An unopened, in-memory store.
    KeyValueStore();
    /// Saves and closes the file, if one is open.
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    /// Closes what was open, then opens `dbFile` for reading and writing, creating it and its
    /// folders when missing, and loads every value into memory.
    ///
    /// Returns true when later writes reach the file. A damaged profile is renamed to
    /// "<file>.damaged-<YYYYMMDD-HHMMSS>" (its -wal and -shm files alike), one warning names the new
    /// file, and a fresh profile is started (true). When the file cannot be written (read-only
    /// folder, full disk, locked by another process) the values it holds are still read where
    /// possible, one warning is logged, the store runs from memory and Open returns false; the file
    /// is left exactly as it was. The store is usable after either result.
    bool Open(const std::filesystem::path& dbFile);

    /// Closes what was open, then loads every value of an existing `dbFile` without writing to it or
    /// creating anything (dump tools). Returns false, with a warning, when the file is missing,
    /// unreadable or damaged; the store is then empty. Later Sets only change memory.
    bool OpenReadOnly(const std::filesystem::path& dbFile);

    /// Saves (see Save), closes the file and forgets every value: the store is an empty in-memory
    /// store again. Safe to call when nothing is open.
    void Close();

    /// True while a profile file is attached: Open or OpenReadOnly read it (or created it).
    bool IsOpen() const { return isOpen; }
    /// True while changes are written to the profile file. False for in-memory and read-only
    /// stores and after Open fell back to memory.
    bool IsPersistent() const { return db != nullptr; }
    /// The file given to the last Open/OpenReadOnly; empty when none.
    const std::filesystem::path& File() const { return file; }

    /// The integer stored under `key`, or `defaultValue` when the key is absent or holds a text.
    int GetInt(std::string_view key, int defaultValue) const;
    /// Stores `value` under `key` (replacing a text there) and commits it at once.
    void SetInt(std::string_view key, int value);
    /// The text stored under `key`, or `defaultValue` when the key is absent or holds an integer.
    std::string GetString(std::string_view key, std::string_view defaultValue) const;
    /// Stores `value` under `key` (replacing an integer there) and commits it at once. Any bytes
    /// are kept as given.
    void SetString(std::string_view key, std::string_view value);
    /// True when `key` holds a value of either kind.
    bool HasKey(std::string_view key) const;

    /// Flushes to the profile file: retries every change the disk refused earlier, then checkpoints
    /// the write-ahead log into the main file. Called when the app gains or loses focus and on
    /// Close. Does nothing for a store that is not persistent.
    void Save();

    /// Every stored key with its value, sorted by key (byte order).
    std::vector<Entry> All() const;

  private:
    struct Value {
        Kind kind = Kind::Int;
        int intValue = 0;
        std::string textValue;
    };
    enum class OpenResult { Ok, Damaged, Unavailable };

    OpenResult OpenWritable(std::string& why);
    bool LoadReadOnly(std::string& why);
    int CheckShape(std::string& why, bool& damaged);
    bool PrepareAndLoad(std::string& why, bool& damaged);
    bool WriteRow(const std::string& key, const Value& value, int& rc, std::string& why);
    void Store(std::string_view key, Value value);
    void WarnOnce(int rc, const std::string& text);
    void CloseConnection(bool skipCheckpoint);

    std::map<std::string, Value, std::less<>> values;
    std::set<std::string, std::less<>> unsaved;  // keys whose last write the disk refused
    std::set<int> warnedKinds;                   // primary SQLite result codes already logged
    std::filesystem::path file;
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    bool isOpen = false;
};

}  // namespace qv
