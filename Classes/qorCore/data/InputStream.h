#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/platform/FileUtils.h"

namespace kx {

// The reader of every binary editor file: the whole file in memory and a
// cursor that moves forward (or back to the start with `reset`).
//
// The editor files are big-endian (the J reads); native little-endian reads,
// a decimal float, length-prefixed strings, a scrambled string and a few
// array shapes are offered too.
//
// Every read is bounds-checked. A read that would pass the end of the data
// consumes nothing, returns zero values (0, false, an empty string or vector)
// and marks the stream failed; the failure is sticky, so a loader may read a
// whole record and test `failed()` once afterwards. A conforming file never
// fails, and reads exactly as its format describes. Counts and lengths in the
// files are signed 16-bit values; a negative one is malformed data and fails
// the stream in the same way instead of reaching an allocation.
//
// The fixed-size reads are defined here so that a loader's loop compiles to
// one bounds test and a few loads per value: loaders read hundreds of
// thousands of them per file.
class InputStream {
public:
    // Reads the whole file through the engine's file utilities (so a file
    // delegate that redirects reads applies). A missing, unreadable or empty
    // file gives a stream of length 0 that reports `invalid()`.
    explicit InputStream(const std::string& path);
    explicit InputStream(const char* path);
    // Reads a caller's buffer in place; the buffer is neither copied nor
    // freed and must outlive the stream.
    InputStream(const unsigned char* buffer, unsigned long length);
    virtual ~InputStream();

    InputStream(const InputStream&) = delete;
    InputStream& operator=(const InputStream&) = delete;

    // True when there is data to read (a file or a buffer of at least one byte).
    bool valid() const { return _start != nullptr && _length > 0; }
    bool invalid() const { return !valid(); }

    // The sticky failure of the reads above; `reset` does not clear it.
    bool failed() const { return _failed; }
    // Marks the stream failed; a loader does this when a value it read is
    // outside its format, so one test of `failed()` covers both cases.
    void setFailed() { _failed = true; }

    uint64_t getLength() const { return _length; }
    // Offset of the cursor from the start.
    uint64_t tell() const { return static_cast<uint64_t>(_cursor - _start); }
    uint64_t remaining() const { return static_cast<uint64_t>(_end - _cursor); }
    bool isEnd() const { return _cursor == _end; }
    // Whether `count` records of at least `minBytesEach` bytes can still be
    // in the data; false for a negative count. Loaders test a count with it
    // before sizing anything by that count.
    bool canHold(int64_t count, uint64_t minBytesEach) const;

    void reset() { _cursor = _start; }
    // Moves the cursor by n bytes, backwards for a negative n. A move outside
    // the data stops at its edge and fails the stream.
    void Skip(int n);
    // Copies the next n bytes to dst. Past the end (or for a negative n) dst
    // is zero-filled for max(n, 0) bytes and the stream fails.
    void read(void* dst, int n);

    std::string getWritablePath() const { return std::string(); }
    // Asks the file utilities whether the file can be found.
    virtual bool isFileExist(const std::string& path);

    int8_t ReadInt8() { return readBigEndian<int8_t>(); }
    uint8_t ReadUInt8() { return readBigEndian<uint8_t>(); }
    // True only for the byte 1; every other value gives false.
    bool ReadBool() { return ReadUInt8() == 1; }

    int16_t ReadInt16() { return readLittleEndian<int16_t>(); }  // little-endian
    int32_t ReadInt32() { return readLittleEndian<int32_t>(); }
    int64_t ReadInt64() { return readLittleEndian<int64_t>(); }

    int16_t ReadJInt16() { return readBigEndian<int16_t>(); }  // big-endian
    uint16_t ReadJUInt16() { return readBigEndian<uint16_t>(); }
    int32_t ReadJInt32() { return readBigEndian<int32_t>(); }
    uint32_t ReadJUInt32() { return readBigEndian<uint32_t>(); }
    int64_t ReadJInt64() { return readBigEndian<int64_t>(); }

    // One unsigned exponent byte e and a big-endian int32 m: m / 10^e.
    float ReadJFloat();
    // A big-endian int16 length n and n bytes, kept as they are (zero bytes too).
    std::string ReadStringUTF8();
    // The same string as a view of the stream's bytes, valid while the data
    // the stream reads lives; for loaders that look a string up before they
    // keep a copy of it. Empty (and the stream failed) where the string read
    // above fails.
    std::string_view ReadStringView();
    // A big-endian int16 length n, one skipped byte, a key byte k and n bytes
    // each XORed with k. Obfuscation only: the key travels with the string.
    std::string ReadEncryptStringUTF8();

    // Fill a vector the caller has sized beforehand, one byte per element.
    void ReadInt8Array(std::vector<signed char>& out);
    void ReadUInt8Array(std::vector<unsigned char>& out);

    // A big-endian int16 count n and n big-endian values.
    std::vector<short> ReadArray1Int16();
    std::vector<int> ReadArray1Int32();
    // A big-endian int16 row count, then per row an int16 count and the values.
    std::vector<std::vector<short>> ReadArray2Int16();
    std::vector<std::vector<int>> ReadArray2Int32();

private:
    // The next n bytes, or null (stream failed, cursor kept) when fewer remain.
    const unsigned char* take(uint64_t n) {
        if (n > remaining()) {
            _failed = true;
            return nullptr;
        }
        const unsigned char* at = _cursor;
        _cursor += n;
        return at;
    }
    // Reads a T of the file's byte order at the cursor; 0 (stream failed)
    // past the end.
    template <typename T, bool bigEndian>
    T readValue() {
        using U = std::make_unsigned_t<T>;
        const unsigned char* at = take(sizeof(T));
        if (!at) return 0;
        U value;
        std::memcpy(&value, at, sizeof(T));
        if (bigEndian != hostIsBigEndian()) value = byteSwapped(value);
        return static_cast<T>(value);
    }
    template <typename T>
    T readBigEndian() {
        return readValue<T, true>();
    }
    template <typename T>
    T readLittleEndian() {
        return readValue<T, false>();
    }
    static constexpr bool hostIsBigEndian() { return __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__; }
    template <typename U>
    static U byteSwapped(U value) {
        if constexpr (sizeof(U) == 1) return value;
        if constexpr (sizeof(U) == 2) return static_cast<U>(__builtin_bswap16(value));
        if constexpr (sizeof(U) == 4) return static_cast<U>(__builtin_bswap32(value));
        if constexpr (sizeof(U) == 8) return static_cast<U>(__builtin_bswap64(value));
    }
    // The int16 count of an array or string; -1 (stream failed) when it is
    // negative or more than the data can hold at `minBytesEach` per element.
    int readCount(uint64_t minBytesEach);
    template <typename T>
    std::vector<T> readArray1();
    template <typename T>
    std::vector<std::vector<T>> readArray2();

    engine::Data _data;  // the file; empty for a stream over a caller's buffer
    uint64_t _length = 0;
    const unsigned char* _cursor = nullptr;
    const unsigned char* _start = nullptr;
    const unsigned char* _end = nullptr;
    bool _failed = false;
};

}  // namespace kx
