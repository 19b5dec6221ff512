/*
 * Wraps SQLite's C calls in a connection, a prepared statement and the one shared database. SQL
 * text is prepared, stepped and finalized within one execute call, while a SQLiteQuery is prepared
 * by init, given its parameters and then stepped by the connection, which leaves the statement
 * with the query. Both routes meet in sqliteStep, which passes the cells to the handler and
 * records the end of the rows as 0. The connection's last result comes from its own calls; a
 * query's prepare and bind codes are returned by the query alone.
 */
#include "qorCore/data/SQLite.h"

#include <sqlite3.h>

#include <cctype>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace kx {

namespace {
const char* kTag = "sqlite";

std::string& openKey() {
    // Eleven characters, as the callers of open have always passed.
    static std::string key = "qorGameKey1";
    return key;
}
}  // namespace

SQLite::~SQLite() {
    if (_db) {
        // With the v2 close, a connection that still has statements lingers until the last one is
        // finalized, so a SQLiteQuery may go after its connection.
        _lastResult = sqlite3_close_v2(_db);
        _db = nullptr;
    }
}

int SQLite::record(int code) {
    _lastResult = code == SQLITE_DONE ? SQLITE_OK : code;
    return _lastResult;
}

int SQLite::open(const char* path, const char* /*key*/) {
    // The current database is closed before the new path is tried, so a failed open leaves the
    // object closed, not on its earlier file.
    if (_db) {
        sqlite3_close_v2(_db);
        _db = nullptr;
    }
    if (!path) return record(SQLITE_MISUSE);
    sqlite3* db = nullptr;
    const int code = sqlite3_open_v2(path, &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK) {
        // SQLite usually gives out a handle even when opening fails. The message is read from it
        // first, then it is closed, and _db stays null.
        ENGINE_LOGE(kTag, "cannot open the database %s: %s", path,
                    db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
        if (db) sqlite3_close_v2(db);
        return record(code);
    }
    _db = db;
    return record(code);
}

std::string SQLite::getLastErrorMessage() const {
    return _db ? std::string(sqlite3_errmsg(_db)) : std::string(sqlite3_errstr(_lastResult));
}

int SQLite::sqliteStep(sqlite3_stmt* statement, const CellHandler& handler) {
    if (!statement) return record(SQLITE_MISUSE);
    int code;
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
        // Without a handler the rows are still stepped through, because a statement does its work
        // as it is stepped.
        if (!handler) continue;
        const int columns = sqlite3_column_count(statement);
        for (int column = 0; column < columns; ++column) {
            // Text first, then its size, as SQLite asks.
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
            const int size = sqlite3_column_bytes(statement, column);
            // An SQL NULL arrives as "" with size 0, so the handler cannot tell it from an empty
            // text.
            handler(columns, column, text ? text : "", static_cast<unsigned long>(size));
        }
    }
    return record(code);
}

int SQLite::execute(const std::string& sql, CellHandler&& handler) {
    if (!_db) return record(SQLITE_MISUSE);
    sqlite3_stmt* statement = nullptr;
    // No tail pointer is passed, so of several statements in one text just the first is prepared
    // and run.
    const int prepared =
        sqlite3_prepare_v2(_db, sql.c_str(), static_cast<int>(sql.size()), &statement, nullptr);
    if (prepared != SQLITE_OK || !statement) {
        if (prepared != SQLITE_OK)
            ENGINE_LOGE(kTag, "cannot prepare \"%s\": %s", sql.c_str(), sqlite3_errmsg(_db));
        // Finalizing null is a no-op. An empty text gets here with SQLITE_OK and counts as
        // success, whereas SQLiteQuery::init answers SQLITE_MISUSE for it.
        sqlite3_finalize(statement);
        return record(prepared);
    }
    const int stepped = sqliteStep(statement, handler);
    if (stepped != SQLITE_OK) ENGINE_LOGE(kTag, "\"%s\" failed: %s", sql.c_str(), sqlite3_errmsg(_db));
    sqlite3_finalize(statement);
    return record(stepped);
}

int SQLite::execute(SQLiteQuery& query, CellHandler&& handler) {
    if (!query.isPrepared())
        return record(query.getResult() != SQLITE_OK ? query.getResult() : SQLITE_MISUSE);
    // The statement is not reset afterwards, and SQLite refuses new bindings on a stepped
    // statement, so another set of values needs a reset or a fresh init.
    const int stepped = sqliteStep(query.getStatement(), handler);
    if (stepped != SQLITE_OK && _db) ENGINE_LOGE(kTag, "a statement failed: %s", sqlite3_errmsg(_db));
    return stepped;
}

