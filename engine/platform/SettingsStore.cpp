#include "engine/platform/SettingsStore.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {
namespace {
const char* kTag = "SettingsStore";

// One row per key; `type` is the ValueType the value was set as. The value
// column has no declared type, so SQLite keeps each value in the storage class
// it was bound with (integer, real, blob) and never converts it.
const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)";
const char* kSelect = "SELECT type, value FROM settings WHERE key = ?1";
// Leaves an unchanged row alone: no page is touched, so nothing is synced.
const char* kUpsert =
    "INSERT INTO settings (key, type, value) VALUES (?1, ?2, ?3) ON CONFLICT (key) DO UPDATE SET "
    "type = excluded.type, value = excluded.value "
    "WHERE settings.type IS NOT excluded.type OR settings.value IS NOT excluded.value";
const char* kDelete = "DELETE FROM settings WHERE key = ?1";

using ValueType = SettingsStore::ValueType;

const char* typeName(int type) {
    switch (static_cast<ValueType>(type)) {
        case ValueType::Integer:
            return "integer";
        case ValueType::Bool:
            return "bool";
        case ValueType::Float:
            return "float";
        case ValueType::Double:
            return "double";
        case ValueType::String:
            return "string";
        case ValueType::None:
            break;
    }
    return "value of unknown type";
}

bool isDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool pathExists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

SettingsStore* SettingsStore::getInstance() {
    static SettingsStore instance;
    return &instance;
}

SettingsStore::~SettingsStore() { closeNow(); }

void SettingsStore::setFilePath(const std::string& path) {
    SettingsStore* store = getInstance();
    store->closeNow();
    if (path != store->_pathOverride) {
        // Pending values belong to the file they were set for.
        if (!store->_pending.empty())
            ENGINE_LOGW(kTag, "%zu values never reached %s; dropped with the switch to another file",
                        store->_pending.size(), store->getFilePath().c_str());
        store->_pending.clear();
        store->_batchDepth = 0;
    }
    store->_pathOverride = path;
}

bool SettingsStore::reopen(const std::string& path) {
    setFilePath(path);
    SettingsStore* store = getInstance();
    store->openNow();
    return store->isPersistent();
}

void SettingsStore::close() { getInstance()->closeNow(); }

std::string SettingsStore::getFilePath() const {
    FileUtils* files = FileUtils::getInstance();
    if (_pathOverride.empty()) return files->getWritablePath() + kDefaultFileName;
    if (FileUtils::isAbsolutePath(_pathOverride)) return _pathOverride;
    return files->getWritablePath() + _pathOverride;
}

bool SettingsStore::ensureOpen() {
    if (!_db) openNow();
    return _db != nullptr;
}

void SettingsStore::openNow() {
    closeNow();
    std::string path = getFilePath();
    std::string problem;
    bool corrupt = false;
    if (openFile(path, problem, corrupt)) return;
    if (corrupt) {
        moveAside(path, problem);
        return;
    }
    openMemory(path, problem);
}

bool SettingsStore::openFile(const std::string& path, std::string& problem, bool& corrupt) {
    corrupt = false;
    if (FileUtils::isDirectory(path)) {
        problem = "it is a directory";
        return false;
    }
    const std::string parent = FileUtils::parentOf(path);
    if (!FileUtils::isDirectory(parent) && !FileUtils::getInstance()->createDirectory(parent)) {
        problem = "its folder cannot be created";
        return false;
    }

    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](int code) {
        problem = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
        corrupt = isDamage(code);
        sqlite3_close_v2(db);
        return false;
    };
    if (rc != SQLITE_OK) return fail(rc);

    // SQLite reads the file lazily; the check makes a damaged file show now,
    // at open, rather than as a failing write some time later.
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    rc = sqlite3_step(check);
    if (rc == SQLITE_ROW) {
        const unsigned char* verdict = sqlite3_column_text(check, 0);
        std::string text = verdict ? reinterpret_cast<const char*>(verdict) : "";
        sqlite3_finalize(check);
        if (text != "ok") {
            problem = "integrity check: " + text;
            corrupt = true;
            sqlite3_close_v2(db);
            return false;
        }
    } else {
        sqlite3_finalize(check);
        return fail(rc);
    }

    rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_stmt* statements[3] = {nullptr, nullptr, nullptr};
    const char* texts[3] = {kSelect, kUpsert, kDelete};
    for (int i = 0; i < 3; ++i) {
        rc = sqlite3_prepare_v2(db, texts[i], -1, &statements[i], nullptr);
        if (rc != SQLITE_OK) {
            // A table of that name with other columns: the file is some
            // other database, not one of ours.
            problem = std::string("not a settings file: ") + sqlite3_errmsg(db);
            corrupt = true;
            for (sqlite3_stmt* s : statements) sqlite3_finalize(s);
            sqlite3_close_v2(db);
            return false;
        }
    }
    _db = db;
    _select = statements[0];
    _upsert = statements[1];
    _delete = statements[2];
    _openPath = path;
    _inMemory = false;
    return true;
}

