// The natives Java calls back on its own threads: each result reaches its
// holder on the main thread in the next frame, never on the Java thread.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "BridgeFixture.h"
#include "engine/base/Log.h"

namespace bridgetest {
namespace {

// What reached the game side, and on which thread.
struct Delivery {
    std::string what;
    std::thread::id thread;
};

// Collects everything that reaches the game side in one list, from five callback holders and from
// the log lines of natives without a handler. Tests fire a native, wait for Java, step the engine
// and compare the list.
class NativesTest : public BridgeTest {
protected:
    void SetUp() override {
        // Must come first: the sink installed below wraps the one in place, so the base class has
        // to have set its own already.
        BridgeTest::SetUp();
        // The natives without a handler show their copied arguments in a debug
        // line of their queued call; the line is a delivery here.
        _jvmSink = engine::setLogSink(
            [this](engine::LogLevel level, const std::string& tag, const std::string& line) {
                // Matching lines are recorded together with their thread, so a "no handler" line
                // written on the Java thread would be caught as well.
                if (tag == "CorvanSDK" && line.find("no handler") != std::string::npos) deliver(line);
                // Passed on to the earlier sink, otherwise the log checks of the base fixture
                // would see nothing.
                if (_jvmSink) _jvmSink(level, tag, line);
            });
        CorvanSDK::onRewardAdResultCallback = [this](bool ok, int type) {
            deliver("reward(" + std::string(ok ? "true" : "false") + "," + std::to_string(type) + ")");
        };
        CorvanSDK::onAdshowdCallback = [this](int code, const char* tag) {
            // The tag is copied into a string at once. It must not be null even when Java passed
            // null, since it is appended as C text; the null tag case expects "shown(1,)".
            deliver("shown(" + std::to_string(code) + "," + tag + ")");
        };
        CorvanSDK::onAdClosedCallback = [this](int code, const char* tag) {
            deliver("closed(" + std::to_string(code) + "," + tag + ")");
        };
        CorvanSDK::onSNSCallback = [this](int kind, bool ok, int extra) {
            deliver("sns(" + std::to_string(kind) + "," + (ok ? "true" : "false") + "," +
                    std::to_string(extra) + ")");
        };
        CorvanSDK::onLoginCallback = [this](bool ok) {
            deliver(std::string("login(") + (ok ? "true" : "false") + ")");
        };
    }
    void TearDown() override {
        // Restores the earlier sink before the base class cleans up, because the installed lambda
        // points to this fixture and must not outlive it.
        engine::setLogSink(_jvmSink);
        _jvmSink = nullptr;
        BridgeTest::TearDown();
    }

    // Locked because a faulty delivery could come from a Java thread while the test thread reads
    // the list.
    void deliver(const std::string& what) {
        std::lock_guard<std::mutex> lock(_mutex);
        _deliveries.push_back({what, std::this_thread::get_id()});
    }
    // Also checks the thread of each entry, so every comparison made through it covers the
    // main-thread rule too. Reading does not remove anything; forget() does that.
    std::vector<std::string> delivered() {
        std::lock_guard<std::mutex> lock(_mutex);
        std::vector<std::string> out;
        for (const Delivery& d : _deliveries) {
            EXPECT_EQ(d.thread, _main) << d.what << " ran off the main thread";
            out.push_back(d.what);
        }
        return out;
    }
    void forget() {
        std::lock_guard<std::mutex> lock(_mutex);
        _deliveries.clear();
    }

