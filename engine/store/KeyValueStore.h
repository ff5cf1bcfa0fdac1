#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/ProfileLock.h"

struct sqlite3;
struct sqlite3_stmt;

namespace qv {

/// The game's stored settings: a persistent key–value store of 32-bit integers and texts, kept in
/// one SQLite file (the player's profile).
///
/// Every value lives in memory as well as on disk, so reads never touch the file and a write that
/// the disk refuses (full disk, read-only folder, file taken away) keeps the new value for the rest
/// of the run. Each Set is its own committed transaction: once it returns, the value survives the
/// process being killed. A change the disk refused waits in memory and is tried again with every
/// later Set and every Save; each refusal is a warning that says how many changes are waiting, and
/// a Close that still cannot save them is an error line. Nothing here throws or crashes.
///
/// Whose file it is: a profile is marked (`application_id` = ApplicationId, `user_version` =
/// SchemaVersion). Another program's SQLite file is never written to; a profile of a newer schema is
/// only read. One process at a time holds a profile (ProfileLock); a second one reads it and writes
/// nothing.
///
/// Damage: a profile that fails SQLite's integrity check is renamed aside (never deleted), every row
/// that still reads is salvaged into a fresh profile, and rows of the newest good copy fill in what
/// could not be read. A file whose damage only shows when it is written (the integrity check passes, the
/// write is refused as damaged) is renamed aside the same way at that write, and a fresh profile
/// receives every value in memory (all of the file's, read at the open, and this run's). Good copies
/// ("<file>.good-YYYYMMDD", at most BackupsKept, at most one a day) are made with VACUUM INTO when a sound
/// profile opens.
///
/// Values of the wrong type (a text, a fraction or nothing where a number belongs, a number where a
/// text belongs) are read as the nearest value of the right type, or the caller's default when
/// there is none, with one warning per key naming key and value.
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

    /// What a write observer is told about one key (see SetWriteObserver).
    enum class WritePhase {
        Begin,      ///< the key's value is about to be written
        Committed,  ///< the write is committed: it survives the process being killed
        Refused     ///< the disk refused it: the value waits in memory
    };
    /// Called for every key the store writes to its file, in the order of the writes.
    using WriteObserver = std::function<void(WritePhase phase, const Entry& entry)>;

    /// File name of the profile inside a profile folder.
    static constexpr const char* ProfileFileName = "profile.db";
    /// `PRAGMA application_id` of every profile this game writes ("QVKV").
    static constexpr int ApplicationId = 0x51564B56;
    /// `PRAGMA user_version`: the schema of the profile this code writes.
    static constexpr int SchemaVersion = 1;
    /// Good copies of the profile kept beside it.
    static constexpr int BackupsKept = 3;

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
    /// Closes the file (see Close), if one is open.
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    /// Closes what was open, then takes the profile's lock and opens `dbFile` for reading and
    /// writing, creating it and its folders when missing, and loads every value into memory.
    ///
    /// Returns true when later writes reach the file. A damaged profile is renamed to
    /// "<file>.damaged-<YYYYMMDD-HHMMSS>" (its -wal and -shm files alike), its readable rows (and
    /// the newest good copy's) go into a fresh profile, and one warning says what was kept (true).
    /// Each of these gives one warning and false, runs from memory and leaves the file exactly as it
    /// was: another process holds the lock (its values are read; HeldBy names it), the file is
    /// another program's SQLite database (nothing is read), it is of a newer schema (read only),
    /// it cannot be written (read-only folder, full disk; what it holds is read where possible).
    /// Changes made while running from memory count as waiting (PendingChanges); Save tries to
    /// reach the file again unless the lock, a foreign or a newer file stands in the way.
    bool Open(const std::filesystem::path& dbFile);

    /// Closes what was open, then loads every value of an existing `dbFile` without writing to it or
    /// creating anything, and without taking the lock (dump tools). Returns false, with a warning,
    /// when the file is missing, unreadable or damaged; the store is then empty. Later Sets only
    /// change memory and are never reported.
    bool OpenReadOnly(const std::filesystem::path& dbFile);

    /// The final save: saves (see Save), closes the file, lets the lock go and forgets every value:
    /// the store is an empty in-memory store again. Returns false, after one error line naming how
    /// many changes are lost, when changes of this run never reached the file. Safe to call when
    /// nothing is open (true).
    bool Close();

    /// True while a profile file is attached: Open or OpenReadOnly read it (or created it).
    bool IsOpen() const { return isOpen; }
    /// True while changes are written to the profile file. False for in-memory and read-only
    /// stores and after Open fell back to memory.
    bool IsPersistent() const { return db != nullptr; }
    /// The file given to the last Open/OpenReadOnly; empty when none.
    const std::filesystem::path& File() const { return file; }
    /// After Open found the profile locked: who holds it ("process 1234 (quorvex)"); else empty.
    const std::string& HeldBy() const { return heldBy; }
    /// Changes of this run that have not reached the file yet (0 for in-memory stores).
    std::size_t PendingChanges() const { return unsaved.size(); }

