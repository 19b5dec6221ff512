/*
 * Turns a table file into flat rows of 16-bit pool indexes and answers lookups on them by type,
 * row and column. A load parses into a local Tables and moves it into the members only on success,
 * so a cell index and the pool it points into come from the same load. The typed getters go
 * through cellAt, which pairs the column's kind with the cell's index, and the kind then picks the
 * pool. System variables are kept apart as two lists, values and kinds, with optional listeners by
 * index that run before, after or later than the store.
 */
#include "qorCore/data/EditorDataManager.h"

#include "engine/base/EmptyString.h"
#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Scheduler.h"
#include "qorCore/data/DataLog.h"
#include "qorCore/data/InputStream.h"
#include "qorCore/data/ValuePool.h"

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
    // An empty string still takes its 2-byte length, so this is a lower bound; text that runs past
    // the end is found when it is read.
    if (kind == kKindString) return 2;
    // Kind 1 is an integer kind too, so it has to be tested before isIntKind, which would give it
    // 2 bytes.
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
    // The five members are replaced together because the cells are only indexes: old cells with
    // new pools would read as other values. System variables, listeners and animation caches are
    // not touched.
    _types = std::move(tables.types);
    _rows = std::move(tables.rows);
    _intPool = std::move(tables.intPool);
    _stringPool = std::move(tables.stringPool);
    _pairPool = std::move(tables.pairPool);
    return true;
}

// Reads, in order: the type count, each type's name and column kinds, one unused number, then each
// type's rows with their links and cells. It writes only to `out`, which the caller drops on
// false. `what` is set ahead of each step, so on a false return it names the step that stopped the
// load.
bool EditorDataManager::parseGameData(InputStream& s, Tables& out, const char*& what) const {
    // Values seen in this load, to find their pool index. Strings are looked
    // up by views of the file's bytes; a pair by its two values in one key.
    ValuePool<int> ints;
    ValuePool<std::string, std::string_view> strings;
    ValuePool<uint64_t> pairs;

    what = "table type count";
    int16_t typeCount = s.ReadJInt16();
    // A type header is at least a name length and a column count.
    if (s.failed() || !s.canHold(typeCount, 4)) return false;
    // The count is checked before this cast, as a negative one would become a huge size.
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
        // The smallest size of one row, used to test the row count against the file before
        // allocating. Columns of kinds 0, 1 and 4 give 4 + 2 + 4 + 2 = 12 bytes per row.
        uint64_t rowBytes = 4;  // the link count and the cell count
        for (BaseDataElementType kind : kinds) rowBytes += cellBytes(kind);

        what = "row count";
        int16_t rowCount = s.ReadJInt16();
        if (s.failed() || !s.canHold(rowCount, rowBytes)) return false;
        // The total runs over all types, so many medium tables are bounded like one large one. For
        // example, 32767 rows of 600 columns of kind 7 need only 4 bytes per row in the file but
        // make 19660200 cells, above the limit of 16777216, and are turned down before the cells
        // are allocated.
        cellCount += static_cast<uint64_t>(rowCount) * kinds.size();
        what = "table size";
        if (cellCount > kMaxCells) return false;
        TableRows& rows = out.rows[t];
        rows.columns = kinds.size();
        rows.count = static_cast<size_t>(rowCount);
        rows.cells.assign(rows.count * rows.columns, 0);
        rows.linkStart.reserve(rows.count + 1);
        for (size_t r = 0; r < rows.count; ++r) {
            what = "row links";
            int16_t linkCount = s.ReadJInt16();
            if (s.failed() || !s.canHold(linkCount, 8)) return false;
            // The start counts single values, not links, at four per link. Rows with 2, 0 and 1
            // links give the starts 0, 8, 8 and, after the last row, 12.
            rows.linkStart.push_back(static_cast<uint32_t>(rows.links.size()));
            for (int v = 0; v < linkCount * 4; ++v) rows.links.push_back(s.ReadJInt16());

            // A row must have exactly one cell per column: the kind of a cell
            // is its column's kind.
            what = "row cell count";
            int16_t cells = s.ReadJInt16();
            if (s.failed() || cells < 0 || static_cast<size_t>(cells) != kinds.size()) {
                // A wrong cell count is not a read error, so the stream is marked as failed by
                // hand.
                s.setFailed();
                return false;
            }
            unsigned short* row = rows.cells.data() + r * rows.columns;
            what = "cell value";
            for (size_t c = 0; c < kinds.size(); ++c) {
                BaseDataElementType kind = kinds[c];
                // Index 0 is what a kind without bytes stores; the getters test the kind first, so
                // it is not taken for the first pool value.
                int index = 0;
                bool added = false;
                if (kind == kKindString) {
                    index = strings.intern(s.ReadStringView(), &added);
                    // Set before the shared capacity test below, so that a full pool is reported
                    // by its own message; the text goes back to "cell value" once the test passes.
                    what = "more than 65536 distinct strings";
                } else if (isIntKind(kind)) {
                    // All integer kinds share one pool, so a 5 read as 32 bits and a 5 read as 16
                    // bits get the same index.
                    index = ints.intern(kind == 1 ? s.ReadJInt32() : s.ReadJInt16(), &added);
                    what = "more than 65536 distinct integers";
                } else if (isPairKind(kind)) {
                    int a = s.ReadJInt16();
                    int b = s.ReadJInt16();
                    // Both halves pass through uint32_t so that a negative value is not
                    // sign-extended over the other half. {1, -1} gives 0x00000001FFFFFFFF;
                    // widening -1 directly would set all the upper bits and make {1, -1} and {2,
                    // -1} the same key.
                    uint64_t key =
                        (static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32) | static_cast<uint32_t>(b);
                    index = pairs.intern(key, &added);
                    // The pool of pairs is filled here rather than taken from `pairs`, which holds
                    // only the packed keys. Pushing exactly when a key is new keeps its position
                    // equal to the key's index.
                    if (added) out.pairPool.push_back(std::vector<int>{a, b});
                    what = "more than 65536 distinct pairs";
                }
                // Indexes 0 to 65535 fit the 16-bit cell; the next one would wrap to 0 in the cast
                // below and read as the first value.
                if (static_cast<size_t>(index) >= kPoolCapacity) return false;
                what = "cell value";
                if (s.failed()) return false;
                row[c] = static_cast<unsigned short>(index);
            }
        }
        // The extra end entry lets the last row's link count be found by the same subtraction as
        // the others.
        rows.linkStart.push_back(static_cast<uint32_t>(rows.links.size()));
    }
    if (s.failed()) return false;
    out.intPool = ints.takeValues();
    out.stringPool = strings.takeValues();
    return true;
}

