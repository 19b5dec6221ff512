/*
 * Loads tutorial steps from a binary stream and answers queries about them by teach, step and
 * value position. A read works on a copy that replaces the object only on success; values go
 * through an interner into the pool for their kind, and the step keeps just the resulting index. A
 * query runs the other way: the step's type gives the position's kind, a matching kind releases
 * the stored index, and that index is looked up in the pool. References handed out from the steps
 * or pools end at the next successful read or clear(), since both replace the containers.
 */
#include "qorCore/data/TeachDataManager.h"

#include <array>
#include <tuple>
#include <utility>

#include "engine/base/EmptyString.h"
#include "engine/base/Log.h"
#include "qorCore/data/DataLog.h"
#include "qorCore/data/InputStream.h"

namespace kx {

namespace {
// The fewest bytes one record can take, for testing a count against the bytes left before looping
// on it. A step needs 4: two int16 fields, even with no values at all.
constexpr uint64_t kTypeBytes = 4;   // name, element count
constexpr uint64_t kTeachBytes = 2;  // step count
constexpr uint64_t kStepBytes = 4;   // type id, value count

// Static, so the reference returned for an out-of-range step stays valid after the call.
const TeachData& emptyStep() {
    static const TeachData step;
    return step;
}
using engine::emptyString;
const std::vector<int>& noAnimation() {
    static const std::vector<int> none = {-1, -1};
    return none;
}

// Interns values while a file is read: equal values share the index of
// their first appearance, counted from 0 per pool.
template <typename Key, typename Value>
struct Interner {
    // Starts empty for every read, so values are shared within one file only: a 7 left in the pool
    // by an earlier file gets a second entry when a later file holds a 7.
    std::map<Key, int> indexes;
    std::unordered_map<int, Value>* pool;
    int intern(const Key& key, const Value& value) {
        auto it = indexes.find(key);
        if (it != indexes.end()) return it->second;
        // The pool's size is the next free index because entries are only added, numbered without
        // gaps. A pool holding 3 entries from earlier files gives the next new value index 3.
        const int index = static_cast<int>(pool->size());
        indexes.emplace(key, index);
        pool->emplace(index, value);
        return index;
    }
};
}  // namespace

bool TeachDataManager::initWithFile(std::string path) {
    InputStream stream(path);
    return initWithStream(stream, path);
}

bool TeachDataManager::initWithStream(InputStream& s, const std::string& name) {
    if (s.invalid()) {
        logLoadFileFailed(name);
        return false;
    }
    // Read into a copy, so a damaged file changes nothing. A file adds its
    // types and teaches after those already read; its step type ids index the
    // whole type list, and new pool entries continue each pool's indexes.
    TeachDataManager next = *this;
    Interner<int, int> ints{{}, &next._intPool};
    Interner<std::string, std::string> strings{{}, &next._stringPool};
    Interner<float, float> floats{{}, &next._floatPool};
    // Vectors and rects are keyed by a pair or array of their numbers, which std::map can order
    // without a comparison written for it.
    Interner<std::pair<float, float>, engine::Vec2> vec2s{{}, &next._vec2Pool};
    Interner<std::array<float, 4>, engine::Rect> rects{{}, &next._rectPool};
    Interner<std::pair<int, int>, std::vector<int>> lists{{}, &next._listPool};

    // Names the section being read, for the log line. Once ok turns false the loops end and
    // control falls through to the single failure exit, which drops the copy.
    const char* what = "teach types";
    // A type count of 0 or less means no types; every other count must be
    // one the rest of the file can hold.
    int16_t count = s.ReadJInt16();
    bool ok = !s.failed() && (count <= 0 || s.canHold(count, kTypeBytes));
    for (int i = 0; ok && i < count; ++i) {
        SourceTeachType type;
        type.name = s.ReadStringUTF8();
        const int16_t elements = s.ReadJInt16();
        ok = !s.failed() && s.canHold(elements, 2);
        for (int e = 0; ok && e < elements; ++e)
            type.elements.push_back(static_cast<SourceTeachType::BaseElementType>(s.ReadJInt16()));
        ok = ok && !s.failed();
        next._types.push_back(std::move(type));
    }
    if (ok) {
        what = "teaches";
        count = s.ReadJInt16();
        ok = !s.failed() && s.canHold(count, kTeachBytes);
    }
    for (int t = 0; ok && t < count; ++t) {
        const int16_t steps = s.ReadJInt16();
        ok = !s.failed() && s.canHold(steps, kStepBytes);
        std::vector<TeachData> teach;
        for (int st = 0; ok && st < steps; ++st) {
            TeachData step;
            // With 3 types left by an earlier file, this file's own first type is id 3, and id 0
            // still means the earlier file's first type.
            step.sourceType = s.ReadJInt16();
            const int16_t valueCount = s.ReadJInt16();
            ok = !s.failed() && step.sourceType >= 0 &&
                 step.sourceType < static_cast<int>(next._types.size()) && valueCount >= 0;
            if (!ok) {
                what = "a step (type id outside the types, or a negative value count)";
                s.setFailed();
                break;
            }
            const std::vector<SourceTeachType::BaseElementType>& kinds =
                next._types[static_cast<size_t>(step.sourceType)].elements;
            // The value count is not held against the bytes left, since positions without data
            // take none; its int16 type limits it to 32767. Such positions keep the 0 set here,
            // which the getters do not mistake for pool index 0 because they test the kind first.
            step.values.assign(static_cast<size_t>(valueCount), 0);
            // Positions past the type's elements, and kinds outside 1 to 8,
            // carry no bytes.
            for (size_t j = 0; j < step.values.size() && j < kinds.size(); ++j) {
                int& index = step.values[j];
                switch (kinds[j]) {
                    case SourceTeachType::kInt: {
                        const int v = s.ReadJInt32();
                        index = ints.intern(v, v);
                        break;
                    }
                    case SourceTeachType::kShort:
                    case SourceTeachType::kShortList: {
                        // Widened to int and put in the same pool as the int32 kind, so a 5 stored
                        // either way in one file shares one index.
                        const int v = s.ReadJInt16();
                        index = ints.intern(v, v);
                        break;
                    }
                    case SourceTeachType::kString: {
                        const std::string v = s.ReadStringUTF8();
                        index = strings.intern(v, v);
                        break;
                    }
                    case SourceTeachType::kRect: {
                        std::array<float, 4> r;
                        for (float& f : r) f = static_cast<float>(s.ReadJInt32());
                        index = rects.intern(r, engine::Rect(r[0], r[1], r[2], r[3]));
                        break;
                    }
                    case SourceTeachType::kFloat: {
                        // The file holds hundredths: 150 becomes 1.5.
                        const float v = static_cast<float>(s.ReadJInt32() / 100.0);
                        index = floats.intern(v, v);
                        break;
                    }
                    case SourceTeachType::kAnimation: {
                        const int first = s.ReadJInt16();
                        const int second = s.ReadJInt16();
                        index = lists.intern({first, second}, {first, second});
                        break;
                    }
                    case SourceTeachType::kVec2: {
                        // Read in separate statements to fix the order, x before y; the order in
                        // which constructor arguments are evaluated is not specified.
                        const float x = static_cast<float>(s.ReadJInt32() / 100.0);
                        const float y = static_cast<float>(s.ReadJInt32() / 100.0);
                        index = vec2s.intern({x, y}, engine::Vec2(x, y));
                        break;
                    }
                    default:
                        break;
                }
            }
            // Checked once per step, after its values. Values interned from a stream that failed
            // midway do no harm, as they exist only in the copy.
            ok = !s.failed();
            teach.push_back(std::move(step));
        }
        next._teaches.push_back(std::move(teach));
    }
    if (!ok) {
        logBadFile(name, s, what, "the tutorial data is unchanged");
        return false;
    }
    *this = std::move(next);
    return true;
}

int TeachDataManager::getTeachDataCountByIndex(int teach) const {
    // -1 keeps an unknown teach apart from a known one without steps, which gives 0.
    if (teach < 0 || teach >= static_cast<int>(_teaches.size())) return -1;
    return static_cast<int>(_teaches[static_cast<size_t>(teach)].size());
}

const TeachData& TeachDataManager::getTeachDataByIndex(int teach, int step) const {
    const int steps = getTeachDataCountByIndex(teach);
    if (steps < 0 || step < 0 || step >= steps) return emptyStep();
    return _teaches[static_cast<size_t>(teach)][static_cast<size_t>(step)];
}

int TeachDataManager::getTeachDataSourceTypeByIndex(int teach, int step) const {
    return getTeachDataByIndex(teach, step).sourceType;
}

bool TeachDataManager::checkIndexVaild(int teach, int step, int value) const {
    if (teach < 0 || step < 0 || value < 0) return false;
    const int steps = getTeachDataCountByIndex(teach);
    // Covers an unknown teach too: its count is -1, and a step of 0 or more is never below that,
    // so the indexing that follows is not reached.
    if (step >= steps) return false;
    return value <
           static_cast<int>(_teaches[static_cast<size_t>(teach)][static_cast<size_t>(step)].values.size());
}

int TeachDataManager::getElementKind(int teach, int step, int value) const {
    if (!checkIndexVaild(teach, step, value)) return 0;
    const TeachData& data = _teaches[static_cast<size_t>(teach)][static_cast<size_t>(step)];
    // The type id needs no check here: reading accepted only ids inside the type list, and that
    // list only grows until clear() removes the steps along with it.
    const std::vector<SourceTeachType::BaseElementType>& kinds =
        _types[static_cast<size_t>(data.sourceType)].elements;
    // A step may hold more values than its type has elements; the extra positions have no kind.
    if (static_cast<size_t>(value) >= kinds.size()) return 0;
    return kinds[static_cast<size_t>(value)];
}

// For a step with kinds {kInt, kString} and values {4, 0}, asking position 1 for kString gives 0,
// the first string. Asking it for kInt gives -1 and not the int at index 0.
int TeachDataManager::poolIndex(int teach, int step, int value, std::initializer_list<int> kinds) const {
    const int kind = getElementKind(teach, step, value);
    for (int k : kinds)
        if (k == kind)
            return _teaches[static_cast<size_t>(teach)][static_cast<size_t>(step)]
                .values[static_cast<size_t>(value)];
    return -1;
}

namespace {
// Returns a reference to the pool entry or to the fallback itself, so callers must pass a fallback
// that outlives the call; that is why the getters use statics.
template <typename Map, typename T>
const T& lookUp(const Map& pool, int index, const T& fallback) {
    if (index < 0) return fallback;
    auto it = pool.find(index);
    return it == pool.end() ? fallback : it->second;
}
}  // namespace

int TeachDataManager::getTeachIntDataBy(int teach, int step, int value) const {
    static const int zero = 0;
    return lookUp(_intPool,
                  poolIndex(teach, step, value,
                            {SourceTeachType::kInt, SourceTeachType::kShort, SourceTeachType::kShortList}),
                  zero);
}

const std::string& TeachDataManager::getTeachStringDataBy(int teach, int step, int value) const {
    return lookUp(_stringPool, poolIndex(teach, step, value, {SourceTeachType::kString}), emptyString());
}

float TeachDataManager::getTeachFloatDataBy(int teach, int step, int value) const {
    static const float zero = 0.0f;
    return lookUp(_floatPool, poolIndex(teach, step, value, {SourceTeachType::kFloat}), zero);
}

const engine::Rect& TeachDataManager::getTeachRectDataBy(int teach, int step, int value) const {
    return lookUp(_rectPool, poolIndex(teach, step, value, {SourceTeachType::kRect}), engine::Rect::ZERO);
}

const engine::Vec2& TeachDataManager::getTeachVec2DataBy(int teach, int step, int value) const {
    static const engine::Vec2 zero;
    return lookUp(_vec2Pool, poolIndex(teach, step, value, {SourceTeachType::kVec2}), zero);
}

// Reads the same pool and kinds as getTeachIntDataBy but defaults to -1, so a stored 0 can be told
// from a position without a value.
int TeachDataManager::getTeachListDataBy(int teach, int step, int value) const {
    static const int none = -1;
    return lookUp(_intPool,
                  poolIndex(teach, step, value,
                            {SourceTeachType::kInt, SourceTeachType::kShort, SourceTeachType::kShortList}),
                  none);
}

int TeachDataManager::getTeachActionDataBy(int teach, int step, int value) const {
    return getTeachListDataBy(teach, step, value);
}

const std::vector<int>& TeachDataManager::getTeachAniDataBy(int teach, int step, int value) const {
    return lookUp(_listPool, poolIndex(teach, step, value, {SourceTeachType::kAnimation}), noAnimation());
}

// Replaces types, teaches and pools together, because steps refer to both types and pools by
// index. The next file's type ids and pool indexes start from 0 again.
void TeachDataManager::clear() { *this = TeachDataManager(); }

}  // namespace kx
