/*
 * Loads AI descriptions from a binary stream: first the condition and action definitions, then
 * types, their states and the blocks of conditions and actions in them. A definition lists the
 * kinds of value its records carry, so it must be known before a record can be read. The values go
 * into three pools, for integers, strings and lists, and a record keeps only their indexes. Loads
 * add up: each works on a copy of the manager that replaces it only on success.
 */
#include "qorCore/component/editorData/AIDataManager.h"

#include "engine/base/EmptyString.h"
#include "qorCore/data/DataLog.h"
#include "qorCore/data/InputStream.h"

namespace kx {

namespace {
// Other kinds stay listed in a definition but take no bytes in a record.
bool carriesValue(AIElementType type) { return type >= 0 && type <= 6; }
}  // namespace

bool AIDataManager::initWithFile(const std::string& path) {
    InputStream stream(path);
    return initWithStream(stream, path);
}

// Reads one value into the pool for its kind and appends its index to the record. Each pool counts
// by itself, so an index means nothing without the kind: with all counters at 0, kinds 0, 1 and 2
// give the indexes 0, 0 and 1.
bool AIDataManager::initCondActionData(InputStream& s, AIBase& record, AIElementType& type) {
    switch (type) {
        case 0:
        case 2:
        case 4: {
            // Kind 0 takes four bytes, kinds 2 and 4 take two; all three share the integer pool.
            int32_t value = type == 0 ? s.ReadJInt32() : s.ReadJInt16();
            if (s.failed()) return false;
            _intPool[_nextInt] = value;
            record.values.push_back(_nextInt++);
            break;
        }
        case 1:
        case 3: {
            std::string text = s.ReadStringUTF8();
            if (s.failed()) return false;
            _stringPool[_nextString] = std::move(text);
            record.values.push_back(_nextString++);
            break;
        }
        case 5:
        case 6: {
            std::vector<int> list;
            // Kind 5 is a pair without a stored count; kind 6 brings its own.
            int32_t n = 2;
            if (type == 6) {
                n = s.ReadJInt32();
                // The count comes from the file: like every count of the
                // format, 0 or below reads nothing (an empty list); above, it
                // must fit in what is left.
                if (n < 0) n = 0;
                // Tested before the reserve below, so a damaged count cannot ask for a huge amount
                // of memory.
                if (!s.canHold(n, 4)) s.setFailed();
            }
            if (s.failed()) return false;
            list.reserve(static_cast<size_t>(n));
            for (int32_t i = 0; i < n; ++i) list.push_back(s.ReadJInt32());
            if (s.failed()) return false;
            _listPool[_nextList] = std::move(list);
            record.values.push_back(_nextList++);
            break;
        }
        default:
            break;
    }
    return !s.failed();
}

bool AIDataManager::readDefs(InputStream& s, std::map<int32_t, AIElementDef>& defs) {
    int16_t count = s.ReadJInt16();
    for (int i = 0; i < count && !s.failed(); ++i) {
        AIElementDef def;
        def.id = s.ReadJInt16();
        int16_t kinds = s.ReadJInt16();
        if (kinds > 0 && !s.canHold(kinds, 2)) s.setFailed();
        for (int k = 0; k < kinds && !s.failed(); ++k) {
            AIElementType type = s.ReadJInt16();
            def.types.push_back(type);
            if (carriesValue(type)) def.valueTypes.push_back(type);
        }
        // A repeated id replaces the earlier definition, including one from a previous load.
        // Records already read keep their values.
        defs[def.id] = std::move(def);
    }
    return !s.failed();
}

void AIDataManager::readRecord(InputStream& s, std::map<int32_t, AIElementDef>& defs, int32_t id,
                               AIBase& record) {
    record.id = id;
    // An unknown id finds an empty definition, created under that id with
    // id -1 and no value kinds: the record reads no values.
    const AIElementDef& def = defs[id];
    // A value that cannot be read fails the stream, which the caller tests.
    for (AIElementType type : def.valueTypes)
        if (!initCondActionData(s, record, type)) break;
}

bool AIDataManager::initWithStream(InputStream& s, const std::string& name) {
    if (s.invalid()) {
        logLoadFileFailed(name);
        return false;
    }
    // Read into a copy, so a damaged file adds nothing.
    AIDataManager next = *this;
    const char* what = "definitions";
    auto readActions = [&](int count, std::vector<AIAction>& out) {
        for (int i = 0; i < count && !s.failed(); ++i) {
            AIAction action;
            int32_t id = s.ReadJInt16();
            if (s.failed()) return;
            // Everything goes through next, including the pool counters, so new indexes continue
            // after those of earlier loads and old records stay valid.
            next.readRecord(s, next._actionDefs, id, action);
            out.push_back(std::move(action));
        }
    };
    // The order is that of the data: conditions, then actions. If the first table fails, the
    // second is not tried.
    if (next.readDefs(s, next._condDefs) && next.readDefs(s, next._actionDefs)) {
        what = "AI types";
        // Every loop below reads at least two bytes per pass, so it ends at
        // the end of the data whatever its count says; counts of 0 or below
        // read nothing.
        int16_t typeCount = s.ReadJInt16();
        for (int t = 0; t < typeCount && !s.failed(); ++t) {
            AIType type;
            type.name = s.ReadStringUTF8();
            int16_t stateCount = s.ReadJInt16();
            for (int st = 0; st < stateCount && !s.failed(); ++st) {
                AIState state;
                state.name = s.ReadStringUTF8();
                int16_t blockCount = s.ReadJInt16();
                for (int b = 0; b < blockCount && !s.failed(); ++b) {
                    AICondActionBlock block;
                    // All three counts stand ahead of the records they count, so they are read
                    // together.
                    int16_t conds = s.ReadJInt16();
                    int16_t first = s.ReadJInt16();
                    int16_t second = s.ReadJInt16();
                    for (int i = 0; i < conds && !s.failed(); ++i) {
                        AICond cond;
                        // A condition has a flag byte before its id; an action starts with the id.
                        cond.flag = s.ReadInt8();
                        int32_t id = s.ReadJInt16();
                        if (s.failed()) break;
                        next.readRecord(s, next._condDefs, id, cond);
                        block.conds.push_back(std::move(cond));
                    }
                    readActions(first, block.firstActions);
                    readActions(second, block.secondActions);
                    state.blocks.push_back(std::move(block));
                }
                type.states.push_back(std::move(state));
            }
            next._types.push_back(std::move(type));
        }
    }
    if (s.failed()) {
        s.setFailed();
        logBadFile(name, s, what, "nothing added");
        return false;
    }
    *this = std::move(next);
    return true;
}

// An unknown index gives 0, which cannot be told from a stored 0.
int32_t AIDataManager::getIntValue(int index) const {
    auto found = _intPool.find(index);
    return found == _intPool.end() ? 0 : found->second;
}

// The reference must not be kept over clear() or a successful load, since both replace the pools.
const std::string& AIDataManager::getStringValue(int index) const {
    auto found = _stringPool.find(index);
    return found == _stringPool.end() ? engine::emptyString() : found->second;
}

const std::vector<int>& AIDataManager::getListValue(int index) const {
    // Static, so the returned reference stays valid after the call.
    static const std::vector<int> empty;
    auto found = _listPool.find(index);
    return found == _listPool.end() ? empty : found->second;
}

// The counters start over too, so indexes held from before may later name other values.
void AIDataManager::clear() { *this = AIDataManager(); }

}  // namespace kx
