#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace kx {

// The hash a pool looks its values up by: the library's, but for floats,
// which the library hashes byte by byte, their bit pattern (zero's sign
// dropped, since 0 and -0 are one value).
template <typename T>
struct PoolHash : std::hash<T> {};
template <>
struct PoolHash<float> {
    size_t operator()(float value) const {
        if (value == 0.0f) return 0;
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        return bits;
    }
};

// Strings are mostly names of a few bytes: hashed eight bytes at a time
// with a multiply-xorshift mix instead of the library's byte hash.
template <>
struct PoolHash<std::string_view> {
    size_t operator()(std::string_view text) const {
        const char* at = text.data();
        size_t left = text.size();
        uint64_t h = 0x9E3779B97F4A7C15ull ^ left;
        for (; left >= 8; at += 8, left -= 8) {
            uint64_t word = 0;
            std::memcpy(&word, at, 8);
            h = (h ^ word) * 0xBF58476D1CE4E5B9ull;
            h ^= h >> 31;
        }
        uint64_t tail = 0;
        if (left > 0) std::memcpy(&tail, at, left);
        h = (h ^ tail) * 0x94D049BB133111EBull;
        return static_cast<size_t>(h ^ (h >> 29));
    }
};

// A pool of the distinct values of one kind that an editor file refers to
// by index: each value is kept once, and a new value's index is the pool's
// size, so indexes count from 0 in order of first appearance.
//
// The loaders intern every cell they read, so the index is an open-addressed
// table of positions into the values (no node per value, no copy of a key):
// a look-up hashes the key once and compares it with the values it probes.
// `Key` is what a loader looks a value up by; for strings a view of the
// file's bytes, so a value seen before costs no copy. A `Key` converts to a
// `T` when it is new, compares equal to a `T` with ==, and a `T` converts to
// a `Key` for hashing.
template <typename T, typename Key = T, typename Hash = PoolHash<Key>>
class ValuePool {
public:
    size_t size() const { return _values.size(); }
    bool empty() const { return _values.empty(); }
    const std::vector<T>& values() const { return _values; }
    // Null for an index outside the pool.
    const T* find(int64_t index) const {
        return index >= 0 && static_cast<uint64_t>(index) < _values.size()
                   ? &_values[static_cast<size_t>(index)]
                   : nullptr;
    }

    // The index of the value equal to key; a new one (the old size) when
    // there is none, and `added` tells which.
    int32_t intern(const Key& key, bool* added = nullptr) {
        if ((_values.size() + 1) * 2 > _slots.size()) grow();
        const size_t mask = _slots.size() - 1;
        for (size_t at = slotOf(key);; at = (at + 1) & mask) {
            const int32_t index = _slots[at];
            if (index < 0) {
                _slots[at] = static_cast<int32_t>(_values.size());
                _values.emplace_back(key);
                if (added) *added = true;
                return _slots[at];
            }
            if (_values[static_cast<size_t>(index)] == key) {
                if (added) *added = false;
                return index;
            }
        }
    }

    // Hands the values over and leaves the pool empty.
    std::vector<T> takeValues() {
        _slots.clear();
        return std::move(_values);
    }
    void clear() {
        _values.clear();
        _slots.clear();
    }

private:
    size_t slotOf(const Key& key) const {
        // Fibonacci hashing spreads the identity hashes of small integers
        // over the whole table.
        const uint64_t h = static_cast<uint64_t>(Hash{}(key)) * 0x9E3779B97F4A7C15ull;
        return static_cast<size_t>(h >> _shift);
    }
    void grow() {
        const size_t capacity = _slots.empty() ? 64 : _slots.size() * 2;
        _slots.assign(capacity, -1);
        _shift = 64;
        for (size_t c = capacity; c > 1; c >>= 1) --_shift;
        const size_t mask = capacity - 1;
        for (size_t i = 0; i < _values.size(); ++i) {
            size_t at = slotOf(Key(_values[i]));
            while (_slots[at] >= 0) at = (at + 1) & mask;
            _slots[at] = static_cast<int32_t>(i);
        }
    }

    std::vector<T> _values;
    std::vector<int32_t>
        _slots;            // position in _values, -1 for a free slot; a power of two, at most half full
    unsigned _shift = 64;  // 64 - log2 of the slot count
};

}  // namespace kx
