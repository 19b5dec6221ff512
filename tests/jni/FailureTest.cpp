/*
 * Checks how JniHelper behaves when a Java call goes wrong: a missing class or method, a thrown
 * exception, an exception left pending by raw JNI code, or a VM that does not start. The table
 * tests run each case as a closure, compare its result as text with the default or the caller's
 * fallback, and look for the matching log line. After each table case expectEnvClean() makes a
 * real call to show that the failure left nothing behind. The last test needs a process without a
 * VM, so it runs as a death test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/platform/JavaHost.h"
#include "engine/platform/JniHelper.h"
#include "tests/support/JvmFixture.h"

namespace jnitest {
namespace {

using engine::JniHelper;
using testsupport::JvmTest;
using testsupport::kCorvan;
using testsupport::kProbe;

using FailureTest = JvmTest;

// After any failure the env is usable at once: nothing pending, the next call answers.
void expectEnvClean() {
    // The probe call adds 2 and 3 because the answer 5 cannot be confused with 0, the default that
    // a failed int call returns.
    JNIEnv* env = JniHelper::getEnv();
    ASSERT_NE(env, nullptr);
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_EQ(JniHelper::callStaticIntMethod(kProbe, "add", 2, 3), 5);
}

// Results of different types go through one string comparison: a false becomes "0", and a float
// default becomes the text of std::to_string(0.0f).
struct FailureCase {
    const char* name;
    std::function<std::string()> call;  // the result as text
    std::string expected;
    std::string logged;  // a fragment of the JniHelper line
};

TEST_F(FailureTest, MissingClassOrMethodGivesTheDefaultAndALogLine) {
    const std::vector<FailureCase> cases = {
        {"class",
         [] { return std::to_string(JniHelper::callStaticIntMethod("com/android/client/Absent", "x")); }, "0",
         "class com/android/client/Absent not found"},
        {"bool method", [] { return std::to_string(JniHelper::callStaticBooleanMethod(kCorvan, "isPad")); },
         "0", "com/android/client/Corvan.isPad()Z not found"},
        {"long method",
         [] { return std::to_string(JniHelper::callStaticLongMethod(kCorvan, "getRemoteConfigLongs", "k")); },
         "0", "getRemoteConfigLongs(Ljava/lang/String;)J"},
        {"float method",
         [] { return std::to_string(JniHelper::callStaticFloatMethod(kProbe, "third", 1.0f)); },
         std::to_string(0.0f), "third(F)F"},
        {"double method",
         [] { return std::to_string(JniHelper::callStaticDoubleMethod(kProbe, "third", 1.0)); },
         std::to_string(0.0), "third(D)D"},
        // The method exists, but not with these argument types.
        {"wrong signature",
         [] { return JniHelper::callStaticStringMethod(kCorvan, "getConfig", std::string("1")); }, "",
         "getConfig(Ljava/lang/String;)Ljava/lang/String;"},
        {"caller's fallback",
         [] { return JniHelper::callStaticMethodOr<std::string>("{}", kCorvan, "getRemoteConfigText", "k"); },
         "{}", "getRemoteConfigText"},
        {"void method",
         [] {
             // A void call has no result to compare, so the fixed text only shows that control
             // came back; the log line carries the real check.
             JniHelper::callStaticVoidMethod(kCorvan, "cancelAllLocalMessages");
             return std::string("done");
         },
         "done", "cancelAllLocalMessages()V"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so the count of exactly one line below belongs to this case
        // alone.
        log->clear();
        EXPECT_EQ(c.call(), c.expected);
        EXPECT_EQ(log->find("JniHelper", c.logged).size(), 1u);
        expectEnvClean();
    }
}

TEST_F(FailureTest, LookupReportsMissingMethodsThroughMethodInfo) {
    engine::JniMethodInfo info;
    // A failed lookup must leave classID null, so the caller has no class reference to delete.
    EXPECT_FALSE(JniHelper::getStaticMethodInfo(info, kCorvan, "noSuchMethod", "()V"));
    EXPECT_EQ(info.classID, nullptr);
    EXPECT_FALSE(JniHelper::getStaticMethodInfo(info, kCorvan, nullptr, "()V"));
    ASSERT_TRUE(JniHelper::getStaticMethodInfo(info, kCorvan, "getConfig", "(I)Ljava/lang/String;"));
    ASSERT_NE(info.env, nullptr);
    ASSERT_NE(info.classID, nullptr);
    ASSERT_NE(info.methodID, nullptr);
    jstring s = static_cast<jstring>(info.env->CallStaticObjectMethod(info.classID, info.methodID, 1));
    ASSERT_FALSE(info.env->ExceptionCheck());
    EXPECT_EQ(JniHelper::jstring2string(info.env, s), "host.app");
    info.env->DeleteLocalRef(s);
    // A successful lookup hands the caller a local reference to the class, which has to be deleted
    // along with the returned string.
    info.env->DeleteLocalRef(info.classID);
    expectEnvClean();
}

TEST_F(FailureTest, JavaExceptionIsLoggedClearedAndTheNextCallWorks) {
    const std::vector<FailureCase> cases = {
        {"int", [] { return std::to_string(JniHelper::callStaticIntMethod(kProbe, "fail", 7)); }, "0",
         "java.lang.IllegalArgumentException: probe failure 7"},
        {"string",
         [] {
             // Makes the next call of the named method throw. The failure is used up by that call,
             // so the later cases and the closing checks get normal answers.
             JniHelper::callStaticVoidMethod(kCorvan, "throwOnNextCall", "getConfig");
             return JniHelper::callStaticMethodOr<std::string>("fallback", kCorvan, "getConfig", 1);
         },
         "fallback", "java.lang.IllegalStateException: getConfig failed on request"},
        {"bool",
         [] {
             // hasRewardAd normally answers true, as the end of this test shows, so the "0" here
             // can only be the default after the exception.
             JniHelper::callStaticVoidMethod(kCorvan, "throwOnNextCall", "hasRewardAd");
             return std::to_string(JniHelper::callStaticBooleanMethod(kCorvan, "hasRewardAd", "passlevel"));
         },
         "0", "hasRewardAd failed on request"},
        {"void",
         [] {
             // The Java side records the call even though it throws. The last record, at index
             // callCount - 1, must therefore be trackEvent(a,b), which proves the call reached
             // Java.
             JniHelper::callStaticVoidMethod(kCorvan, "throwOnNextCall", "trackEvent");
             JniHelper::callStaticVoidMethod(kCorvan, "trackEvent", "a", "b");
             return JniHelper::callStaticStringMethod(
                 kCorvan, "getCall", JniHelper::callStaticIntMethod(kCorvan, "callCount") - 1);
         },
         "trackEvent(a,b)", "trackEvent failed on request"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        log->clear();
        EXPECT_EQ(c.call(), c.expected);
        const std::vector<std::string> lines = log->find("JniHelper", c.logged);
        ASSERT_EQ(lines.size(), 1u);
        // This wording separates a thrown exception from a failed lookup, which is logged as "not
        // found".
        EXPECT_NE(lines[0].find("Java exception in"), std::string::npos) << lines[0];
        expectEnvClean();
    }
    // The same methods answer normally once nothing throws.
    EXPECT_EQ(JniHelper::callStaticStringMethod(kCorvan, "getConfig", 1), "host.app");
    EXPECT_TRUE(JniHelper::callStaticBooleanMethod(kCorvan, "hasRewardAd", "passlevel"));
}

TEST_F(FailureTest, ExceptionLeftPendingByOtherCodeDoesNotBreakTheNextCall) {
    JNIEnv* env = JniHelper::getEnv();
    ASSERT_NE(env, nullptr);
    // A failed FindClass leaves NoClassDefFoundError pending, and most JNI functions must not be
    // called in that state. The helper call below has to log and clear it before doing its own
    // work.
    jclass cls = env->FindClass("com/android/client/NotThere");
    EXPECT_EQ(cls, nullptr);
    ASSERT_TRUE(env->ExceptionCheck());
    EXPECT_EQ(JniHelper::callStaticStringMethod(kCorvan, "getConfig", 1), "host.app");
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_FALSE(log->find("JniHelper", "NoClassDefFoundError").empty());
}

// A VM that cannot start is reported, and everything keeps returning defaults.
// Run in a fresh process: this one already has its VM.
TEST(JavaHostStart, UnstartableVmIsReportedUnavailable) {
    // The threadsafe style runs the test binary again for the child instead of only forking, so
    // the child does not inherit a VM that is already running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The block runs in the child, whose results reach the parent only through the exit code. All
    // four conditions are therefore folded into it; a working VM would make the answer 5 instead
    // of 0.
    EXPECT_EXIT(
        {
            auto capture = std::make_shared<testsupport::JvmLog>();
            engine::setLogSink([capture](engine::LogLevel level, const std::string& tag,
                                         const std::string& line) { capture->add(level, tag, line); });
            const bool started =
                engine::JavaHost::start(engine::JavaHost::defaultClassPath(), {"-XX:+NoSuchVmOptionAtAll"});
            const bool available = engine::JavaHost::available();
            const int answer = JniHelper::callStaticIntMethod(kProbe, "add", 2, 3);
            const bool logged = !capture->find("JavaHost", "did not start").empty();
            engine::setLogSink(nullptr);
            std::exit(!started && !available && answer == 0 && logged ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace jnitest
