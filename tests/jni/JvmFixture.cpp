/*
 * Collects log lines under a mutex and wraps each test in a fixed order: redirect the log, start
 * the JVM, reset the Java side, and at the end wait for callbacks before judging what the JVM
 * logged.
 */
#include "JvmFixture.h"

#include "engine/platform/JavaHost.h"
#include "engine/platform/JniHelper.h"

namespace jnitest {

using engine::JniHelper;

void LogCapture::add(engine::LogLevel level, const std::string& tag, const std::string& line) {
    std::lock_guard<std::mutex> lock(_mutex);
    _lines.push_back({level, tag, line});
}

std::vector<std::string> LogCapture::find(const std::string& tag, const std::string& fragment) const {
    std::lock_guard<std::mutex> lock(_mutex);
    std::vector<std::string> out;
    // Matches are copied out under the lock, so callers can read them while other threads keep
    // logging.
    for (const Line& l : _lines) {
        if ((tag.empty() || l.tag == tag) && l.text.find(fragment) != std::string::npos)
            out.push_back(l.text);
    }
    return out;
}

std::vector<std::string> LogCapture::all(const std::string& tag) const { return find(tag, ""); }

void LogCapture::clear() {
    std::lock_guard<std::mutex> lock(_mutex);
    _lines.clear();
}

bool startTestJvm() { return engine::JavaHost::start(engine::JavaHost::defaultClassPath(), {"-Xcheck:jni"}); }

void JvmTest::SetUp() {
    std::shared_ptr<LogCapture> capture = log;
    _previousSink =
        engine::setLogSink([capture](engine::LogLevel level, const std::string& tag,
                                     const std::string& line) { capture->add(level, tag, line); });
    ASSERT_TRUE(startTestJvm());
    JniHelper::callStaticVoidMethod(kCorvan, "reset");
    JniHelper::callStaticVoidMethod(kProbe, "clearCalls");
    ASSERT_EQ(JniHelper::callStaticIntMethod(kCorvan, "callCount"), 0);
    // Cleared last, so lines from the setup do not count against the test.
    log->clear();
}

void JvmTest::TearDown() {
    // No callback thread may outlive the test that started it.
    EXPECT_TRUE(JniHelper::callStaticBooleanMethod(kCorvan, "awaitCallbacks", 10000LL));
    // The earlier sink returns before the log is judged, and after the callback threads have
    // finished.
    engine::setLogSink(_previousSink);
    EXPECT_EQ(log->all("jvm"), std::vector<std::string>()) << "the JVM reported JNI misuse";
}

}  // namespace jnitest
