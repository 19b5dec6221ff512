#pragma once

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bridge/CorvanSDK.h"
#include "engine/platform/JniHelper.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Scheduler.h"
#include "engine/testing/FrameDriver.h"
#include "tests/support/JvmFixture.h"

namespace bridgetest {

using engine::JniHelper;
using testsupport::kCorvan;

// The stand-in's recorded calls, one per line.
inline std::string javaCalls() { return JniHelper::callStaticStringMethod(kCorvan, "getCalls"); }

// A fresh director and SDK holders around every test on the real JVM. The
// stand-in answers nothing by itself: a rewarded video or a sign-in reports
// back only where a test asks for it.
class BridgeTest : public testsupport::JvmTest {
protected:
    void SetUp() override {
        JvmTest::SetUp();
        engine::Director::reset();
        clearHolders();
        JniHelper::callStaticVoidMethod(kCorvan, "setAutoReward", false, true);
    }
    void TearDown() override {
        JvmTest::TearDown();
        clearHolders();
        engine::Director::reset();
    }

    static void clearHolders() {
        CorvanSDK::onRewardAdResultCallback = nullptr;
        CorvanSDK::onAdshowdCallback = nullptr;
        CorvanSDK::onAdClosedCallback = nullptr;
        CorvanSDK::onSNSCallback = nullptr;
        CorvanSDK::onLoginCallback = nullptr;
    }

    // Bounded wall-clock wait for the stand-in's callback threads (game time
    // does not move); none of them may have failed to reach its native.
    void awaitJava() {
        ASSERT_TRUE(JniHelper::callStaticBooleanMethod(kCorvan, "awaitCallbacks", 10000LL));
        EXPECT_EQ(JniHelper::callStaticStringMethod(kCorvan, "lastCallbackError"), "");
    }

    static size_t queued() { return engine::Director::getInstance()->getScheduler()->queuedFunctionCount(); }
};

}  // namespace bridgetest
