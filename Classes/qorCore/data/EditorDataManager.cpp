#include "qorCore/data/EditorDataManager.h"

#include "engine/base/EmptyString.h"
#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Scheduler.h"
#include "qorCore/data/DataLog.h"
#include "qorCore/data/InputStream.h"

namespace kx {

// Column kinds and what a cell of each holds in the file:
//   0        a string                       -> string pool
//   1        a big-endian int32             -> integer pool
//   2, 3     two big-endian int16 (a, b)    -> pair pool, as {a, b}
//   4, 5, 6  one big-endian int16           -> integer pool, sign-extended
//   other    nothing; the cell keeps index 0 and reads as no value
namespace {

constexpr int kKindString = 0;

bool isIntKind(int kind) { return kind == 1 || kind == 4 || kind == 5 || kind == 6; }
bool isPairKind(int kind) { return kind == 2 || kind == 3; }

// Smallest number of bytes a cell of the kind takes in the file.
uint64_t cellBytes(int kind) {
    if (kind == kKindString) return 2;
    if (kind == 1 || isPairKind(kind)) return 4;
    if (isIntKind(kind)) return 2;
    return 0;
}

// A cell index is 16 bits wide, so no pool can hold more values than this.
constexpr size_t kPoolCapacity = 65536;
// Columns of kinds that carry no bytes still take a cell each; this bounds
// what a malformed header can make a small file allocate.
constexpr uint64_t kMaxCells = 1u << 24;

using engine::emptyString;

const std::vector<int>& emptyVector() {
    static const std::vector<int> empty;
    return empty;
}

}  // namespace

// --- loading ----------------------------------------------------------------

bool EditorDataManager::initGameDataWithFile(const std::string& path) {
    InputStream stream(path);
    return initGameDataWithStream(stream, path);
}

bool EditorDataManager::initGameDataWithStream(InputStream& stream, const std::string& name) {
    if (stream.invalid()) {
        logLoadFileFailed(name);
        return false;
    }
    Tables tables;
    const char* what = "";
    if (!parseGameData(stream, tables, what)) {
        // The tables link to each other, so a part of them would give half-built
        // run data; a damaged file loads nothing.
        logBadFile(name, stream, what, "game tables left unchanged");
        return false;
    }
    _types = std::move(tables.types);
    _rows = std::move(tables.rows);
    _intPool = std::move(tables.intPool);
    _stringPool = std::move(tables.stringPool);
    _pairPool = std::move(tables.pairPool);
    return true;
}

bool EditorDataManager::parseGameData(InputStream& s, Tables& out, const char*& what) const {
    // Values seen in this load, to find their pool index.
    std::unordered_map<int, int> intIndex;
    std::unordered_map<std::string, int> stringIndex;
    std::unordered_map<uint64_t, int> pairIndex;

    what = "table type count";
    int16_t typeCount = s.ReadJInt16();
    // A type header is at least a name length and a column count.
    if (s.failed() || !s.canHold(typeCount, 4)) return false;
    out.types.resize(static_cast<size_t>(typeCount));
    for (GameDataType& type : out.types) {
        what = "table type header";
        type.name = s.ReadStringUTF8();
        int16_t columns = s.ReadJInt16();
        if (s.failed() || !s.canHold(columns, 4)) return false;
        type.elementTypes.resize(static_cast<size_t>(columns));
        for (BaseDataElementType& kind : type.elementTypes) {
            kind = s.ReadJInt16();
            s.ReadJInt16();  // written by the editor, not used
        }
    }
    s.ReadJInt16();  // written by the editor, not used
    if (s.failed()) return false;

    uint64_t cellCount = 0;
    out.rows.resize(out.types.size());
    for (size_t t = 0; t < out.types.size(); ++t) {
        const std::vector<BaseDataElementType>& kinds = out.types[t].elementTypes;
        uint64_t rowBytes = 4;  // the link count and the cell count
        for (BaseDataElementType kind : kinds) rowBytes += cellBytes(kind);

        what = "row count";
        int16_t rowCount = s.ReadJInt16();
        if (s.failed() || !s.canHold(rowCount, rowBytes)) return false;
        cellCount += static_cast<uint64_t>(rowCount) * kinds.size();
        what = "table size";
        if (cellCount > kMaxCells) return false;
        std::vector<Row>& rows = out.rows[t];
        rows.resize(static_cast<size_t>(rowCount));
        for (Row& row : rows) {
            what = "row links";
            int16_t linkCount = s.ReadJInt16();
            if (s.failed() || !s.canHold(linkCount, 8)) return false;
            row.links.resize(static_cast<size_t>(linkCount) * 4);
            for (short& v : row.links) v = s.ReadJInt16();

            // A row must have exactly one cell per column: the kind of a cell
            // is its column's kind.
            what = "row cell count";
            int16_t cells = s.ReadJInt16();
            if (s.failed() || cells < 0 || static_cast<size_t>(cells) != kinds.size()) {
                s.setFailed();
                return false;
            }
            row.cells.assign(kinds.size(), 0);
            what = "cell value";
            for (size_t c = 0; c < kinds.size(); ++c) {
                BaseDataElementType kind = kinds[c];
                int index = 0;
                if (kind == kKindString) {
                    std::string text = s.ReadStringUTF8();
                    auto found = stringIndex.find(text);
                    if (found != stringIndex.end()) {
                        index = found->second;
                    } else {
                        what = "more than 65536 distinct strings";
                        if (out.stringPool.size() >= kPoolCapacity) return false;
                        index = static_cast<int>(out.stringPool.size());
                        out.stringPool.emplace(index, text);
                        stringIndex.emplace(std::move(text), index);
                    }
                } else if (isIntKind(kind)) {
                    int value = kind == 1 ? s.ReadJInt32() : s.ReadJInt16();
                    auto found = intIndex.find(value);
                    if (found != intIndex.end()) {
                        index = found->second;
                    } else {
                        what = "more than 65536 distinct integers";
                        if (out.intPool.size() >= kPoolCapacity) return false;
                        index = static_cast<int>(out.intPool.size());
                        out.intPool.emplace(index, value);
                        intIndex.emplace(value, index);
                    }
                } else if (isPairKind(kind)) {
                    int a = s.ReadJInt16();
                    int b = s.ReadJInt16();
                    uint64_t key =
                        (static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32) | static_cast<uint32_t>(b);
                    auto found = pairIndex.find(key);
                    if (found != pairIndex.end()) {
                        index = found->second;
                    } else {
                        what = "more than 65536 distinct pairs";
                        if (out.pairPool.size() >= kPoolCapacity) return false;
                        index = static_cast<int>(out.pairPool.size());
                        out.pairPool.emplace(index, std::vector<int>{a, b});
                        pairIndex.emplace(key, index);
                    }
                }
                what = "cell value";
                if (s.failed()) return false;
                row.cells[c] = static_cast<unsigned short>(index);
            }
        }
    }
    return !s.failed();
}

bool EditorDataManager::initSystemVariatesAndQuestVarWithFile(const std::string& path) {
    InputStream stream(path);
    return initSystemVariatesWithStream(stream, path);
}

bool EditorDataManager::initSystemVariatesWithStream(InputStream& s, const std::string& name) {
    if (s.invalid()) {
        logLoadFileFailed(name);
        return false;
    }
    int16_t count = s.ReadJInt16();
    // Each variable is one (index, kind) byte pair.
    if (s.failed() || !s.canHold(count, 2)) {
        logBadFile(name, s, "variable count", "system variables left unchanged");
        return false;
    }
    std::vector<std::pair<int, int>> pairs(static_cast<size_t>(count));
    for (auto& p : pairs) {
        p.first = s.ReadInt8();
        p.second = s.ReadInt8();
    }
    _systemValues.resize(static_cast<size_t>(count), 0);
    _systemKinds.resize(static_cast<size_t>(count), 0);
    int ignored = 0;
    for (const auto& p : pairs) {
        // The index comes from the file: one outside the variables is a bad
        // record, skipped rather than written past the list.
        if (p.first < 0 || p.first >= count) {
            ++ignored;
            continue;
        }
        _systemKinds[static_cast<size_t>(p.first)] = static_cast<signed char>(p.second);
    }
    if (ignored > 0)
        ENGINE_LOGE(kDataLogTag, "%s: %d of %d variable records name an index outside 0..%d; skipped",
                    name.c_str(), ignored, static_cast<int>(count), count - 1);
    return true;
}

// --- tables -----------------------------------------------------------------

const EditorDataManager::Row* EditorDataManager::rowAt(int type, int row) const {
    if (type < 0 || static_cast<size_t>(type) >= _rows.size()) return nullptr;
    const std::vector<Row>& rows = _rows[static_cast<size_t>(type)];
    if (row < 0 || static_cast<size_t>(row) >= rows.size()) return nullptr;
    return &rows[static_cast<size_t>(row)];
}

int EditorDataManager::getDataCountByType(int type) const {
    if (type < 0 || static_cast<size_t>(type) >= _rows.size()) return 0;
    return static_cast<int>(_rows[static_cast<size_t>(type)].size());
}

int EditorDataManager::getElementCountByType(int type) const {
    const Row* first = rowAt(type, 0);
    return first ? static_cast<int>(first->cells.size()) : 0;
}

EditorDataManager::BaseDataElementType EditorDataManager::getElementType(int type, int column) const {
    if (type < 0 || static_cast<size_t>(type) >= _types.size()) return -1;
    const std::vector<BaseDataElementType>& kinds = _types[static_cast<size_t>(type)].elementTypes;
    if (column < 0 || static_cast<size_t>(column) >= kinds.size()) return -1;
    return kinds[static_cast<size_t>(column)];
}

bool EditorDataManager::cellAt(int type, int row, int column, BaseDataElementType& kind,
                               unsigned short& index) const {
    const Row* r = rowAt(type, row);
    if (!r || column < 0 || static_cast<size_t>(column) >= r->cells.size()) return false;
    kind = getElementType(type, column);
    index = r->cells[static_cast<size_t>(column)];
    return true;
}

int EditorDataManager::intValue(int type, int row, int column) const {
    BaseDataElementType kind;
    unsigned short index;
    if (!cellAt(type, row, column, kind, index) || !isIntKind(kind)) return 0;
    auto found = _intPool.find(index);
    return found == _intPool.end() ? 0 : found->second;
}

const std::string& EditorDataManager::stringValue(int type, int row, int column) const {
    BaseDataElementType kind;
    unsigned short index;
    if (!cellAt(type, row, column, kind, index) || kind != kKindString) return emptyString();
    auto found = _stringPool.find(index);
    return found == _stringPool.end() ? emptyString() : found->second;
}

const std::vector<int>& EditorDataManager::pairValue(int type, int row, int column) const {
    BaseDataElementType kind;
    unsigned short index;
    if (!cellAt(type, row, column, kind, index) || !isPairKind(kind)) return emptyVector();
    auto found = _pairPool.find(index);
    return found == _pairPool.end() ? emptyVector() : found->second;
}

const void* EditorDataManager::getData(int type, int row, int column) const {
    BaseDataElementType kind;
    unsigned short index;
    if (!cellAt(type, row, column, kind, index)) return nullptr;
    if (kind == kKindString) {
        auto found = _stringPool.find(index);
        return found == _stringPool.end() ? nullptr : &found->second;
    }
    if (isIntKind(kind)) {
        auto found = _intPool.find(index);
        return found == _intPool.end() ? nullptr : &found->second;
    }
    if (isPairKind(kind)) {
        auto found = _pairPool.find(index);
        return found == _pairPool.end() ? nullptr : &found->second;
    }
    return nullptr;
}

int EditorDataManager::getLinkDataCount(int type, int row) const {
    const Row* r = rowAt(type, row);
    return r ? static_cast<int>(r->links.size() / 4) : -1;
}

int EditorDataManager::linkField(int type, int row, int link, int field) const {
    const Row* r = rowAt(type, row);
    if (!r || link < 0 || static_cast<size_t>(link) >= r->links.size() / 4) return -1;
    return r->links[static_cast<size_t>(link) * 4 + static_cast<size_t>(field)];
}

int EditorDataManager::getLinkDataType(int type, int row, int link) const {
    return linkField(type, row, link, 0);
}
int EditorDataManager::getLinkDataIndex(int type, int row, int link) const {
    return linkField(type, row, link, 1);
}
int EditorDataManager::getLinkDataValue1(int type, int row, int link) const {
    return linkField(type, row, link, 2);
}
int EditorDataManager::getLinkDataValue2(int type, int row, int link) const {
    return linkField(type, row, link, 3);
}

// --- system variables -------------------------------------------------------

int EditorDataManager::getSystemVariateValue(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= _systemValues.size()) return -1;
    return _systemValues[static_cast<size_t>(index)];
}

