#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "bridge/CorvanSDK.h"
#include "engine/base/Log.h"
#include "engine/platform/JavaHost.h"
#include "engine/platform/JniHelper.h"

namespace testsupport {

constexpr const char* kCorvan = "com/android/client/Corvan";
constexpr const char* kProbe = "engine/host/JniProbe";

// Log lines seen while a test runs, from any thread. Shared with the sink so
// that a line a Java thread logs late never reaches a destroyed fixture.
class JvmLog {
public:
    void add(engine::LogLevel level, const std::string& tag, const std::string& line) {
        std::lock_guard<std::mutex> lock(_mutex);
        _lines.push_back({level, tag, line});
    }
    // Lines of this tag (any tag when empty) containing `fragment`.
    std::vector<std::string> find(const std::string& tag, const std::string& fragment) const {
        std::lock_guard<std::mutex> lock(_mutex);
        std::vector<std::string> out;
        for (const Line& l : _lines) {
            if ((tag.empty() || l.tag == tag) && l.text.find(fragment) != std::string::npos)
                out.push_back(l.text);
        }
        return out;
    }
    std::vector<std::string> all(const std::string& tag) const { return find(tag, ""); }
    void clear() {
        std::lock_guard<std::mutex> lock(_mutex);
        _lines.clear();
    }

private:
    mutable std::mutex _mutex;
    struct Line {
        engine::LogLevel level;
        std::string tag;
        std::string text;
    };
    std::vector<Line> _lines;
};

// The process's JVM, started once with the JVM's own JNI checks on (their
// complaints arrive as "jvm" log lines), with the SDK natives bound as the
// runner binds them. Bound again on every call: a test may have rebound or
// unbound them.
// The Java stand-in's recorded calls, one per line, oldest first.
inline std::vector<std::string> recordedJavaCalls() {
    const std::string all = engine::JniHelper::callStaticStringMethod(kCorvan, "getCalls");
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find('\n', start);
        if (end == std::string::npos) end = all.size();
        lines.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

inline bool startTestJvm() {
    if (!engine::JavaHost::start(engine::JavaHost::defaultClassPath(), {"-Xcheck:jni"})) return false;
    return CorvanSDK::registerNatives() == 15;
}

// Starts the JVM, captures the log, and puts the Java stand-ins back to their
// defaults around every test. A test fails when the JVM reported a JNI misuse
// during it (a leaked local reference, a call with an exception pending).
class JvmTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::shared_ptr<JvmLog> capture = log;
        _previousSink =
            engine::setLogSink([capture](engine::LogLevel level, const std::string& tag,
                                         const std::string& line) { capture->add(level, tag, line); });
        ASSERT_TRUE(startTestJvm());
        engine::JniHelper::callStaticVoidMethod(kCorvan, "reset");
        engine::JniHelper::callStaticVoidMethod(kProbe, "clearCalls");
        ASSERT_EQ(engine::JniHelper::callStaticIntMethod(kCorvan, "callCount"), 0);
        log->clear();
    }
    void TearDown() override {
        // No callback thread may outlive the test that started it.
        EXPECT_TRUE(engine::JniHelper::callStaticBooleanMethod(kCorvan, "awaitCallbacks", 10000LL));
        engine::setLogSink(_previousSink);
        EXPECT_EQ(log->all("jvm"), std::vector<std::string>()) << "the JVM reported JNI misuse";
    }

    std::shared_ptr<JvmLog> log = std::make_shared<JvmLog>();

private:
    engine::LogSink _previousSink;
};

}  // namespace testsupport
