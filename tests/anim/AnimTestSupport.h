#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "tools/content/ContentKinds.h"

namespace animtest {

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

// A string field in hex: big-endian length, then the bytes.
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

// A file written by the content builder from its JSON source.
inline Bytes built(const char* kind, const std::string& json) {
    Bytes out;
    std::string error;
    EXPECT_TRUE(content::buildContent(kind, json, out, error)) << error;
    return out;
}

// Collects warning and error lines written while it lives.
class LogCapture {
public:
    LogCapture() {
        _previous =
            engine::setLogSink([this](engine::LogLevel level, const std::string&, const std::string& line) {
                if (level >= engine::LogLevel::Warn) lines.push_back(line);
            });
    }
    ~LogCapture() { engine::setLogSink(_previous); }
    bool contains(const std::string& part) const {
        for (const std::string& line : lines)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;

private:
    engine::LogSink _previous;
};

}  // namespace animtest
