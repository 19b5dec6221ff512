#pragma once

#include <functional>
#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace kx {

class SQLiteQuery;

// A thin SQLite connection: runs SQL and hands out the cells of the result.
// Every operation records SQLite's result code as the last result (0 = OK;
// the end of a result set, SQLite's "done", is recorded as 0 too).
//
// Shared through std::shared_ptr; the connection closes when the last owner
// lets go. Main thread only.
class SQLite {
public:
    // Called for every cell of every result row, in column order: the row's
    // column count, the column, the cell as text and its size in bytes (the
    // text may hold zero bytes; it is only valid during the call).
    using CellHandler = std::function<void(int columns, int column, const char* text, unsigned long size)>;

    SQLite() = default;
    ~SQLite();
    SQLite(const SQLite&) = delete;
    SQLite& operator=(const SQLite&) = delete;

    // Opens or creates the database file. The key is accepted for the
    // callers that pass one and is not used: the file is not encrypted.
    int open(const char* path, const char* key);
    bool isOpen() const { return _db != nullptr; }
    int getLastResult() const { return _lastResult; }
    sqlite3* getHandle() const { return _db; }
    // SQLite's text for the last error of the connection.
    std::string getLastErrorMessage() const;

    // Prepares the text as one statement, steps it to the end and finalizes
    // it. Returns the last result: the preparation's, or the stepping's.
    int execute(const std::string& sql, CellHandler&& handler = nullptr);
    // Steps the query's statement to the end; the query keeps (and later
    // finalizes) it.
    int execute(SQLiteQuery& query, CellHandler&& handler = nullptr);
    // Steps until the statement yields no more rows, handing every cell to
    // the handler when it is set.
    int sqliteStep(sqlite3_stmt* statement, const CellHandler& handler);

    // Whether a table of that name exists; the name is bound, never pasted
    // into the SQL.
    bool tableExist(const std::string& name);
    int transactionStart();     // "BEGIN;"
    int transactionCommit();    // "COMMIT;"
    int transactionRollback();  // "ROLLBACK;"

    // True for a name that may be pasted into SQL as a quoted identifier:
    // 1 to 64 characters of letters, digits and '_', not starting with a
    // digit, and not in SQLite's reserved "sqlite_" space.
    static bool isValidIdentifier(const std::string& name);
    // The name in double quotes, for a name isValidIdentifier accepts.
    static std::string quoteIdentifier(const std::string& name);

private:
    int record(int code);

    int _lastResult = 0;
    sqlite3* _db = nullptr;
};

// One prepared statement of a connection; finalized when the query goes.
class SQLiteQuery {
public:
    SQLiteQuery() = default;
    ~SQLiteQuery();
    SQLiteQuery(const SQLiteQuery&) = delete;
    SQLiteQuery& operator=(const SQLiteQuery&) = delete;

    // Prepares the text on the connection (a previous statement is
    // finalized first); returns the preparation's result code.
    int init(const std::shared_ptr<SQLite>& connection, const std::string& sql);
    int init(SQLite& connection, const std::string& sql);
    // Binds a copy of the bytes to parameter `index` (from 1) as a blob.
    int bindBlob(int index, const void* bytes, size_t size);
    int bindBlob(int index, const std::string& bytes) { return bindBlob(index, bytes.data(), bytes.size()); }
    int bindText(int index, const std::string& text);
    void finalize();

    int getResult() const { return _result; }
    bool isPrepared() const { return _statement != nullptr; }
    sqlite3_stmt* getStatement() const { return _statement; }

private:
    int _result = 0;
    sqlite3_stmt* _statement = nullptr;
};

// The framework's one database, "qorGame.db" in the writable directory,
// opened when the instance is first asked for.
class SQLInstance {
public:
    static constexpr const char* kFileName = "qorGame.db";
    // The key handed to SQLite::open, which ignores it (the store is not
    // encrypted). It is a setting rather than a literal in the code, and
    // must be set before the instance is first used to take effect.
    static void setOpenKey(const std::string& key);
    static const std::string& getOpenKey();
    // The writable directory followed by kFileName.
    static std::string databasePath();

    SQLInstance();
    ~SQLInstance();
    const std::shared_ptr<SQLite>& getConnection() const { return _connection; }

private:
    std::shared_ptr<SQLite> _connection;
};

}  // namespace kx
