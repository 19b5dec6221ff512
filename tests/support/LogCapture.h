#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Log.h"

namespace testsupport {

// Collects every log line written while it lives, then puts back the sink
// that was there before.
class LogCapture {
public:
    LogCapture() {
        _previous = engine::setLogSink(
            [this](engine::LogLevel level, const std::string& tag, const std::string& text) {
                _records.push_back({level, tag, text});
                if (level >= engine::LogLevel::Warn) lines.push_back(text);
            });
    }
    ~LogCapture() { engine::setLogSink(std::move(_previous)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Lines at `atLeast` or above containing `needle`.
    int count(engine::LogLevel atLeast, const std::string& needle = std::string()) const {
        return count(atLeast, {needle});
    }
    // Lines at `atLeast` or above that contain every needle.
    int count(engine::LogLevel atLeast, std::initializer_list<std::string> needles) const {
        int n = 0;
        for (const Record& r : _records) {
            if (r.level < atLeast) continue;
            bool every = true;
            for (const std::string& needle : needles)
                every = every && r.text.find(needle) != std::string::npos;
            n += every ? 1 : 0;
        }
        return n;
    }
    int errors(const std::string& needle) const { return count(engine::LogLevel::Error, needle); }
    // Whether a warning or error holds `part`.
    bool contains(const std::string& part) const { return count(engine::LogLevel::Warn, part) > 0; }

    // Everything captured, one line each, for failure messages.
    std::string all() const {
        std::string s;
        for (const Record& r : _records)
            s += std::string(engine::logLevelName(r.level)) + " " + r.tag + ": " + r.text + "\n";
        return s;
    }
    void clear() {
        _records.clear();
        lines.clear();
    }

    // The texts of the warnings and errors, in the order written.
    std::vector<std::string> lines;

private:
    struct Record {
        engine::LogLevel level;
        std::string tag, text;
    };
    engine::LogSink _previous;
    std::vector<Record> _records;
};

// Swallows every log line while it lives, for cases that log by design by
// the thousand; the sink before it comes back after.
class QuietLog {
public:
    QuietLog() {
        _previous = engine::setLogSink([](engine::LogLevel, const std::string&, const std::string&) {});
    }
    ~QuietLog() { engine::setLogSink(std::move(_previous)); }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;

private:
    engine::LogSink _previous;
};

}  // namespace testsupport
