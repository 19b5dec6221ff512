#pragma once

#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace platform_test {

// Collects log lines for the life of the object, then restores the sink
// that was there before.
class LogCapture {
public:
    struct Line {
        engine::LogLevel level;
        std::string tag;
        std::string text;
    };

    LogCapture() {
        _previous = engine::setLogSink(
            [this](engine::LogLevel level, const std::string& tag, const std::string& text) {
                _lines.push_back({level, tag, text});
            });
    }
    ~LogCapture() { engine::setLogSink(std::move(_previous)); }

    const std::vector<Line>& lines() const { return _lines; }
    void clear() { _lines.clear(); }
    // Lines of that level (or above) holding `needle`.
    int count(engine::LogLevel atLeast, const std::string& needle = std::string()) const {
        int n = 0;
        for (const Line& l : _lines) {
            if (l.level >= atLeast && l.text.find(needle) != std::string::npos) ++n;
        }
        return n;
    }

    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

private:
    engine::LogSink _previous;
    std::vector<Line> _lines;
};

}  // namespace platform_test
