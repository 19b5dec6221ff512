#pragma once

#include <cstdarg>
#include <functional>
#include <string>

namespace engine {

enum class LogLevel { Debug = 0, Info, Warn, Error };

// printf-style logging with a level and a tag. Lines go to stderr unless a sink
// is installed (tests capture lines through one).
void log(LogLevel level, const char* tag, const char* format, ...) __attribute__((format(printf, 3, 4)));
void logv(LogLevel level, const char* tag, const char* format, va_list args);

using LogSink = std::function<void(LogLevel, const std::string& tag, const std::string& line)>;
// Replaces the sink; an empty function restores stderr. Returns the previous one.
LogSink setLogSink(LogSink sink);
// Lines below this level are dropped (default: Debug, everything passes).
void setLogLevel(LogLevel minimum);

const char* logLevelName(LogLevel level);

}  // namespace engine

#define ENGINE_LOGD(tag, ...) ::engine::log(::engine::LogLevel::Debug, tag, __VA_ARGS__)
#define ENGINE_LOGI(tag, ...) ::engine::log(::engine::LogLevel::Info, tag, __VA_ARGS__)
#define ENGINE_LOGW(tag, ...) ::engine::log(::engine::LogLevel::Warn, tag, __VA_ARGS__)
#define ENGINE_LOGE(tag, ...) ::engine::log(::engine::LogLevel::Error, tag, __VA_ARGS__)
