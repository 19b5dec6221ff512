#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kx {

class InputStream;

// The kind of one value of an AI record:
//   0 int32, 2 and 4 int16            -> integer pool
//   1 and 3 a string                  -> string pool
//   5 two int32                       -> list pool, the two values
//   6 int32 n, then n int32           -> list pool, the n values
// Any other kind carries nothing in the file and records nothing.
using AIElementType = int32_t;

// Which values a condition or action of one kind carries, in file order.
struct AIElementDef {
    int32_t id = -1;
    std::vector<AIElementType> types;  // as listed in the file
    // The kinds of `types` that carry a value, in the same order: what a
    // record reads (a record loops only over values that take bytes).
    std::vector<AIElementType> valueTypes;
};

// A condition or an action: its definition id and one pool index per value.
struct AIBase {
    int32_t id = 0;
    std::vector<int> values;
};

struct AIAction : AIBase {};

struct AICond : AIBase {
    int32_t flag = 0;
};

struct AICondActionBlock {
    std::vector<AICond> conds;
    std::vector<AIAction> firstActions;
    std::vector<AIAction> secondActions;
};

struct AIState {
    std::string name;
    std::vector<AICondActionBlock> blocks;
};

struct AIType {
    std::string name;
    std::vector<AIState> states;
};

// Behaviour data of computer-controlled actors: AI types made of states, each
// a list of condition/action blocks. The records keep only pool indexes; the
// values sit in three shared typed pools. Nothing in this game loads a file.
class AIDataManager {
public:
    AIDataManager() = default;

    // Adds the file's definitions, types and values to the tables. A missing
    // or empty file logs "LoadFile :<path> Failed!"; a truncated or malformed
    // one logs one line; both add nothing and return false.
    bool initWithFile(const std::string& path);
    bool initWithStream(InputStream& stream, const std::string& name);

    // Reads one value of `type` into its pool and appends the pool index to
    // the record; a kind outside 0-6 reads and records nothing. False when
    // the stream failed.
    bool initCondActionData(InputStream& stream, AIBase& record, AIElementType& type);

    const std::vector<AIType>& getAITypes() const { return _types; }
    const std::map<int32_t, AIElementDef>& getCondDefs() const { return _condDefs; }
    const std::map<int32_t, AIElementDef>& getActionDefs() const { return _actionDefs; }
    // Pool values by index; 0, an empty string or an empty list when absent.
    int32_t getIntValue(int index) const;
    const std::string& getStringValue(int index) const;
    const std::vector<int>& getListValue(int index) const;
    size_t getIntPoolSize() const { return _intPool.size(); }
    size_t getStringPoolSize() const { return _stringPool.size(); }
    size_t getListPoolSize() const { return _listPool.size(); }

    void clear();

private:
    bool readDefs(InputStream& s, std::map<int32_t, AIElementDef>& defs);
    // Reads the values of a record of definition `id`. An unknown id gets an
    // empty definition in `defs` (id -1, no kinds) and reads nothing. A value
    // that cannot be read fails the stream.
    void readRecord(InputStream& s, std::map<int32_t, AIElementDef>& defs, int32_t id, AIBase& record);

    int32_t _nextInt = 0;
    int32_t _nextString = 0;
    int32_t _nextList = 0;
    std::vector<AIType> _types;
    std::map<int32_t, AIElementDef> _condDefs;
    std::map<int32_t, AIElementDef> _actionDefs;
    std::map<int32_t, int32_t> _intPool;
    std::map<int32_t, std::string> _stringPool;
    std::map<int32_t, std::vector<int>> _listPool;
};

}  // namespace kx