    // Set while the fixture is built, on the thread that later steps the engine.
    const std::thread::id _main = std::this_thread::get_id();

private:
    engine::LogSink _jvmSink;
    std::mutex _mutex;
    std::vector<Delivery> _deliveries;
};

struct NativeCase {
    const char* native;
    std::function<void()> fireFromJava;  // a stand-in helper that calls the native on a Java thread
    // In the order of delivery. A native may lead to several entries, as a sign-in result does.
    std::vector<std::string> delivered;
};

std::vector<NativeCase> nativeCases() {
    // Returns a function to be run later. It keeps only the two pointers, which is enough because
    // the table passes string literals, and these live as long as the program.
    auto text = [](const char* native, const char* data) {
        return [native, data] { JniHelper::callStaticVoidMethod(kCorvan, "fireText", native, data); };
    };
    auto signal = [](const char* native) {
        return [native] { JniHelper::callStaticVoidMethod(kCorvan, "fireSignal", native); };
    };
    return {
        // Kept: a result reaches the holder without any pending request.
        {"rr",
         [] { JniHelper::callStaticVoidMethod(kCorvan, "fireRewardResult", true, 5); },
         {"reward(true,5)"}},
        {"rr not watched",
         [] { JniHelper::callStaticVoidMethod(kCorvan, "fireRewardResult", false, 8); },
         {"reward(false,8)"}},
        {"aws",
         [] { JniHelper::callStaticVoidMethod(kCorvan, "fireAdShown", 3, "全球排行 😀"); },
         {"shown(3,全球排行 😀)"}},
        {"aws with a null tag",
         [] {
             // The cast gives the null a string type, which the call helper needs to work out the
             // Java signature.
             JniHelper::callStaticVoidMethod(kCorvan, "fireAdShown", 1, static_cast<const char*>(nullptr));
         },
         {"shown(1,)"}},
        {"awd",
         [] { JniHelper::callStaticVoidMethod(kCorvan, "fireAdClosed", 4, "passlevel"); },
         {"closed(4,passlevel)"}},
        {"awc",
         [] { JniHelper::callStaticVoidMethod(kCorvan, "fireAdClicked", 2, "passlevel"); },
         {"Corvan.awc(2,passlevel): no handler"}},
        // Sign-in results (kind 1) reach the login holder first; other kinds only the SNS holder.
        {"sns kind 1",
         [] { JniHelper::callStaticVoidMethod(kCorvan, "fireSns", 1, true, 0); },
         {"login(true)", "sns(1,true,0)"}},
        {"sns kind 2",
         [] { JniHelper::callStaticVoidMethod(kCorvan, "fireSns", 2, false, 7); },
         {"sns(2,false,7)"}},
        {"lb",
         [] {
             JniHelper::callStaticVoidMethod(kCorvan, "fireLeaderBoard", 1, true, "board", "{\"rank\":3}");
         },
         {"Corvan.lb(1,true,board,{\"rank\":3}): no handler"}},
        {"sr",
         [] { JniHelper::callStaticVoidMethod(kCorvan, "fireShareResult", 0, false, "shared"); },
         {"Corvan.sr(0,false,shared): no handler"}},
        {"url",
         [] { JniHelper::callStaticVoidMethod(kCorvan, "fireUrlCached", 1, true, "cache/a.png"); },
         {"Corvan.url(1,true,cache/a.png): no handler"}},
        {"lar", text("lar", "ads"), {"Corvan.lar(ads): no handler"}},
        {"pe", text("pe", "é"), {"Corvan.pe(é): no handler"}},
        {"ps", text("ps", "ps data"), {"Corvan.ps(ps data): no handler"}},
        {"nd", text("nd", ""), {"Corvan.nd(): no handler"}},
        {"hal", signal("hal"), {"Corvan.hal(): no handler"}},
        {"pv", signal("pv"), {"Corvan.pv(): no handler"}},
        {"gr", signal("gr"), {"Corvan.gr(): no handler"}},
    };
}

// Fifteen is the number of different natives in nativeCases(), where rr, aws and sns appear twice.
// A new native changes this count and needs a row there.
TEST_F(NativesTest, OneCallRegistersAllFifteen) {
    EXPECT_EQ(CorvanSDK::registerNatives(), 15);
    EXPECT_TRUE(log->all("JavaHost").empty());
}

TEST_F(NativesTest, EveryNativeFromAJavaThreadRunsOnTheMainThreadAtTheNextFrame) {
    for (const NativeCase& c : nativeCases()) {
        SCOPED_TRACE(c.native);
        // Empties the list but not the queue; the queue is empty here because the previous round
        // stepped it and checked.
        forget();
        c.fireFromJava();
        // Without this wait the checks below would race with the Java thread, and an empty list
        // would prove nothing.
        awaitJava();
        // Java is done; the result waits in the main-thread queue, as one call.
        EXPECT_TRUE(delivered().empty());
        // This holds for sign-in as well, where a single queued call serves both the login and the
        // SNS holder.
        EXPECT_EQ(queued(), 1u);
        engine::testing::step(1);
        EXPECT_EQ(delivered(), c.delivered);
        EXPECT_EQ(queued(), 0u);
        // A further frame must add nothing, which would happen if the call stayed in the queue
        // after running.
        engine::testing::step(1);
        EXPECT_EQ(delivered(), c.delivered) << "delivered once";
    }
}

// The holder is read when the queued call runs, not when Java called.
TEST_F(NativesTest, TheHolderIsReadWhenTheCallRuns) {
    // Empty when Java calls and filled before the frame, so the result must reach the later
    // handler. The second half goes the other way: the holder is cleared while the call waits, and
    // the result is dropped but still leaves the queue.
    CorvanSDK::onRewardAdResultCallback = nullptr;
    JniHelper::callStaticVoidMethod(kCorvan, "fireRewardResult", true, 2);
    awaitJava();
    CorvanSDK::onRewardAdResultCallback = [this](bool, int type) {
        deliver("late(" + std::to_string(type) + ")");
    };
    engine::testing::step(1);
    EXPECT_EQ(delivered(), std::vector<std::string>{"late(2)"});

    forget();
    JniHelper::callStaticVoidMethod(kCorvan, "fireRewardResult", true, 3);
    awaitJava();
    CorvanSDK::onRewardAdResultCallback = nullptr;
    engine::testing::step(1);
    EXPECT_TRUE(delivered().empty());
    EXPECT_EQ(queued(), 0u);
}

TEST_F(NativesTest, UnsetHoldersDoNothing) {
    clearHolders();
    JniHelper::callStaticVoidMethod(kCorvan, "fireRewardResult", true, 1);
    JniHelper::callStaticVoidMethod(kCorvan, "fireAdShown", 1, "a");
    JniHelper::callStaticVoidMethod(kCorvan, "fireAdClosed", 1, "b");
    JniHelper::callStaticVoidMethod(kCorvan, "fireSns", 1, true, 0);
    awaitJava();
    // The natives queue their calls without looking at the holders, which only the main thread
    // reads. The emptiness check therefore has to be in the queued call.
    EXPECT_EQ(queued(), 4u);
    engine::testing::step(1);
    EXPECT_EQ(queued(), 0u);
    EXPECT_TRUE(delivered().empty());
}

// Only the login holder set: a sign-in result reaches it without an SNS holder.
TEST_F(NativesTest, SignInReachesTheLoginHolderAlone) {
    CorvanSDK::onSNSCallback = nullptr;
    JniHelper::callStaticVoidMethod(kCorvan, "fireSns", 1, false, 0);
    // Kind 3 is not a sign-in, so with no SNS holder it leaves no entry, although its flag is
    // true.
    JniHelper::callStaticVoidMethod(kCorvan, "fireSns", 3, true, 0);
    awaitJava();
    engine::testing::step(1);
    EXPECT_EQ(delivered(), std::vector<std::string>{"login(false)"});
}

// A holder may replace itself while it runs (a one-shot handler).
TEST_F(NativesTest, AHolderMayClearItselfWhileCalled) {
    // Clearing the holder destroys the function stored in it along with its captures, yet the
    // lambda goes on to use this and payload. The caller must therefore run a copy, or move the
    // function out first; calling the holder in place would read freed memory.
    CorvanSDK::onRewardAdResultCallback = [this, payload = std::string(64, 'x')](bool, int type) {
        CorvanSDK::onRewardAdResultCallback = nullptr;
        deliver("once(" + std::to_string(type) + "," + std::to_string(payload.size()) + ")");
    };
    JniHelper::callStaticVoidMethod(kCorvan, "fireRewardResult", true, 6);
    awaitJava();
    // Both results are queued before the frame. The first one clears the holder, so the second
    // finds it empty in the same frame and is dropped.
    JniHelper::callStaticVoidMethod(kCorvan, "fireRewardResult", true, 7);
    awaitJava();
    engine::testing::step(1);
    EXPECT_EQ(delivered(), std::vector<std::string>{"once(6,64)"});
}

// The whole road of a rewarded video: the request, the SDK's report on its
// own thread, the handler on the main thread.
TEST_F(NativesTest, ARewardedVideoReportsBackThroughTheQueue) {
    JniHelper::callStaticVoidMethod(kCorvan, "setAutoReward", true, true);
    // The delay makes the report arrive after the request has returned, so it cannot be mistaken
    // for a direct answer.
    JniHelper::callStaticVoidMethod(kCorvan, "setCallbackDelayMs", 20LL);
    CorvanSDK::showRewardAd(CorvanSDK::AD_GAME_PASSLEVEL, 2);
    awaitJava();
    EXPECT_TRUE(delivered().empty());
    engine::testing::step(1);
    EXPECT_EQ(delivered(), std::vector<std::string>{"reward(true,2)"});
    // The type given to the request, 2, is the one that came back in the report.
    EXPECT_EQ(javaCalls(), "showRewardAd(passlevel,2)");
}

TEST_F(NativesTest, LoginCallbackHearsTheSignInResult) {
    JniHelper::callStaticVoidMethod(kCorvan, "setAutoLogin", true, true);
    std::vector<bool> results;
    // Replaces the login holder installed in SetUp, which is why the delivered list ends up with
    // the SNS entry only. The list refers to a local, so the result has to be delivered before the
    // test ends.
    CorvanSDK::login([&results](bool ok) { results.push_back(ok); });
    awaitJava();
    EXPECT_TRUE(results.empty());
    engine::testing::step(1);
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(delivered(), std::vector<std::string>{"sns(1,true,0)"});
}

// A result that arrives before the main thread has a director is dropped: a
// Java thread never builds one. Run in a fresh process, which has none yet.
TEST(NativesBeforeTheDirector, AreDroppedWithoutBuildingOne) {
    // This style starts the test program again for the child process instead of only forking, so
    // no state of earlier tests, such as a director, is carried over. The test uses no fixture for
    // the same reason.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Failed expectations in the child would not reach the parent, so the child folds its six
    // checks into the exit code: 0 only if all hold. The director is looked up with
    // getInstanceIfCreated, since a lookup that built one would defeat the test. The empty pattern
    // accepts any error output.
    EXPECT_EXIT(
        {
            auto capture = std::make_shared<testsupport::JvmLog>();
            engine::setLogSink([capture](engine::LogLevel level, const std::string& tag,
                                         const std::string& line) { capture->add(level, tag, line); });
            const bool bound = testsupport::startTestJvm();
            const bool noneBefore = engine::Director::getInstanceIfCreated() == nullptr;
            JniHelper::callStaticVoidMethod(kCorvan, "fireRewardResult", true, 5);
            const bool finished = JniHelper::callStaticBooleanMethod(kCorvan, "awaitCallbacks", 10000LL);
            const bool noneAfter = engine::Director::getInstanceIfCreated() == nullptr;
            const bool logged = capture->find("CorvanSDK", "Corvan.rr arrived before").size() == 1;
            const bool clean = capture->all("jvm").empty() &&
                               JniHelper::callStaticStringMethod(kCorvan, "lastCallbackError").empty();
            engine::setLogSink(nullptr);
            std::exit(bound && noneBefore && finished && noneAfter && logged && clean ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace bridgetest