    /// The integer stored under `key`, or `defaultValue` when the key is absent or holds no number.
    /// A text that spells a whole number, a fraction (rounded) and a number beyond 32 bits (clamped)
    /// are read as the nearest integer; any of these logs one warning for the key.
    int GetInt(std::string_view key, int defaultValue) const;
    /// Stores `value` under `key` (replacing a text there) and commits it at once, together with
    /// every change that is still waiting.
    void SetInt(std::string_view key, int value);
    /// The text stored under `key`, or `defaultValue` when the key is absent or holds nothing. An
    /// integer there is read as its decimal text, with one warning for the key.
    std::string GetString(std::string_view key, std::string_view defaultValue) const;
    /// Stores `value` under `key` (replacing an integer there) and commits it at once, together
    /// with every change that is still waiting. Any bytes are kept as given.
    void SetString(std::string_view key, std::string_view value);
    /// True when `key` holds a value of either kind.
    bool HasKey(std::string_view key) const;

    /// Starts a batch: until the matching EndBatch, Sets change memory only, and EndBatch commits
    /// them in one transaction, so that a process killed at any moment leaves either every change
    /// of the batch in the file or none. Batches nest; only the outermost EndBatch writes. Save
    /// waits for the batch too. Reads see the new values at once.
    void BeginBatch();
    /// Ends a batch (see BeginBatch). The outermost one commits the batch's changes (and any that
    /// were still waiting) together; returns false when the disk refused them (they wait in memory,
    /// as after a refused Set). An EndBatch without a BeginBatch is logged and does nothing.
    bool EndBatch();
    /// True between BeginBatch and its matching EndBatch.
    bool InBatch() const { return batchDepth > 0; }

    /// Flushes to the profile file: writes every change that is waiting, then checkpoints the
    /// write-ahead log into the main file. Called when the app gains or loses focus and by Close.
    /// Returns true when nothing is waiting; otherwise one warning says how many changes wait and
    /// why. Does nothing for a plain in-memory or a read-only store (true).
    bool Save();

    /// Every stored key with its value, sorted by key (byte order). A value of the wrong type is
    /// listed as the kind it was stored as.
    std::vector<Entry> All() const;

    /// Sets (or, with an empty function, removes) the observer told of every write to the file.
    /// For crash-test tools; the observer must not call the store.
    void SetWriteObserver(WriteObserver observer) { writeObserver = std::move(observer); }

  private:
    struct Value {
        Kind kind = Kind::Int;
        int intValue = 0;
        std::string textValue;
        bool usable = true;  // false: the stored form gives no value of its kind (the default is read)
        std::string flaw;    // what was wrong with the stored form, for the warning; empty when sound
    };
    using ValueMap = std::map<std::string, Value, std::less<>>;
    enum class OpenResult { Ok, Damaged, Foreign, Newer, Unavailable };

    OpenResult OpenWritable(std::string& why, ValueMap& into);
    OpenResult Classify(std::string& why);
    bool LoadReadOnly(const std::filesystem::path& from, ValueMap& into, std::string& why);
    int CheckShape(std::string& why, bool& damaged);
    bool PrepareAndLoad(std::string& why, bool& damaged, ValueMap& into);
    bool Recover(const std::string& damageWhy);
    bool RestoreNewestCopy(ValueMap& into, std::filesystem::path& from);
    void MakeDailyCopy();
    bool Reconnect();
    bool ReplaceDamagedFile(std::string& why);
    bool WriteRow(const std::string& key, const Value& value, int& rc, std::string& why);
    bool WritePending(std::string& why);
    bool WriteWaiting(const std::string& key);
    bool Flush(bool report);
    void Store(std::string_view key, Value value);
    void Report(std::string_view key, const Value& value, const std::string& reading) const;
    void CloseConnection(bool skipCheckpoint);
    void Notify(WritePhase phase, const std::string& key, const Value& value) const;

    ValueMap values;
    std::set<std::string, std::less<>> unsaved;           // changes that have not reached the file
    mutable std::set<std::string, std::less<>> reported;  // keys whose bad stored form was logged
    std::set<int> warnedKinds;                            // checkpoint failures already logged
    std::filesystem::path file;
    std::string heldBy;
    std::string notSavedWhy;  // why waiting changes cannot be written, for the reports
    ProfileLock lock;
    WriteObserver writeObserver;
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    bool isOpen = false;
    bool attached = false;          // changes are meant for a file (Open was called): count the waiting ones
    bool canReconnect = false;      // running from memory only because the file could not be written
    int batchDepth = 0;             // open BeginBatch calls: writes wait for the outermost EndBatch
    bool refusedWaiting = false;    // some waiting change was refused by the disk
    bool replacingDamaged = false;  // ReplaceDamagedFile runs: a second damage is not chased
};

}  // namespace qv
