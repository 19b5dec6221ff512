#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace kx {

class SQLite;

// A persistent store of string values (any bytes) addressed by two unsigned
// 32-bit keys, kept in one SQLite table.
//
// The whole table is held in memory. Every change updates memory at once and
// leaves one pending operation per touched pair; save() writes them in one
// transaction, ordered by key0 then key1, and the destructor saves what is
// still pending. So memory always shows the state after all pending
// operations and the table shows the state of the last successful save.
//
// The table name is pasted into SQL, so it must be a plain identifier
// (SQLite::isValidIdentifier); a store given any other name is refused: it
// logs one line, works in memory only and every save reports failure.
// Values and keys are always bound, never pasted.
//
// Main thread only; no locking.
class KVStorage2D {
public:
    using InnerMap = std::map<uint32_t, std::string>;

    struct OptBlockKey {
        uint32_t key0 = 0;
        uint32_t key1 = 0;
        bool operator<(const OptBlockKey& other) const {
            return key0 != other.key0 ? key0 < other.key0 : key1 < other.key1;
        }
    };
    enum : uint8_t { kOptWrite = 0, kOptDelete = 1 };
    struct OptBlock {
        uint8_t opt = kOptWrite;
        std::string value;  // empty for a delete
    };

    // Creates the table when it is missing and loads it.
    KVStorage2D(std::shared_ptr<SQLite> connection, const std::string& tableName);
    // The same on the framework's database (SQLInstance).
    explicit KVStorage2D(const std::string& tableName);
    ~KVStorage2D();
    KVStorage2D(const KVStorage2D&) = delete;
    KVStorage2D& operator=(const KVStorage2D&) = delete;

    // Whether the name was accepted and the table could be created.
    bool isUsable() const { return _usable; }
    const std::string& getTableName() const { return _tableName; }

    bool tableCreateIf();
    // Replaces memory with the table's rows; false when they cannot be read.
    bool load();

    // Stores the value (nothing when the pair already holds exactly it) and
    // makes the pair's pending operation a write of it.
    void set(uint32_t key0, uint32_t key1, const std::string& value);
    void set(uint32_t key0, uint32_t key1, const char* value) {
        set(key0, key1, std::string(value ? value : ""));
    }
    void set(uint32_t key0, uint32_t key1, int value);
    void set(uint32_t key0, uint32_t key1, unsigned int value);
    // Written with enough digits to read back the same float.
    void set(uint32_t key0, uint32_t key1, float value);
    void set(uint32_t key0, uint32_t key1, bool value);  // the text 1 or 0

    // False (out untouched) when the pair is absent.
    bool get(uint32_t key0, uint32_t key1, std::string& out) const;
    bool get(uint32_t key0, uint32_t key1, int& out) const;
    bool get(uint32_t key0, uint32_t key1, unsigned int& out) const;
    bool get(uint32_t key0, uint32_t key1, float& out) const;
    // True exactly when the text converts to the integer 1.
    bool get(uint32_t key0, uint32_t key1, bool& out) const;

    bool remove(uint32_t key0, uint32_t key1);
    bool remove(uint32_t key0);
    bool removeAll();
    // Empties memory, the pending operations and the table at once.
    bool reset();
    bool tableClear();
    // Stores the value and writes it to the table at once, outside any
    // transaction; a pending operation of the pair is dropped, since the
    // import is now the newer state.
    bool import(uint32_t key0, uint32_t key1, const std::string& value);
    bool optDoit(const OptBlockKey& key, const OptBlock& block);
    // Writes the pending operations in one transaction. On any failure the
    // transaction is rolled back, the pending operations are kept for a
    // later save and false is returned. True when nothing was pending.
    bool save();

    InnerMap::iterator begin(uint32_t key0);
    InnerMap::iterator end(uint32_t key0);
    InnerMap::const_iterator begin(uint32_t key0) const;
    InnerMap::const_iterator end(uint32_t key0) const;

    const std::map<uint32_t, InnerMap>& getData() const { return _data; }
    const std::map<OptBlockKey, OptBlock>& getPendingOperations() const { return _pending; }

private:
    void open();
    std::string quotedTable() const;

    std::string _tableName;
    std::shared_ptr<SQLite> _connection;
    std::map<uint32_t, InnerMap> _data;
    std::map<OptBlockKey, OptBlock> _pending;  // at most one per pair; the latest change wins
    bool _usable = false;
};

}  // namespace kx
