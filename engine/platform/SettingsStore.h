#pragma once

#include <cstddef>
#include <map>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The engine's persistent key-value store: one SQLite file, by default
// "UserDefault.sqlite" under the writable path (FileUtils).
//
// - Every value keeps its type: it is stored with a type tag (int, bool,
//   float, double, string), numbers in SQLite's native integer and real
//   columns, so a float read back equals the float written, bit for bit.
// - Every set is committed at once (one autocommitted statement); nothing is
//   buffered, so there is nothing to flush. A set that leaves the stored value
//   as it was writes nothing.
// - A batch (beginBatch ... commitBatch) writes many sets as one transaction,
//   so a snapshot of many keys reaches the file whole or not at all, with one
//   sync instead of one per key. Sets inside it wait in memory (reads see
//   them). A commit that fails is rolled back whole and its values stay
//   pending: reads still see them, and the next commit, or the next set
//   outside a batch, writes all of them again in one transaction.
// - Reading a key that holds another type gives the caller's default with one
//   warning line; the stored value stays until a set replaces it (a set of any
//   type replaces both value and type). Converting silently would hide the bug
//   that stored the wrong type.
// - A file that is not a database, or a damaged one, is never wiped: it is
//   renamed to "<file>.corrupt-<yyyymmdd-hhmmss>" with one error line and a
//   fresh store is started in its place. A path that cannot be opened at all
//   (a directory, a missing folder that cannot be made) keeps the values in
//   memory for this run only, also with one error line.
//
// The file is opened on first use, not at construction. Main thread only.
class SettingsStore {
public:
    static constexpr const char* kDefaultFileName = "UserDefault.sqlite";

    enum class ValueType { None, Integer, Bool, Float, Double, String };

    static SettingsStore* getInstance();

    // --- file ---------------------------------------------------------------
    // Uses `path` from now on (empty: the default file under the writable
    // path); the current file is closed and the new one opened on next use.
    static void setFilePath(const std::string& path);
    // Closes the current file and opens `path` at once (empty: the default).
    // Returns true when the store is backed by a file, false when it fell
    // back to memory.
    static bool reopen(const std::string& path);
    // Closes the file; the next use opens the same path again.
    static void close();
    // The path set by setFilePath/reopen; empty while the default is used.
    const std::string& getFilePathOverride() const { return _pathOverride; }
    // The file in use, or the one the next use opens.
    std::string getFilePath() const;
    bool isOpen() const { return _db != nullptr; }
    // Whether values reach a file (false in the memory fallback).
    bool isPersistent() const { return _db != nullptr && !_inMemory; }

    // --- values -------------------------------------------------------------
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f);
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = std::string());

    void setIntegerForKey(const std::string& key, int value);
    void setBoolForKey(const std::string& key, bool value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);

    bool hasKey(const std::string& key);
    ValueType getValueType(const std::string& key);
    void deleteValueForKey(const std::string& key);
    // Kept for callers written against stores that buffer: sets are already
    // committed, so this does nothing.
    void flush() {}

    // --- batches ------------------------------------------------------------
    // Opens a batch; batches nest, and only the outermost commit writes.
    void beginBatch();
    // Closes a batch. The outermost one writes every pending set and delete
    // in one transaction; true when they reached the store (also when there
    // was nothing to write, and for an inner batch, which writes nothing).
    // False when the transaction failed: it is rolled back, one error line
    // says why, and the values stay pending.
    bool commitBatch();
    bool isInBatch() const { return _batchDepth > 0; }
    // Sets and deletes not yet in the store.
    size_t getPendingCount() const { return _pending.size(); }

    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

private:
    // One stored value as SQLite holds it: `type` is the ValueType it was set
    // as, `storage` the SQLite storage class of its value column.
    struct Row {
        int type = 0;
        int storage = 5;  // SQLITE_NULL
        long long integer = 0;
        double real = 0;
        std::string blob;
    };

    SettingsStore() = default;
    ~SettingsStore();

    bool ensureOpen();
    void openNow();
    bool openFile(const std::string& path, std::string& problem, bool& corrupt);
    void openMemory(const std::string& path, const std::string& problem);
    void closeNow();
    void moveAside(const std::string& path, const std::string& problem);
    // Reads the row of `key`; false when absent or unreadable.
    bool readRow(const std::string& key, Row& row);
    // Runs the bound write statement; on a damaged file recovers and retries once.
    void runWrite(const std::string& key, int type, const void* blob, size_t blobSize, long long integer,
                  double real, int storage);
    // On a damaged file: moves it aside, starts a fresh one and returns true.
    bool recoverIfDamaged(int rc, const std::string& problem);
    // The row of `key` when it holds `expected`; warns on another type.
    bool readTyped(const std::string& key, ValueType expected, Row& row);
    // Binds and runs the upsert (or, for a pending delete, the delete) of one row.
    int stepWrite(const std::string& key, const Row& row);
    // Writes every pending row in one transaction; on a damaged file
    // recovers and retries once. Pending rows are dropped only on success.
    bool commitPending();

    std::string _pathOverride;  // empty: the default file under the writable path
    std::string _openPath;      // the path the open connection was asked for
    sqlite3* _db = nullptr;
    bool _inMemory = false;  // true in the fallback for an unopenable path
    sqlite3_stmt* _select = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _delete = nullptr;
    int _batchDepth = 0;
    // Values waiting for a commit, by key (a batch's sets, or those of a
    // failed commit). A row of type None is a pending delete.
    std::map<std::string, Row> _pending;
};

}  // namespace engine