bool EditorDataManager::initSystemVariatesAndQuestVarWithFile(const std::string& path) {
    InputStream stream(path);
    return initSystemVariatesWithStream(stream, path);
}

// The records are read into a local list first, and the members change only after the count has
// been accepted. Variables the file does not name keep their kind, and listeners stay installed.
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
    // New variables start at 0 with kind 0; a smaller count drops the values and kinds past the
    // new end.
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

bool EditorDataManager::rowAt(int type, int row, const TableRows*& rows, size_t& position) const {
    // On false, `rows` may already be set (good type, bad row) while `position` is not, so callers
    // use either only after true.
    if (type < 0 || static_cast<size_t>(type) >= _rows.size()) return false;
    rows = &_rows[static_cast<size_t>(type)];
    if (row < 0 || static_cast<size_t>(row) >= rows->count) return false;
    position = static_cast<size_t>(row);
    return true;
}

int EditorDataManager::getDataCountByType(int type) const {
    if (type < 0 || static_cast<size_t>(type) >= _rows.size()) return 0;
    return static_cast<int>(_rows[static_cast<size_t>(type)].count);
}

int EditorDataManager::getElementCountByType(int type) const {
    const TableRows* rows = nullptr;
    size_t position = 0;
    return rowAt(type, 0, rows, position) ? static_cast<int>(rows->columns) : 0;
}

EditorDataManager::BaseDataElementType EditorDataManager::getElementType(int type, int column) const {
    if (type < 0 || static_cast<size_t>(type) >= _types.size()) return -1;
    const std::vector<BaseDataElementType>& kinds = _types[static_cast<size_t>(type)].elementTypes;
    if (column < 0 || static_cast<size_t>(column) >= kinds.size()) return -1;
    return kinds[static_cast<size_t>(column)];
}

// The kind comes from _types and the index from _rows; a load fills both with the same types and
// columns, so one position fits both. With 3 columns, row 2 and column 1 read cells[2 * 3 + 1],
// the eighth cell. The outputs are set only when the result is true.
bool EditorDataManager::cellAt(int type, int row, int column, BaseDataElementType& kind,
                               unsigned short& index) const {
    const TableRows* rows = nullptr;
    size_t position = 0;
    if (!rowAt(type, row, rows, position) || column < 0 || static_cast<size_t>(column) >= rows->columns)
        return false;
    kind = getElementType(type, column);
    index = rows->cells[position * rows->columns + static_cast<size_t>(column)];
    return true;
}

int EditorDataManager::intValue(int type, int row, int column) const {
    BaseDataElementType kind;
    unsigned short index;
    // The kind test keeps an index from being used in the wrong pool: index 3 of a string column
    // would otherwise pick an unrelated integer. It must come after cellAt, which sets `kind`.
    if (!cellAt(type, row, column, kind, index) || !isIntKind(kind)) return 0;
    return index < _intPool.size() ? _intPool[index] : 0;
}

