#include "qorCore/data/InputStream.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace kx {

InputStream::InputStream(const std::string& path)
    : _data(engine::FileUtils::getInstance()->getDataFromFile(path)) {
    _length = _data.getSize();
    _start = _data.getBytes();
    _cursor = _start;
    _end = _start ? _start + _length : nullptr;
}

InputStream::InputStream(const char* path) : InputStream(std::string(path ? path : "")) {}

InputStream::InputStream(const unsigned char* buffer, unsigned long length)
    : _length(buffer ? length : 0),
      _cursor(buffer),
      _start(buffer),
      _end(buffer ? buffer + length : nullptr) {}

InputStream::~InputStream() {
    _data.clear();
    _length = 0;
    _cursor = _start = _end = nullptr;
}

bool InputStream::canHold(int64_t count, uint64_t minBytesEach) const {
    if (count < 0) return false;
    if (minBytesEach == 0) return true;
    return static_cast<uint64_t>(count) <= remaining() / minBytesEach;
}

bool InputStream::isFileExist(const std::string& path) {
    return engine::FileUtils::getInstance()->isFileExist(path);
}

const unsigned char* InputStream::take(uint64_t n) {
    if (n > remaining()) {
        _failed = true;
        return nullptr;
    }
    const unsigned char* at = _cursor;
    _cursor += n;
    return at;
}

void InputStream::Skip(int n) {
    if (n >= 0) {
        if (static_cast<uint64_t>(n) > remaining()) {
            _cursor = _end;
            _failed = true;
            return;
        }
    } else if (static_cast<uint64_t>(-static_cast<int64_t>(n)) > tell()) {
        _cursor = _start;
        _failed = true;
        return;
    }
    _cursor += n;
}

void InputStream::read(void* dst, int n) {
    if (n <= 0) {
        if (n < 0) _failed = true;
        return;
    }
    const unsigned char* at = take(static_cast<uint64_t>(n));
    if (at)
        std::memcpy(dst, at, static_cast<size_t>(n));
    else
        std::memset(dst, 0, static_cast<size_t>(n));
}

template <typename T>
T InputStream::readBigEndian() {
    using U = std::make_unsigned_t<T>;
    const unsigned char* at = take(sizeof(T));
    if (!at) return 0;
    U value = 0;
    for (size_t i = 0; i < sizeof(T); ++i) value = static_cast<U>((value << 8) | at[i]);
    return static_cast<T>(value);
}

template <typename T>
T InputStream::readLittleEndian() {
    using U = std::make_unsigned_t<T>;
    const unsigned char* at = take(sizeof(T));
    if (!at) return 0;
    U value = 0;
    for (size_t i = sizeof(T); i-- > 0;) value = static_cast<U>((value << 8) | at[i]);
    return static_cast<T>(value);
}

int8_t InputStream::ReadInt8() { return readBigEndian<int8_t>(); }
uint8_t InputStream::ReadUInt8() { return readBigEndian<uint8_t>(); }
bool InputStream::ReadBool() { return ReadUInt8() == 1; }

int16_t InputStream::ReadInt16() { return readLittleEndian<int16_t>(); }
int32_t InputStream::ReadInt32() { return readLittleEndian<int32_t>(); }
int64_t InputStream::ReadInt64() { return readLittleEndian<int64_t>(); }

int16_t InputStream::ReadJInt16() { return readBigEndian<int16_t>(); }
uint16_t InputStream::ReadJUInt16() { return readBigEndian<uint16_t>(); }
int32_t InputStream::ReadJInt32() { return readBigEndian<int32_t>(); }
uint32_t InputStream::ReadJUInt32() { return readBigEndian<uint32_t>(); }
int64_t InputStream::ReadJInt64() { return readBigEndian<int64_t>(); }

float InputStream::ReadJFloat() {
    if (remaining() < 5) {
        take(5);
        return 0.0f;
    }
    uint8_t exponent = ReadUInt8();
    int32_t mantissa = ReadJInt32();
    // The power is taken in double precision and only then narrowed, which
    // is what the editor's own values were rounded with.
    return static_cast<float>(mantissa) / static_cast<float>(std::pow(10.0, exponent));
}

int InputStream::readCount(uint64_t minBytesEach) {
    int16_t count = ReadJInt16();
    if (_failed) return -1;
    if (!canHold(count, minBytesEach)) {
        _failed = true;
        return -1;
    }
    return count;
}

std::string InputStream::ReadStringUTF8() {
    int n = readCount(1);
    if (n <= 0) return std::string();
    const unsigned char* at = take(static_cast<uint64_t>(n));
    return std::string(reinterpret_cast<const char*>(at), static_cast<size_t>(n));
}

std::string InputStream::ReadEncryptStringUTF8() {
    int16_t n = ReadJInt16();
    if (_failed) return std::string();
    if (n < 0 || !canHold(static_cast<int64_t>(n) + 2, 1)) {
        _failed = true;
        return std::string();
    }
    take(1);
    const unsigned char key = *take(1);
    const unsigned char* at = take(static_cast<uint64_t>(n));
    std::string out(static_cast<size_t>(n), '\0');
    for (int i = 0; i < n; ++i) out[static_cast<size_t>(i)] = static_cast<char>(at[i] ^ key);
    return out;
}

namespace {
template <typename Byte>
void fillBytes(const unsigned char* at, std::vector<Byte>& out) {
    if (at)
        std::memcpy(out.data(), at, out.size());
    else
        std::fill(out.begin(), out.end(), Byte(0));
}
}  // namespace

void InputStream::ReadInt8Array(std::vector<signed char>& out) {
    if (!out.empty()) fillBytes(take(out.size()), out);
}

void InputStream::ReadUInt8Array(std::vector<unsigned char>& out) {
    if (!out.empty()) fillBytes(take(out.size()), out);
}

template <typename T>
std::vector<T> InputStream::readArray1() {
    std::vector<T> out;
    int n = readCount(sizeof(T));
    if (n <= 0) return out;
    out.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) out.push_back(readBigEndian<T>());
    return out;
}

template <typename T>
std::vector<std::vector<T>> InputStream::readArray2() {
    std::vector<std::vector<T>> out;
    // Every row carries at least its own count.
    int rows = readCount(2);
    if (rows <= 0) return out;
    out.reserve(static_cast<size_t>(rows));
    for (int r = 0; r < rows && !_failed; ++r) out.push_back(readArray1<T>());
    if (_failed) out.clear();
    return out;
}

std::vector<short> InputStream::ReadArray1Int16() { return readArray1<short>(); }
std::vector<int> InputStream::ReadArray1Int32() { return readArray1<int>(); }
std::vector<std::vector<short>> InputStream::ReadArray2Int16() { return readArray2<short>(); }
std::vector<std::vector<int>> InputStream::ReadArray2Int32() { return readArray2<int>(); }

}  // namespace kx
