#pragma once

#include <cctype>
#include <string>
#include <vector>

namespace testsupport {

using Bytes = std::vector<unsigned char>;

// Bytes from hex text; anything that is not a hex digit (spaces, line breaks,
// "|" between fields) is skipped, so a fixture can be laid out like its format.
inline Bytes hex(const std::string& text) {
    Bytes out;
    int high = -1;
    for (char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) continue;
        const int v = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10;
        if (high < 0) {
            high = v;
        } else {
            out.push_back(static_cast<unsigned char>(high * 16 + v));
            high = -1;
        }
    }
    return out;
}

// One byte (the low eight bits of `v`) as two hex digits and a space.
inline std::string hexByte(unsigned v) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out += digits[(v >> 4) & 15];
    out += digits[v & 15];
    out += ' ';
    return out;
}

// A string field as the files store it, in hex: big-endian length, then the bytes.
inline std::string str(const std::string& s) {
    std::string out =
        hexByte(static_cast<unsigned>(s.size() >> 8)) + hexByte(static_cast<unsigned>(s.size() & 0xff));
    for (unsigned char c : s) out += hexByte(c);
    return out;
}

inline std::string asText(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace testsupport
