/*
 * Calls Java from threads that the JVM did not start. It checks that JniHelper attaches such a
 * thread when it first needs an environment, detaches it when the thread ends, and leaves no local
 * references behind in between. Java is asked from the main thread whether the worker is alive,
 * once while the worker is held waiting and once after it has been joined.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "engine/platform/JniHelper.h"
#include "tests/support/JvmFixture.h"

namespace jnitest {
namespace {

using engine::JniHelper;
using testsupport::JvmTest;
using testsupport::kProbe;

using ThreadAttachTest = JvmTest;

// GetEnv only asks, and fails for a thread that is not attached. JniHelper::getEnv would attach
// the thread and so change the answer.
bool isAttached() {
    JNIEnv* env = nullptr;
    return JniHelper::getJavaVM()->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK;
}

TEST_F(ThreadAttachTest, NewThreadIsAttachedOnFirstUseAndDetachedAtExit) {
    std::mutex m;
    std::condition_variable cv;
    // Both flags are guarded by m: the worker sets named once its results are ready, and the main
    // thread sets release to let it end.
    bool named = false, release = false;
    bool attachedBefore = true, sameEnv = false;
    std::string name;

    std::thread worker([&] {
        // Has to come before the first getEnv, which attaches the thread.
        attachedBefore = isAttached();
        JNIEnv* first = JniHelper::getEnv();
        sameEnv = first != nullptr && JniHelper::getEnv() == first;
        std::string n = JniHelper::callStaticStringMethod(kProbe, "currentThreadName");
        std::unique_lock<std::mutex> lock(m);
        name = n;
        named = true;
        cv.notify_all();
        // Keeps the thread alive and attached while the main thread asks Java about it. The time
        // limit stops a failed test from hanging.
        cv.wait_for(lock, std::chrono::seconds(10), [&] { return release; });
    });
    {
        std::unique_lock<std::mutex> lock(m);
        ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(10), [&] { return named; }));
    }
    EXPECT_FALSE(attachedBefore);
    EXPECT_TRUE(sameEnv);
    EXPECT_EQ(name.rfind("engine-native-", 0), 0u) << name;
    // The first half of the proof: without it, the false after the join could just mean that Java
    // never knew this name.
    EXPECT_TRUE(JniHelper::callStaticBooleanMethod(kProbe, "isThreadAlive", name));
    {
        std::lock_guard<std::mutex> lock(m);
        release = true;
    }
    cv.notify_all();
    // The thread detaches as it ends, so the second question may only be asked after the join.
    worker.join();
    // Java no longer knows the thread: it was detached when it ended.
    EXPECT_FALSE(JniHelper::callStaticBooleanMethod(kProbe, "isThreadAlive", name));
}

// A thread without Java frames keeps every local reference it makes until it
// detaches; the JVM's checks (see JvmTest) report any that a call leaves behind.
TEST_F(ThreadAttachTest, CallsOnANativeThreadLeaveNoLocalReferences) {
    // Forty rounds on one attached thread let even a single reference lost per round pile up past
    // the 16 that JNI guarantees room for.
    std::thread worker([] {
        for (int i = 0; i < 40; ++i) {
            JniHelper::callStaticVoidMethod(kProbe, "mixed", "text", true, i, 1LL, 1.0f, 2.0);
            JniHelper::callStaticStringMethod(kProbe, "join", std::string("a"), i, "b");
            JniHelper::callStaticStringMethod(kProbe, "nothing");
            JniHelper::callStaticIntMethod(kProbe, "fail", i);
            JniHelper::callStaticMethodOr<std::string>("{}", kProbe, "missing", "x");
            JniHelper::callStaticIntMethod("engine/host/Missing", "missing");
            JniHelper::callStaticStringMethod(kProbe, "echo", "\xF0\x9F\x98\x80");
        }
    });
    worker.join();
    // Five of the seven calls in a round reach a method of kProbe and are recorded: mixed, join,
    // nothing, fail and echo. The missing method and the missing class add nothing, which gives
    // 200.
    EXPECT_EQ(JniHelper::callStaticIntMethod(kProbe, "callCount"), 40 * 5);
}

}  // namespace
}  // namespace jnitest
