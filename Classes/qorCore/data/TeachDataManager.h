#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Geometry.h"

namespace kx {

class InputStream;

// A kind of tutorial step the editor knows: the kind of each value position.
struct SourceTeachType {
    enum BaseElementType : int32_t {
        kInt = 1,        // int32 -> int pool
        kString = 2,     // string -> string pool
        kRect = 3,       // 4 x int32 (x, y, width, height) -> rect pool
        kFloat = 4,      // int32 / 100 -> float pool
        kAnimation = 5,  // 2 x int16 {UI animation id, action id} -> int-list pool
        kShort = 6,      // int16 -> int pool
        kVec2 = 7,       // 2 x int32, each / 100 -> vec2 pool
        kShortList = 8,  // int16 (a choice switch or an action id) -> int pool
    };
    std::string name;                       // kept, never looked up
    std::vector<BaseElementType> elements;  // any other value marks a position without data
};

// One tutorial step: its source type and the pool index of each value.
struct TeachData {
    int32_t sourceType = -1;  // -1 in the shared empty record
    std::vector<int32_t> values;
};

// The tutorials of "teachData.bin": teach source types, then the teaches,
// each a list of steps. Values are interned in typed pools; a step keeps
// pool indexes only. Every getter checks its (teach, step, value) triple and
// that the position holds a value of the getter's own kind, and gives its
// default otherwise, so a wrong getter never reads another pool's entry.
//
// Reached through SingletonT<TeachDataManager>; main thread only.
class TeachDataManager {
public:
    TeachDataManager() = default;

    // Adds the file's types and teaches after those already read (nothing but
    // clear() removes them): a second read appends its teaches, and a step's
    // type id indexes the whole type list. A missing or empty file logs
    // "LoadFile :<path> Failed!"; a truncated file, or a step whose type id
    // is outside the types or whose value count is negative, logs one line.
    // In both cases the data stays as it was and false is returned.
    bool initWithFile(std::string path);
    bool initWithStream(InputStream& stream, const std::string& name);

    int getTeachDataCount() const { return static_cast<int>(_teaches.size()); }
    // -1 when teach is out of range.
    int getTeachDataCountByIndex(int teach) const;
    int getTeachDataSourceTypeByIndex(int teach, int step) const;
    // A shared empty record (type -1, no values) when out of range.
    const TeachData& getTeachDataByIndex(int teach, int step) const;
    bool checkIndexVaild(int teach, int step, int value) const;

    int getTeachIntDataBy(int teach, int step, int value) const;                      // 0
    const std::string& getTeachStringDataBy(int teach, int step, int value) const;    // ""
    float getTeachFloatDataBy(int teach, int step, int value) const;                  // 0
    const engine::Rect& getTeachRectDataBy(int teach, int step, int value) const;     // zero rect
    const engine::Vec2& getTeachVec2DataBy(int teach, int step, int value) const;     // zero vector
    int getTeachListDataBy(int teach, int step, int value) const;                     // -1
    int getTeachActionDataBy(int teach, int step, int value) const;                   // -1
    const std::vector<int>& getTeachAniDataBy(int teach, int step, int value) const;  // {-1, -1}

    const std::vector<SourceTeachType>& getSourceTypes() const { return _types; }
    // The element kind of a step's value position; 0 when it has none.
    int getElementKind(int teach, int step, int value) const;

    void clear();

private:
    // The pool index of a position whose kind is one of `kinds`; -1 otherwise.
    int poolIndex(int teach, int step, int value, std::initializer_list<int> kinds) const;

    std::vector<SourceTeachType> _types;
    std::vector<std::vector<TeachData>> _teaches;  // teach -> step
    std::unordered_map<int, int> _intPool;         // kinds 1, 6 and 8
    std::unordered_map<int, std::string> _stringPool;
    std::unordered_map<int, float> _floatPool;
    std::unordered_map<int, engine::Vec2> _vec2Pool;
    std::unordered_map<int, engine::Rect> _rectPool;
    std::unordered_map<int, std::vector<int>> _listPool;
};

}  // namespace kx