int EditorDataManager::getSystemVariateKind(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= _systemKinds.size()) return -1;
    return _systemKinds[static_cast<size_t>(index)];
}

void EditorDataManager::setSystemVariateValue(int index, int value) {
    if (index < 0 || static_cast<size_t>(index) >= _systemValues.size()) return;
    short& slot = _systemValues[static_cast<size_t>(index)];
    const int oldValue = slot;
    const short newValue = static_cast<short>(value);
    auto found = _listeners.find(index);
    if (found == _listeners.end() || !found->second.func) {
        slot = newValue;
        return;
    }
    // Copied: a listener may replace itself while it runs.
    SystemVariateListener listener = found->second;
    switch (listener.callKind) {
        case 0:
            listener.func(oldValue, newValue);
            // The listener may have reloaded or cleared the variables.
            if (static_cast<size_t>(index) < _systemValues.size())
                _systemValues[static_cast<size_t>(index)] = newValue;
            break;
        case 2:
            slot = newValue;
            engine::Director::getInstance()->getScheduler()->performFunctionInMainThread(
                [func = listener.func, oldValue, newValue] { func(oldValue, newValue); });
            break;
        default:
            slot = newValue;
            listener.func(oldValue, newValue);
            break;
    }
}

void EditorDataManager::changeSystemVariateValue(int index, int delta) {
    if (index < 0 || static_cast<size_t>(index) >= _systemValues.size()) return;
    short& slot = _systemValues[static_cast<size_t>(index)];
    slot = static_cast<short>(static_cast<uint16_t>(slot) + static_cast<uint16_t>(delta));
}

void EditorDataManager::resetLocalLSystemVariates() {
    for (size_t i = 0; i < _systemValues.size() && i < _systemKinds.size(); ++i)
        if (_systemKinds[i] > 1) _systemValues[i] = 0;
}

void EditorDataManager::clearAllSystemVariates() {
    for (short& v : _systemValues) v = 0;
}

void EditorDataManager::setSystemVariateListener(int index, int callKind,
                                                 std::function<void(int, int)> func) {
    if (!func) {
        _listeners.erase(index);
        return;
    }
    _listeners[index] = SystemVariateListener{callKind, std::move(func)};
}

void EditorDataManager::clear() {
    _systemKinds.clear();
    _systemValues.clear();
    _types.clear();
    _rows.clear();
    _intPool.clear();
    _stringPool.clear();
    _pairPool.clear();
    _listeners.clear();
}

}  // namespace kx