void SettingsStore::openMemory(const std::string& path, const std::string& problem) {
    ENGINE_LOGE(kTag, "cannot open the settings file %s (%s); settings are kept in memory for this run only",
                path.c_str(), problem.c_str());
    sqlite3* db = nullptr;
    if (sqlite3_open(":memory:", &db) != SQLITE_OK ||
        sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr) ||
        sqlite3_prepare_v2(db, kSelect, -1, &_select, nullptr) ||
        sqlite3_prepare_v2(db, kUpsert, -1, &_upsert, nullptr) ||
        sqlite3_prepare_v2(db, kDelete, -1, &_delete, nullptr)) {
        sqlite3_finalize(_select);
        sqlite3_finalize(_upsert);
        sqlite3_finalize(_delete);
        _select = _upsert = _delete = nullptr;
        sqlite3_close_v2(db);
        return;
    }
    _db = db;
    _openPath = path;
    _inMemory = true;
}

void SettingsStore::closeNow() {
    sqlite3_finalize(_select);
    sqlite3_finalize(_upsert);
    sqlite3_finalize(_delete);
    _select = _upsert = _delete = nullptr;
    if (_db) sqlite3_close_v2(_db);
    _db = nullptr;
    _inMemory = false;
    _openPath.clear();
}

void SettingsStore::moveAside(const std::string& path, const std::string& problem) {
    LocalDate d = Clock::localDate();
    char stamp[48];
    std::snprintf(stamp, sizeof stamp, ".corrupt-%04d%02d%02d-%02d%02d%02d", d.year, d.month, d.day, d.hour,
                  d.minute, d.second);
    std::string aside = path + stamp;
    for (int n = 2; pathExists(aside); ++n) aside = path + stamp + "-" + std::to_string(n);

    if (std::rename(path.c_str(), aside.c_str()) != 0) {
        // Never wipe what cannot be moved: keep the file and run from memory.
        openMemory(path, problem + "; moving it aside failed: " + std::strerror(errno));
        return;
    }
    // A journal left beside the damaged file belongs to it; left in place it
    // would be played back into the fresh one.
    for (const char* side : {"-journal", "-wal", "-shm"}) {
        std::string from = path + side;
        if (pathExists(from)) std::rename(from.c_str(), (aside + side).c_str());
    }
    ENGINE_LOGE(kTag, "the settings file %s is damaged (%s); moved it aside to %s and started a fresh one",
                path.c_str(), problem.c_str(), aside.c_str());
    std::string freshProblem;
    bool corrupt = false;
    if (!openFile(path, freshProblem, corrupt)) openMemory(path, freshProblem);
}

bool SettingsStore::recoverIfDamaged(int rc, const std::string& problem) {
    if (!isDamage(rc) || _inMemory || !_db) return false;
    std::string path = _openPath;
    closeNow();
    moveAside(path, problem);
    return true;
}

