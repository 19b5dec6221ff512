#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace jnitest {

constexpr const char* kCorvan = "com/android/client/Corvan";
constexpr const char* kProbe = "engine/host/JniProbe";

// Log lines seen while a test runs. Shared with the sink so that a line a Java
// thread logs late never reaches a destroyed fixture.
class LogCapture {
public:
    void add(engine::LogLevel level, const std::string& tag, const std::string& line);
    // Lines of this tag (any tag when empty) containing `fragment`.
    std::vector<std::string> find(const std::string& tag, const std::string& fragment) const;
    std::vector<std::string> all(const std::string& tag) const;
    void clear();

private:
    mutable std::mutex _mutex;
    struct Line {
        engine::LogLevel level;
        std::string tag;
        std::string text;
    };
    std::vector<Line> _lines;
};

// Starts the process's JVM once (with the JVM's own JNI checks on, whose
// complaints arrive as "jvm" log lines), captures the log, and puts the Java
// stand-ins back to their defaults around every test. A test fails when the
// JVM reported a JNI misuse during it (a leaked local reference, a call with
// an exception pending).
class JvmTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::shared_ptr<LogCapture> log = std::make_shared<LogCapture>();

private:
    engine::LogSink _previousSink;
};

bool startTestJvm();

}  // namespace jnitest
