#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "tools/content/ContentKinds.h"

namespace data2test {

using Bytes = std::vector<unsigned char>;

// Bytes from hex text; anything that is not a hex digit (spaces, line
// breaks, "|" as a field break) is ignored, so a fixture can be laid out
// like the format it encodes.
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

// A string field as the files store it, in hex: big-endian length, then the bytes.
inline std::string str(const std::string& s) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    auto byte = [&](unsigned v) {
        out += digits[(v >> 4) & 15];
        out += digits[v & 15];
        out += ' ';
    };
    byte(static_cast<unsigned>(s.size() >> 8));
    byte(static_cast<unsigned>(s.size() & 0xff));
    for (unsigned char c : s) byte(c);
    return out;
}

inline std::string asText(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The builder's output for a JSON source; a failed build fails the test.
inline Bytes build(const std::string& kind, const std::string& json) {
    Bytes out;
    std::string error;
    EXPECT_TRUE(content::buildContent(kind, json, out, error)) << kind << ": " << error;
    return out;
}

// The builder's error for a source it must refuse.
inline std::string buildError(const std::string& kind, const std::string& json) {
    Bytes out;
    std::string error;
    EXPECT_FALSE(content::buildContent(kind, json, out, error)) << kind << " accepted a bad source";
    return error;
}

// Collects the warning and error lines written while it lives.
class LogCapture {
public:
    LogCapture() {
        _previous =
            engine::setLogSink([this](engine::LogLevel level, const std::string&, const std::string& line) {
                if (level >= engine::LogLevel::Warn) lines.push_back(line);
            });
    }
    ~LogCapture() { engine::setLogSink(_previous); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool contains(const std::string& part) const {
        for (const std::string& line : lines)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
    std::string all() const {
        std::string text;
        for (const std::string& line : lines) text += line + "\n";
        return text;
    }
    std::vector<std::string> lines;

private:
    engine::LogSink _previous;
};

}  // namespace data2test