bool SettingsStore::readRow(const std::string& key, Row& row) {
    auto pending = _pending.find(key);
    if (pending != _pending.end()) {
        if (pending->second.type == static_cast<int>(ValueType::None)) return false;
        row = pending->second;
        return true;
    }
    if (!ensureOpen()) return false;
    sqlite3_reset(_select);
    sqlite3_bind_text(_select, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(_select);
    if (rc == SQLITE_ROW) {
        row.type = sqlite3_column_int(_select, 0);
        row.storage = sqlite3_column_type(_select, 1);
        row.integer = sqlite3_column_int64(_select, 1);
        row.real = sqlite3_column_double(_select, 1);
        const void* blob = sqlite3_column_blob(_select, 1);
        int size = sqlite3_column_bytes(_select, 1);
        row.blob.assign(blob ? static_cast<const char*>(blob) : "", blob ? static_cast<size_t>(size) : 0);
        sqlite3_reset(_select);
        return true;
    }
    if (rc != SQLITE_DONE) {
        std::string problem = sqlite3_errmsg(_db);
        ENGINE_LOGE(kTag, "cannot read \"%s\": %s", key.c_str(), problem.c_str());
        sqlite3_reset(_select);
        recoverIfDamaged(rc, problem);
        return false;
    }
    sqlite3_reset(_select);
    return false;
}

bool SettingsStore::readTyped(const std::string& key, ValueType expected, Row& row) {
    if (!readRow(key, row)) return false;
    if (row.type != static_cast<int>(expected)) {
        ENGINE_LOGW(kTag, "\"%s\" holds a %s, read as a %s: using the default", key.c_str(),
                    typeName(row.type), typeName(static_cast<int>(expected)));
        return false;
    }
    bool fits = false;
    switch (expected) {
        case ValueType::Integer:
            fits = row.storage == SQLITE_INTEGER && row.integer >= INT_MIN && row.integer <= INT_MAX;
            break;
        case ValueType::Bool:
            fits = row.storage == SQLITE_INTEGER && (row.integer == 0 || row.integer == 1);
            break;
        // SQLite stores a NaN as NULL.
        case ValueType::Float:
        case ValueType::Double:
            fits = row.storage == SQLITE_FLOAT || row.storage == SQLITE_NULL;
            break;
        case ValueType::String:
            fits = row.storage == SQLITE_BLOB || row.storage == SQLITE_TEXT;
            break;
        case ValueType::None:
            break;
    }
    if (!fits) {
        ENGINE_LOGW(kTag, "\"%s\" holds a malformed %s: using the default", key.c_str(), typeName(row.type));
        return false;
    }
    if ((expected == ValueType::Float || expected == ValueType::Double) && row.storage == SQLITE_NULL) {
        row.real = std::numeric_limits<double>::quiet_NaN();
    }
    return true;
}

int SettingsStore::stepWrite(const std::string& key, const Row& row) {
    if (row.type == static_cast<int>(ValueType::None)) {
        sqlite3_reset(_delete);
        sqlite3_bind_text(_delete, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        int rc = sqlite3_step(_delete);
        sqlite3_reset(_delete);
        return rc;
    }
    sqlite3_reset(_upsert);
    sqlite3_bind_text(_upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(_upsert, 2, row.type);
    if (row.storage == SQLITE_INTEGER) {
        sqlite3_bind_int64(_upsert, 3, row.integer);
    } else if (row.storage == SQLITE_FLOAT) {
        sqlite3_bind_double(_upsert, 3, row.real);
    } else {
        // An empty string is still a blob, not NULL.
        sqlite3_bind_blob64(_upsert, 3, row.blob.empty() ? "" : row.blob.data(), row.blob.size(),
                            SQLITE_TRANSIENT);
    }
    int rc = sqlite3_step(_upsert);
    sqlite3_reset(_upsert);
    return rc;
}

void SettingsStore::runWrite(const std::string& key, int type, const void* blob, size_t blobSize,
                             long long integer, double real, int storage) {
    Row row;
    row.type = type;
    row.storage = storage;
    row.integer = integer;
    row.real = real;
    if (storage == SQLITE_BLOB) row.blob.assign(static_cast<const char*>(blob), blobSize);
    if (_batchDepth > 0 || !_pending.empty()) {
        // Inside a batch, or after a failed commit: this set joins the pending
        // ones, and outside a batch all of them are written together now.
        _pending[key] = std::move(row);
        if (_batchDepth == 0) commitPending();
        return;
    }
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!ensureOpen()) return;
        int rc = stepWrite(key, row);
        if (rc == SQLITE_DONE) return;
        std::string problem = sqlite3_errmsg(_db);
        ENGINE_LOGE(kTag, "cannot store \"%s\": %s", key.c_str(), problem.c_str());
        if (!recoverIfDamaged(rc, problem)) return;
    }
}

void SettingsStore::beginBatch() { ++_batchDepth; }

bool SettingsStore::commitBatch() {
    if (_batchDepth == 0) {
        ENGINE_LOGW(kTag, "commitBatch without beginBatch");
        return commitPending();
    }
    if (--_batchDepth > 0) return true;
    return commitPending();
}

bool SettingsStore::commitPending() {
    if (_pending.empty()) return true;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!ensureOpen()) {
            ENGINE_LOGE(kTag, "cannot store %zu values: no settings file; they stay pending",
                        _pending.size());
            return false;
        }
        int rc = sqlite3_exec(_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        std::string problem;
        if (rc == SQLITE_OK) {
            for (const auto& entry : _pending) {
                rc = stepWrite(entry.first, entry.second);
                if (rc != SQLITE_DONE) break;
            }
            if (rc == SQLITE_DONE) rc = sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr);
        }
        if (rc == SQLITE_OK) {
            _pending.clear();
            return true;
        }
        problem = sqlite3_errmsg(_db);
        // A failed COMMIT (a busy file) leaves the transaction open.
        if (!sqlite3_get_autocommit(_db)) sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
        ENGINE_LOGE(kTag, "cannot store %zu values in one transaction: %s; rolled back, they stay pending",
                    _pending.size(), problem.c_str());
        if (!recoverIfDamaged(rc, problem)) return false;
    }
    return false;
}