bool SQLite::tableExist(const std::string& name) {
    // False also stands for a closed connection or a query that could not be prepared, so it does
    // not prove that the table is missing.
    if (!_db) return false;
    SQLiteQuery query;
    if (query.init(*this, "SELECT name FROM sqlite_master WHERE type='table' AND name=?1;") != SQLITE_OK)
        return false;
    query.bindText(1, name);
    bool found = false;
    execute(query, [&found](int, int, const char*, unsigned long) { found = true; });
    return found;
}

int SQLite::transactionStart() { return execute("BEGIN;"); }

int SQLite::transactionCommit() { return execute("COMMIT;"); }

int SQLite::transactionRollback() { return execute("ROLLBACK;"); }

bool SQLite::isValidIdentifier(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    if (std::isdigit(static_cast<unsigned char>(name[0]))) return false;
    for (char c : name) {
        const unsigned char u = static_cast<unsigned char>(c);
        // Under some locales isalnum accepts bytes from 0x80 up; the second test keeps names to
        // ASCII.
        if (!(std::isalnum(u) || c == '_') || u >= 0x80) return false;
    }
    if (name.size() >= 7) {
        std::string prefix = name.substr(0, 7);
        // SQLite reserves the prefix in any letter case, so "SQLite_x" is refused too, while
        // "sqlite" alone is too short to match.
        for (char& c : prefix) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (prefix == "sqlite_") return false;
    }
    return true;
}

// A quote inside the name is not doubled, so the result is only well formed for names that
// isValidIdentifier has accepted.
std::string SQLite::quoteIdentifier(const std::string& name) { return "\"" + name + "\""; }

SQLiteQuery::~SQLiteQuery() { finalize(); }

void SQLiteQuery::finalize() {
    if (_statement) sqlite3_finalize(_statement);
    _statement = nullptr;
}

int SQLiteQuery::init(const std::shared_ptr<SQLite>& connection, const std::string& sql) {
    if (!connection) {
        // The earlier statement goes even when init fails, so isPrepared never reports a statement
        // left from a previous text.
        finalize();
        _result = SQLITE_MISUSE;
        return _result;
    }
    return init(*connection, sql);
}

int SQLiteQuery::init(SQLite& connection, const std::string& sql) {
    finalize();
    sqlite3* db = connection.getHandle();
    if (!db) {
        _result = SQLITE_MISUSE;
        return _result;
    }
    _result = sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &_statement, nullptr);
    if (_result != SQLITE_OK) {
        ENGINE_LOGE(kTag, "cannot prepare \"%s\": %s", sql.c_str(), sqlite3_errmsg(db));
        finalize();
    } else if (!_statement) {
        // An empty text prepares to nothing.
        _result = SQLITE_MISUSE;
    }
    return _result;
}

int SQLiteQuery::bindBlob(int index, const void* bytes, size_t size) {
    if (!_statement) return SQLITE_MISUSE;
    // A zero-length blob must still be a blob, not NULL, so it gets a
    // non-null pointer.
    static const char empty = 0;
    return sqlite3_bind_blob64(_statement, index, size ? bytes : &empty, static_cast<sqlite3_uint64>(size),
                               SQLITE_TRANSIENT);
}

int SQLiteQuery::bindText(int index, const std::string& text) {
    if (!_statement) return SQLITE_MISUSE;
    // The size is passed explicitly, so zero bytes inside the text are kept and do not end it.
    return sqlite3_bind_text64(_statement, index, text.data(), static_cast<sqlite3_uint64>(text.size()),
                               SQLITE_TRANSIENT, SQLITE_UTF8);
}

void SQLInstance::setOpenKey(const std::string& key) { openKey() = key; }

const std::string& SQLInstance::getOpenKey() { return openKey(); }

std::string SQLInstance::databasePath() {
    return engine::FileUtils::getInstance()->getWritablePath() + kFileName;
}

SQLInstance::SQLInstance() : _connection(std::make_shared<SQLite>()) {
    // The connection object exists even when opening fails; callers learn of it from isOpen or
    // getLastResult.
    _connection->open(databasePath().c_str(), getOpenKey().c_str());
}

SQLInstance::~SQLInstance() = default;

}  // namespace kx
