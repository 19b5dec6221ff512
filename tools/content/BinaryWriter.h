#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace content {

// What the builders throw at a value they cannot write; `buildContent`
// turns it into an error text, so nothing leaves the builder as an exception.
class BuildError : public std::runtime_error {
public:
    explicit BuildError(const std::string& what) : std::runtime_error(what) {}
};

// Writes the editor's binary shapes: big-endian integers, the decimal float,
// length-prefixed strings. Every count and length of these files is a signed
// 16-bit value, so the writer refuses anything that does not fit.
class BinaryWriter {
public:
    const std::vector<unsigned char>& bytes() const { return _bytes; }
    std::vector<unsigned char>& bytes() { return _bytes; }
    size_t size() const { return _bytes.size(); }

    void int8(int value, const std::string& where) {
        check(value >= -128 && value <= 127, value, "a signed byte", where);
        _bytes.push_back(static_cast<unsigned char>(value & 0xff));
    }
    void uint8(int value, const std::string& where) {
        check(value >= 0 && value <= 255, value, "an unsigned byte", where);
        _bytes.push_back(static_cast<unsigned char>(value));
    }
    void boolean(bool value) { _bytes.push_back(value ? 1 : 0); }
    void int16(long long value, const std::string& where) {
        check(value >= -32768 && value <= 32767, value, "a signed 16-bit value", where);
        be(static_cast<uint64_t>(value), 2);
    }
    void uint16(long long value, const std::string& where) {
        check(value >= 0 && value <= 65535, value, "an unsigned 16-bit value", where);
        be(static_cast<uint64_t>(value), 2);
    }
    void int32(long long value, const std::string& where) {
        check(value >= INT32_MIN && value <= INT32_MAX, value, "a signed 32-bit value", where);
        be(static_cast<uint64_t>(value), 4);
    }
    void int64(long long value) { be(static_cast<uint64_t>(value), 8); }
    // A count of the files' signed 16-bit kind (0 to 32767).
    void count(size_t n, const std::string& where) {
        check(n <= 32767, static_cast<long long>(n), "a count of at most 32767", where);
        be(n, 2);
    }
    // Exponent byte and big-endian int32 mantissa: value = mantissa / 10^exponent.
    void decimal(int exponent, long long mantissa, const std::string& where) {
        uint8(exponent, where);
        int32(mantissa, where);
    }
    void string(const std::string& text, const std::string& where) {
        count(text.size(), where + " (string length)");
        _bytes.insert(_bytes.end(), text.begin(), text.end());
    }
    // The scrambled string: length, a free byte, the key, the XORed bytes.
    void scrambledString(const std::string& text, unsigned char key, const std::string& where) {
        count(text.size(), where + " (string length)");
        _bytes.push_back(0);
        _bytes.push_back(key);
        for (char c : text) _bytes.push_back(static_cast<unsigned char>(c) ^ key);
    }
    void raw(const void* data, size_t n) {
        const unsigned char* p = static_cast<const unsigned char*>(data);
        _bytes.insert(_bytes.end(), p, p + n);
    }

private:
    void be(uint64_t value, int n) {
        for (int i = n - 1; i >= 0; --i)
            _bytes.push_back(static_cast<unsigned char>((value >> (8 * i)) & 0xff));
    }
    static void check(bool ok, long long value, const char* what, const std::string& where) {
        if (!ok) throw BuildError(where + ": " + std::to_string(value) + " does not fit " + what);
    }

    std::vector<unsigned char> _bytes;
};

}  // namespace content
