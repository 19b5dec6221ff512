/*
 * Follows a callback from a Java thread into a native function and on to the main thread. The
 * natives turn their arguments into text and queue a function on the Director's scheduler; that
 * function runs in a later frame and records a Delivery. Tests therefore start a Java call, wait
 * for its thread with awaitJava(), step a frame and then read deliveries(). The last two tests
 * unbind the natives and check what Java and the log report.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/JavaHost.h"
#include "engine/platform/JniHelper.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Scheduler.h"
#include "engine/testing/FrameDriver.h"
#include "tests/support/JvmFixture.h"

namespace jnitest {
namespace {

using engine::Director;
using engine::JavaHost;
using engine::JniHelper;
using testsupport::JvmTest;
using testsupport::kCorvan;

// What the natives delivered, as seen when the queued work finally ran.
struct Delivery {
    std::string what;
    std::thread::id nativeThread;  // where Java called the native
    std::thread::id runThread;     // where the queued work ran
};

std::mutex gMutex;
// Written by the queued work and read by the tests, both under gMutex.
std::vector<Delivery> gDeliveries;

// Natives in the shape the library's must have: copy the arguments, queue the
// work for the main thread, touch nothing else.
void queue(std::string what) {
    // Read here, while still on the thread Java called from; inside the queued function it would
    // name the thread that runs the queue.
    const std::thread::id native = std::this_thread::get_id();
    Director::getInstance()->getScheduler()->performFunctionInMainThread([what, native] {
        std::lock_guard<std::mutex> lock(gMutex);
        gDeliveries.push_back({what, native, std::this_thread::get_id()});
    });
}

void JNICALL nativeRr(JNIEnv*, jclass, jboolean ok, jint rewardType) {
    queue("rr(" + std::string(ok ? "true" : "false") + "," + std::to_string(rewardType) + ")");
}

void JNICALL nativeAws(JNIEnv* env, jclass, jint code, jstring tag) {
    // The jstring is a local reference that is valid only during this native call, so its text is
    // copied before anything is queued.
    queue("aws(" + std::to_string(code) + "," + JniHelper::jstring2string(env, tag) + ")");
}

void JNICALL nativeSns(JNIEnv*, jclass, jint kind, jboolean ok, jint extra) {
    queue("sns(" + std::to_string(kind) + "," + (ok ? "true" : "false") + "," + std::to_string(extra) + ")");
}

// Each row holds the Java name, the JNI signature and the function. "(ZI)V" takes a boolean and an
// int and returns nothing, which must agree with nativeRr's parameters after the class.
const std::vector<JavaHost::NativeMethod> kNatives = {
    {"rr", "(ZI)V", reinterpret_cast<void*>(&nativeRr)},
    {"aws", "(ILjava/lang/String;)V", reinterpret_cast<void*>(&nativeAws)},
    {"sns", "(IZI)V", reinterpret_cast<void*>(&nativeSns)},
};

std::vector<Delivery> deliveries() {
    std::lock_guard<std::mutex> lock(gMutex);
    return gDeliveries;
}

class NativeCallbackTest : public JvmTest {
protected:
    // The base setup comes first because registering needs a running JVM. The natives are bound
    // again for each test, since some tests unbind them.
    void SetUp() override {
        JvmTest::SetUp();
        Director::reset();
        {
            std::lock_guard<std::mutex> lock(gMutex);
            gDeliveries.clear();
        }
        ASSERT_TRUE(JavaHost::registerNatives(kCorvan, kNatives));
    }
    void TearDown() override {
        // The base class waits for outstanding Java callbacks, so the Director is reset only after
        // they have had their chance to queue work.
        JvmTest::TearDown();
        Director::reset();
    }

    // Bounded wall-clock wait for the Java threads; game time does not move.
    void awaitJava() {
        ASSERT_TRUE(JniHelper::callStaticBooleanMethod(kCorvan, "awaitCallbacks", 10000LL));
        EXPECT_EQ(JniHelper::callStaticStringMethod(kCorvan, "lastCallbackError"), "");
    }

    // Taken when the fixture is built, on the thread that runs the test and steps the frames.
    const std::thread::id _main = std::this_thread::get_id();
};

TEST_F(NativeCallbackTest, RewardResultFromAJavaThreadRunsOnTheMainThreadNextFrame) {
    JniHelper::callStaticVoidMethod(kCorvan, "setCallbackDelayMs", 30LL);
    JniHelper::callStaticVoidMethod(kCorvan, "showRewardAd", "passlevel", 5);
    awaitJava();

    // Java has called the native; its work waits in the queue for a frame.
    EXPECT_TRUE(deliveries().empty());
    // Exactly one queued function and no delivery show that the native ran but did no work on the
    // Java thread.
    EXPECT_EQ(Director::getInstance()->getScheduler()->queuedFunctionCount(), 1u);

    engine::testing::step(1);
    const std::vector<Delivery> got = deliveries();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].what, "rr(true,5)");
    EXPECT_NE(got[0].nativeThread, _main);
    EXPECT_EQ(got[0].runThread, _main);
}

TEST_F(NativeCallbackTest, NativesCopyTheirTextAndArriveInOrder) {
    // The emoji lies outside the basic plane, where JNI's modified UTF-8 differs from standard
    // UTF-8, so a plain byte copy would not give the expected text.
    JniHelper::callStaticVoidMethod(kCorvan, "fireAdShown", 3, "全球排行 😀");
    // Waiting after each call fixes the order in which the natives queue their work; otherwise
    // separate Java threads could overtake each other.
    awaitJava();
    JniHelper::callStaticVoidMethod(kCorvan, "fireSns", 1, true, 0);
    awaitJava();
    JniHelper::callStaticVoidMethod(kCorvan, "setAutoReward", true, false);
    JniHelper::callStaticVoidMethod(kCorvan, "showRewardAd", "passlevel", 8);
    awaitJava();

    engine::testing::step(1);
    const std::vector<Delivery> got = deliveries();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].what, "aws(3,全球排行 😀)");
    EXPECT_EQ(got[1].what, "sns(1,true,0)");
    EXPECT_EQ(got[2].what, "rr(false,8)");
    // Another frame must add nothing: queued work runs once.
    engine::testing::step(1);
    EXPECT_EQ(deliveries().size(), 3u);
}

TEST_F(NativeCallbackTest, SignInAnswersThroughTheNativeWhenAsked) {
    JniHelper::callStaticVoidMethod(kCorvan, "setAutoLogin", true, true);
    JniHelper::callStaticVoidMethod(kCorvan, "silentLoginGoogle", 0);
    awaitJava();
    engine::testing::step(1);
    ASSERT_EQ(deliveries().size(), 1u);
    EXPECT_EQ(deliveries()[0].what, "sns(1,true,0)");
    EXPECT_TRUE(JniHelper::callStaticBooleanMethod(kCorvan, "isGoogleLogin"));
}

TEST_F(NativeCallbackTest, UnboundNativeFailsOnTheJavaSideOnly) {
    JNIEnv* env = JniHelper::getEnv();
    jclass cls = env->FindClass(kCorvan);
    ASSERT_NE(cls, nullptr);
    // Removes the binding made in SetUp(), so Java's next call to a native finds no
    // implementation.
    ASSERT_EQ(env->UnregisterNatives(cls), JNI_OK);
    env->DeleteLocalRef(cls);

    JniHelper::callStaticVoidMethod(kCorvan, "fireRewardResult", true, 2);
    ASSERT_TRUE(JniHelper::callStaticBooleanMethod(kCorvan, "awaitCallbacks", 10000LL));
    EXPECT_NE(JniHelper::callStaticStringMethod(kCorvan, "lastCallbackError").find("UnsatisfiedLinkError"),
              std::string::npos);
    // A frame is stepped before the check, so work that had been queued by mistake would show up.
    engine::testing::step(1);
    EXPECT_TRUE(deliveries().empty());
}

TEST_F(NativeCallbackTest, TableWithAnUndeclaredNativeBindsNothing) {
    JNIEnv* env = JniHelper::getEnv();
    jclass cls = env->FindClass(kCorvan);
    ASSERT_NE(cls, nullptr);
    ASSERT_EQ(env->UnregisterNatives(cls), JNI_OK);
    env->DeleteLocalRef(cls);

    std::vector<JavaHost::NativeMethod> table = kNatives;
    // The name rr is declared, but with (ZI)V and not (II)V, so a match on the name alone is not
    // enough.
    table.push_back({"rr", "(II)V", reinterpret_cast<void*>(&nativeRr)});
    EXPECT_FALSE(JavaHost::registerNatives(kCorvan, table));
    EXPECT_FALSE(log->find("JavaHost", "rr(II)V is not declared").empty());
    EXPECT_FALSE(JavaHost::registerNatives("com/android/client/Absent", kNatives));
    EXPECT_FALSE(log->find("JavaHost", "class com/android/client/Absent not found").empty());

    // The good rows before the bad one were not bound either.
    JniHelper::callStaticVoidMethod(kCorvan, "fireRewardResult", true, 2);
    ASSERT_TRUE(JniHelper::callStaticBooleanMethod(kCorvan, "awaitCallbacks", 10000LL));
    EXPECT_NE(JniHelper::callStaticStringMethod(kCorvan, "lastCallbackError").find("UnsatisfiedLinkError"),
              std::string::npos);
}

}  // namespace
}  // namespace jnitest