int SettingsStore::getIntegerForKey(const std::string& key, int defaultValue) {
    Row row;
    return readTyped(key, ValueType::Integer, row) ? static_cast<int>(row.integer) : defaultValue;
}

bool SettingsStore::getBoolForKey(const std::string& key, bool defaultValue) {
    Row row;
    return readTyped(key, ValueType::Bool, row) ? row.integer != 0 : defaultValue;
}

float SettingsStore::getFloatForKey(const std::string& key, float defaultValue) {
    Row row;
    return readTyped(key, ValueType::Float, row) ? static_cast<float>(row.real) : defaultValue;
}

double SettingsStore::getDoubleForKey(const std::string& key, double defaultValue) {
    Row row;
    return readTyped(key, ValueType::Double, row) ? row.real : defaultValue;
}

std::string SettingsStore::getStringForKey(const std::string& key, const std::string& defaultValue) {
    Row row;
    return readTyped(key, ValueType::String, row) ? row.blob : defaultValue;
}

void SettingsStore::setIntegerForKey(const std::string& key, int value) {
    runWrite(key, static_cast<int>(ValueType::Integer), nullptr, 0, value, 0, SQLITE_INTEGER);
}

void SettingsStore::setBoolForKey(const std::string& key, bool value) {
    runWrite(key, static_cast<int>(ValueType::Bool), nullptr, 0, value ? 1 : 0, 0, SQLITE_INTEGER);
}

void SettingsStore::setFloatForKey(const std::string& key, float value) {
    // Widening to double is exact, so the float comes back bit for bit.
    runWrite(key, static_cast<int>(ValueType::Float), nullptr, 0, 0, static_cast<double>(value),
             SQLITE_FLOAT);
}

void SettingsStore::setDoubleForKey(const std::string& key, double value) {
    runWrite(key, static_cast<int>(ValueType::Double), nullptr, 0, 0, value, SQLITE_FLOAT);
}

void SettingsStore::setStringForKey(const std::string& key, const std::string& value) {
    runWrite(key, static_cast<int>(ValueType::String), value.data(), value.size(), 0, 0, SQLITE_BLOB);
}

bool SettingsStore::hasKey(const std::string& key) {
    Row row;
    return readRow(key, row);
}

SettingsStore::ValueType SettingsStore::getValueType(const std::string& key) {
    Row row;
    if (!readRow(key, row) || row.type < static_cast<int>(ValueType::Integer) ||
        row.type > static_cast<int>(ValueType::String)) {
        return ValueType::None;
    }
    return static_cast<ValueType>(row.type);
}

void SettingsStore::deleteValueForKey(const std::string& key) {
    if (_batchDepth > 0 || !_pending.empty()) {
        _pending[key] = Row();  // type None: a delete
        if (_batchDepth == 0) commitPending();
        return;
    }
    if (!ensureOpen()) return;
    int rc = stepWrite(key, Row());
    if (rc == SQLITE_DONE) return;
    std::string problem = sqlite3_errmsg(_db);
    ENGINE_LOGE(kTag, "cannot delete \"%s\": %s", key.c_str(), problem.c_str());
    recoverIfDamaged(rc, problem);
}

}  // namespace engine