// The reference points into the pool, or to the shared empty string, so callers must copy text
// they need beyond the next successful load or clear(). The same holds for pairValue.
const std::string& EditorDataManager::stringValue(int type, int row, int column) const {
    BaseDataElementType kind;
    unsigned short index;
    if (!cellAt(type, row, column, kind, index) || kind != kKindString) return emptyString();
    return index < _stringPool.size() ? _stringPool[index] : emptyString();
}

const std::vector<int>& EditorDataManager::pairValue(int type, int row, int column) const {
    BaseDataElementType kind;
    unsigned short index;
    if (!cellAt(type, row, column, kind, index) || !isPairKind(kind)) return emptyVector();
    return index < _pairPool.size() ? _pairPool[index] : emptyVector();
}

// The caller has to cast by the column's kind, and the pointer stays good only until the pools are
// replaced or cleared.
const void* EditorDataManager::getData(int type, int row, int column) const {
    BaseDataElementType kind;
    unsigned short index;
    if (!cellAt(type, row, column, kind, index)) return nullptr;
    if (kind == kKindString) return index < _stringPool.size() ? &_stringPool[index] : nullptr;
    if (isIntKind(kind)) return index < _intPool.size() ? &_intPool[index] : nullptr;
    if (isPairKind(kind)) return index < _pairPool.size() ? &_pairPool[index] : nullptr;
    return nullptr;
}

int EditorDataManager::getLinkDataCount(int type, int row) const {
    const TableRows* rows = nullptr;
    size_t position = 0;
    if (!rowAt(type, row, rows, position)) return -1;
    // The starts count values, so their difference is divided by the four values of a link: 8 and
    // 12 give one link. `position + 1` exists for the last row too, because of the extra end
    // entry.
    return static_cast<int>((rows->linkStart[position + 1] - rows->linkStart[position]) / 4);
}

int EditorDataManager::linkField(int type, int row, int link, int field) const {
    const int count = getLinkDataCount(type, row);
    // This also covers a bad type or row: the count is then -1, so a link index of 0 or more is
    // past it. The direct indexing below depends on that. `field` is not checked; the four getters
    // pass 0 to 3.
    if (link < 0 || link >= count) return -1;
    const TableRows& rows = _rows[static_cast<size_t>(type)];
    return rows.links[rows.linkStart[static_cast<size_t>(row)] + static_cast<size_t>(link) * 4 +
                      static_cast<size_t>(field)];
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

// An index out of range is ignored and tells no listener. The listener gets the stored 16-bit
// value, not the argument: 70000 arrives as 4464. It is called even when old and new values are
// equal.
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
            // While it runs, the listener still reads the old value from the variable. The store
            // below comes last, so it overwrites a value the listener itself set here. `slot` is
            // not used after the call, as a resize would leave it dangling.
            listener.func(oldValue, newValue);
            // The listener may have reloaded or cleared the variables.
            if (static_cast<size_t>(index) < _systemValues.size())
                _systemValues[static_cast<size_t>(index)] = newValue;
            break;
        case 2:
            slot = newValue;
            // The function and both values are captured by copy, so two changes in a row queue two
            // calls, each with its own values, and removing the listener does not cancel a queued
            // call.
            engine::Director::getInstance()->getScheduler()->performFunctionInMainThread(
                [func = listener.func, oldValue, newValue] { func(oldValue, newValue); });
            break;
        default:
            // Call kind 1 and all other values land here. The store comes first, so the listener
            // reads the new value and `slot` is not needed after the call.
            slot = newValue;
            listener.func(oldValue, newValue);
            break;
    }
}

void EditorDataManager::changeSystemVariateValue(int index, int delta) {
    if (index < 0 || static_cast<size_t>(index) >= _systemValues.size()) return;
    short& slot = _systemValues[static_cast<size_t>(index)];
    // Adding as unsigned avoids signed overflow, and the cast back keeps the low 16 bits: 32767
    // plus 1 gives -32768, and 5 plus -1 is 5 + 65535 = 65540, which gives 4.
    slot = static_cast<short>(static_cast<uint16_t>(slot) + static_cast<uint16_t>(delta));
}

// Kinds 0 and 1 keep their values. The values are written directly, so no listener is told.
void EditorDataManager::resetLocalLSystemVariates() {
    for (size_t i = 0; i < _systemValues.size() && i < _systemKinds.size(); ++i)
        if (_systemKinds[i] > 1) _systemValues[i] = 0;
}

// The number of variables and their kinds stay, and no listener is told.
void EditorDataManager::clearAllSystemVariates() {
    for (short& v : _systemValues) v = 0;
}

// Each variable has at most one listener; a new one replaces the old. The index is not checked
// against the variables, so a listener can be installed before they are loaded.
void EditorDataManager::setSystemVariateListener(int index, int callKind,
                                                 std::function<void(int, int)> func) {
    if (!func) {
        _listeners.erase(index);
        return;
    }
    _listeners[index] = SystemVariateListener{callKind, std::move(func)};
}

// References and pointers handed out by the table getters are invalid after this. The animation
// caches are not part of it; clearAnimationCaches() empties those.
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
