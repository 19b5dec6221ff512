#include "qorCore/data/KVStorage2D.h"

#include <sqlite3.h>

#include <iomanip>
#include <limits>
#include <sstream>

#include "engine/base/Log.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/data/SQLite.h"
#include "qorCore/data/Tools.h"

namespace kx {

namespace {
const char* kTag = "kvstore";

KVStorage2D::InnerMap& emptyInner() {
    static KVStorage2D::InnerMap empty;
    return empty;
}
}  // namespace

KVStorage2D::KVStorage2D(std::shared_ptr<SQLite> connection, const std::string& tableName)
    : _tableName(tableName), _connection(std::move(connection)) {
    open();
}

KVStorage2D::KVStorage2D(const std::string& tableName)
    : _tableName(tableName), _connection(SingletonT<SQLInstance>::getInstance()->getConnection()) {
    open();
}

KVStorage2D::~KVStorage2D() {
    if (!_pending.empty() && !save())
        ENGINE_LOGE(kTag, "table %s: %zu changes could not be saved and are lost", _tableName.c_str(),
                    _pending.size());
}

void KVStorage2D::open() {
    if (!SQLite::isValidIdentifier(_tableName)) {
        ENGINE_LOGE(kTag,
                    "refused the table name \"%s\": only letters, digits and '_' are allowed; the store "
                    "keeps its values in memory only",
                    _tableName.c_str());
        return;
    }
    if (!_connection || !_connection->isOpen()) {
        ENGINE_LOGE(kTag, "table %s: the database is not open; the store keeps its values in memory only",
                    _tableName.c_str());
        return;
    }
    _usable = tableCreateIf();
    if (_usable) load();
}

std::string KVStorage2D::quotedTable() const { return SQLite::quoteIdentifier(_tableName); }

bool KVStorage2D::tableCreateIf() {
    if (!SQLite::isValidIdentifier(_tableName) || !_connection) return false;
    return _connection->execute("CREATE TABLE IF NOT EXISTS " + quotedTable() +
                                "( key0 BLOB, key1 BLOB, value BLOB, PRIMARY KEY(key0, key1));") == SQLITE_OK;
}

bool KVStorage2D::load() {
    if (!_usable) return false;
    std::map<uint32_t, InnerMap> data;
    std::string key0;
    std::string key1;
    if (_connection->transactionStart() != SQLITE_OK) return false;
    const int code = _connection->execute("SELECT key0, key1, value FROM " + quotedTable() + ";",
                                          [&](int, int column, const char* text, unsigned long size) {
                                              if (column == 0) {
                                                  key0.assign(text, size);
                                              } else if (column == 1) {
                                                  key1.assign(text, size);
                                              } else if (column == 2) {
                                                  data[Tools::toUInt(key0)][Tools::toUInt(key1)] =
                                                      std::string(text, size);
                                              }
                                          });
    if (code != SQLITE_OK) {
        _connection->transactionRollback();
        return false;
    }
    _connection->transactionCommit();
    _data = std::move(data);
    return true;
}

void KVStorage2D::set(uint32_t key0, uint32_t key1, const std::string& value) {
    InnerMap& inner = _data[key0];
    auto it = inner.find(key1);
    if (it != inner.end() && it->second == value) return;
    inner[key1] = value;
    _pending[OptBlockKey{key0, key1}] = OptBlock{kOptWrite, value};
}

void KVStorage2D::set(uint32_t key0, uint32_t key1, int value) { set(key0, key1, Tools::toString(value)); }

void KVStorage2D::set(uint32_t key0, uint32_t key1, unsigned int value) {
    set(key0, key1, Tools::toString(value));
}

void KVStorage2D::set(uint32_t key0, uint32_t key1, float value) {
    // The default six digits would round most floats; nine always read back
    // as the same float.
    std::ostringstream out;
    out << std::setprecision(std::numeric_limits<float>::max_digits10) << value;
    set(key0, key1, out.str());
}

void KVStorage2D::set(uint32_t key0, uint32_t key1, bool value) {
    set(key0, key1, std::string(value ? "1" : "0"));
}

bool KVStorage2D::get(uint32_t key0, uint32_t key1, std::string& out) const {
    auto outer = _data.find(key0);
    if (outer == _data.end()) return false;
    auto it = outer->second.find(key1);
    if (it == outer->second.end()) return false;
    out = it->second;
    return true;
}

bool KVStorage2D::get(uint32_t key0, uint32_t key1, int& out) const {
    std::string text;
    if (!get(key0, key1, text)) return false;
    out = Tools::toInt(text);
    return true;
}

bool KVStorage2D::get(uint32_t key0, uint32_t key1, unsigned int& out) const {
    std::string text;
    if (!get(key0, key1, text)) return false;
    out = Tools::toUInt(text);
    return true;
}

bool KVStorage2D::get(uint32_t key0, uint32_t key1, float& out) const {
    std::string text;
    if (!get(key0, key1, text)) return false;
    out = Tools::toFloat(text);
    return true;
}

bool KVStorage2D::get(uint32_t key0, uint32_t key1, bool& out) const {
    std::string text;
    if (!get(key0, key1, text)) return false;
    out = Tools::toInt(text) == 1;
    return true;
}

bool KVStorage2D::remove(uint32_t key0, uint32_t key1) {
    auto outer = _data.find(key0);
    if (outer == _data.end()) return false;
    auto it = outer->second.find(key1);
    if (it == outer->second.end()) return false;
    outer->second.erase(it);
    _pending[OptBlockKey{key0, key1}] = OptBlock{kOptDelete, std::string()};
    return true;
}

bool KVStorage2D::remove(uint32_t key0) {
    auto outer = _data.find(key0);
    if (outer == _data.end()) return false;
    for (const auto& entry : outer->second)
        _pending[OptBlockKey{key0, entry.first}] = OptBlock{kOptDelete, std::string()};
    _data.erase(outer);
    return true;
}

bool KVStorage2D::removeAll() {
    for (const auto& outer : _data)
        for (const auto& entry : outer.second)
            _pending[OptBlockKey{outer.first, entry.first}] = OptBlock{kOptDelete, std::string()};
    _data.clear();
    return true;
}

bool KVStorage2D::reset() {
    _data.clear();
    _pending.clear();
    return tableClear();
}

bool KVStorage2D::tableClear() {
    if (!_usable) return false;
    return _connection->execute("delete from " + quotedTable() + ";") == SQLITE_OK;
}

bool KVStorage2D::import(uint32_t key0, uint32_t key1, const std::string& value) {
    _data[key0][key1] = value;
    const OptBlockKey key{key0, key1};
    // An older pending change would otherwise be replayed over the import at
    // the next save.
    _pending.erase(key);
    if (optDoit(key, OptBlock{kOptWrite, value})) return true;
    // Not written: keep it pending, so that memory and table meet again at
    // the next save.
    _pending[key] = OptBlock{kOptWrite, value};
    return false;
}

bool KVStorage2D::optDoit(const OptBlockKey& key, const OptBlock& block) {
    if (!_usable) return false;
    SQLiteQuery query;
    const std::string k0 = Tools::toString(key.key0);
    const std::string k1 = Tools::toString(key.key1);
    if (block.opt == kOptWrite) {
        if (query.init(_connection, "INSERT OR REPLACE INTO " + quotedTable() +
                                        "(key0, key1, value) VALUES(:1, :2, :3);") != SQLITE_OK)
            return false;
        query.bindBlob(1, k0);
        query.bindBlob(2, k1);
        query.bindBlob(3, block.value);
    } else if (block.opt == kOptDelete) {
        if (query.init(_connection, "Delete From " + quotedTable() + " where key0 = :1 and key1 = :2;") !=
            SQLITE_OK)
            return false;
        query.bindBlob(1, k0);
        query.bindBlob(2, k1);
    } else {
        return true;
    }
    return _connection->execute(query) == SQLITE_OK;
}

bool KVStorage2D::save() {
    if (_pending.empty()) return true;
    if (!_usable) {
        ENGINE_LOGE(kTag, "table %s: cannot save %zu changes: the store has no table", _tableName.c_str(),
                    _pending.size());
        return false;
    }
    if (_connection->transactionStart() != SQLITE_OK) {
        ENGINE_LOGE(kTag, "table %s: cannot begin the save: %s", _tableName.c_str(),
                    _connection->getLastErrorMessage().c_str());
        return false;
    }
    for (const auto& entry : _pending) {
        if (!optDoit(entry.first, entry.second)) {
            const std::string reason = _connection->getLastErrorMessage();
            _connection->transactionRollback();
            ENGINE_LOGE(
                kTag, "table %s: saving (%u, %u) failed: %s; nothing was saved, the %zu changes stay pending",
                _tableName.c_str(), entry.first.key0, entry.first.key1, reason.c_str(), _pending.size());
            return false;
        }
    }
    if (_connection->transactionCommit() != SQLITE_OK) {
        const std::string reason = _connection->getLastErrorMessage();
        _connection->transactionRollback();
        ENGINE_LOGE(kTag, "table %s: committing the save failed: %s; the %zu changes stay pending",
                    _tableName.c_str(), reason.c_str(), _pending.size());
        return false;
    }
    _pending.clear();
    return true;
}

KVStorage2D::InnerMap::iterator KVStorage2D::begin(uint32_t key0) {
    auto outer = _data.find(key0);
    return outer == _data.end() ? emptyInner().begin() : outer->second.begin();
}

KVStorage2D::InnerMap::iterator KVStorage2D::end(uint32_t key0) {
    auto outer = _data.find(key0);
    return outer == _data.end() ? emptyInner().end() : outer->second.end();
}

KVStorage2D::InnerMap::const_iterator KVStorage2D::begin(uint32_t key0) const {
    auto outer = _data.find(key0);
    return outer == _data.end() ? emptyInner().cbegin() : outer->second.cbegin();
}

KVStorage2D::InnerMap::const_iterator KVStorage2D::end(uint32_t key0) const {
    auto outer = _data.find(key0);
    return outer == _data.end() ? emptyInner().cend() : outer->second.cend();
}

}  // namespace kx
