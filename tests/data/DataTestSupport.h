#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/component/editorData/AIDataManager.h"
#include "qorCore/component/editorData/SceneDataManager.h"
#include "qorCore/data/EditorDataManager.h"
#include "qorCore/data/SceneCommonDataManager.h"
#include "rundata/RunDataManager.h"

namespace datatest {

using Bytes = std::vector<unsigned char>;

// Bytes from hex text; spaces, line breaks and "|" (a visual field break)
// are ignored, so a fixture can be laid out like the format it encodes.
inline Bytes hex(const std::string& text) {
    Bytes out;
    int high = -1;
    for (char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) continue;
        int v = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10;
        if (high < 0) {
            high = v;
        } else {
            out.push_back(static_cast<unsigned char>(high * 16 + v));
            high = -1;
        }
    }
    return out;
}

// A string field as the files store it: big-endian length, then the bytes.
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

// Collects the log lines written while it lives.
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

// Every data singleton starts and ends each test empty.
class DataTest : public ::testing::Test {
protected:
    void SetUp() override { clearAll(); }
    void TearDown() override { clearAll(); }
    static void clearAll() {
        kx::SingletonT<kx::EditorDataManager>::getInstance()->clear();
        kx::SingletonT<kx::SceneCommonDataManager>::getInstance()->clear();
        kx::SingletonT<kx::AIDataManager>::getInstance()->clear();
        kx::SingletonT<kx::SceneDataManager>::getInstance()->clear();
        kx::SingletonT<qor::RunDataManager>::getInstance()->clear();
    }
    static kx::EditorDataManager* editor() { return kx::SingletonT<kx::EditorDataManager>::getInstance(); }
    static kx::SceneCommonDataManager* common() {
        return kx::SingletonT<kx::SceneCommonDataManager>::getInstance();
    }
};

}  // namespace datatest
