#include "qorCore/data/InputStream.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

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

namespace {
// 10^e for every exponent byte. The power is taken in double precision and
// only then narrowed, which is what the editor's own values were rounded
// with; a table keeps the call to pow out of every read.
const std::array<float, 256>& powersOfTen() {
    static const std::array<float, 256> table = [] {
        std::array<float, 256> powers{};
        for (size_t e = 0; e < powers.size(); ++e)
            powers[e] = static_cast<float>(std::pow(10.0, static_cast<double>(e)));
        return powers;
    }();
    return table;
}
}  // namespace

float InputStream::ReadJFloat() {
    if (remaining() < 5) {
        take(5);
        return 0.0f;
    }
    uint8_t exponent = ReadUInt8();
    int32_t mantissa = ReadJInt32();
    return static_cast<float>(mantissa) / powersOfTen()[exponent];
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

std::string InputStream::ReadStringUTF8() { return std::string(ReadStringView()); }

std::string_view InputStream::ReadStringView() {
    int n = readCount(1);
    if (n <= 0) return std::string_view();
    const unsigned char* at = take(static_cast<uint64_t>(n));
    return std::string_view(reinterpret_cast<const char*>(at), static_cast<size_t>(n));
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
