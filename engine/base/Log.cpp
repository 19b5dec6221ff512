/*
 * Formats a printf-style message and hands it to the installed sink or, without one, to stderr.
 * log wraps its arguments for logv, which drops levels below gMinimum, builds the line, then
 * copies the sink under the same mutex that setLogSink swaps it under.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace engine {
namespace {
std::mutex& logMutex() {
    static std::mutex m;
    return m;
}
LogSink& sinkRef() {
    static LogSink s;
    return s;
}
LogLevel gMinimum = LogLevel::Debug;
}  // namespace

const char* logLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "D";
        case LogLevel::Info:
            return "I";
        case LogLevel::Warn:
            return "W";
        case LogLevel::Error:
            return "E";
    }
    return "?";
}

void logv(LogLevel level, const char* tag, const char* format, va_list args) {
    if (level < gMinimum) return;
    va_list copy;
    // The first vsnprintf only measures, but it uses up its va_list, so it gets a copy and args
    // stays fresh for the second pass.
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line;
    if (n > 0) {
        std::vector<char> buf(static_cast<size_t>(n) + 1);
        std::vsnprintf(buf.data(), buf.size(), format, args);
        line.assign(buf.data(), static_cast<size_t>(n));
    }
    std::string t = tag ? tag : "";
    LogSink sink;
    {
        std::lock_guard<std::mutex> lock(logMutex());
        // The sink is copied here and called after the lock is released; a sink that logs or calls
        // setLogSink would otherwise lock this non-recursive mutex twice.
        sink = sinkRef();
    }
    if (sink) {
        sink(level, t, line);
        return;
    }
    std::lock_guard<std::mutex> lock(logMutex());
    std::fprintf(stderr, "%s/%s: %s\n", logLevelName(level), t.c_str(), line.c_str());
}

void log(LogLevel level, const char* tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
    logv(level, tag, format, args);
    va_end(args);
}

LogSink setLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(logMutex());
    LogSink old = std::move(sinkRef());
    sinkRef() = std::move(sink);
    return old;
}

void setLogLevel(LogLevel minimum) { gMinimum = minimum; }

}  // namespace engine
