// Every bridge operation against the Java stand-in: what Java received, and
// what the operation answers with Java's answer set, absent, or thrown.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "BridgeFixture.h"

namespace bridgetest {
namespace {

// The overload is chosen by the return type of the tested call, so changing an operation from bool
// to int would change its expected text from "false" to "0".
std::string text(bool b) { return b ? "true" : "false"; }
std::string text(int v) { return std::to_string(v); }
std::string text(int64_t v) { return std::to_string(v); }
// The %g form drops trailing zeros, so 0.125 prints as "0.125", where std::to_string would give
// "0.125000".
std::string text(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// A null value passes through to Java as a null string, which the rows use to take an answer away
// again.
void answer(const char* setter, const char* key, const char* value) {
    JniHelper::callStaticVoidMethod(kCorvan, setter, key, value);
}

// One row drives three tests: with Java's answer set, with it absent and with Java throwing. The
// received text is the same in all three, because the arguments do not depend on what Java
// answers.
struct Operation {
    const char* name;
    const char* method;    // the Java method called
    // Written as the method name with its arguments joined by commas. An empty string leaves
    // nothing between two commas, as in "updateGoogleLeaderBoard(0,,6000000000)", and a null
    // string is written as null.
    std::string received;  // the stand-in's record of the call
    std::function<std::string()> call;
    std::function<void()> setAnswer;  // null: the call answers nothing
    std::string answered;
    std::function<void()> clearAnswer;  // null: the stand-in's default is "absent"
    std::string unanswered;
    // Not always equal to unanswered. For getRemoteConfigString with a default, a null answer
    // gives "def" but an exception gives "{}"; for getRemoteConfigInt both give "1800".
    std::string thrown;  // the result when Java throws
};

// Builds the table anew for each test. An operation that returns nothing is wrapped with the comma
// operator, which runs the call and then yields an empty string, so that all rows share one
// function type.
std::vector<Operation> operations() {
    // Captured by value in the rows, because the lambdas run after this function has returned and
    // its locals are gone.
    const char* tag = CorvanSDK::AD_GAME_PASSLEVEL;
    return {
        {"onQuit", "onQuit", "onQuit()", [] { return CorvanSDK::onQuit(), std::string(); }, nullptr, "",
         nullptr, "", ""},
        {"hasRewardAd", "hasRewardAd", "hasRewardAd(passlevel)",
         [tag] { return text(CorvanSDK::hasRewardAd(tag)); },
         [] { JniHelper::callStaticVoidMethod(kCorvan, "setHasRewardAd", true); }, "true",
         [] { JniHelper::callStaticVoidMethod(kCorvan, "setHasRewardAd", false); }, "false", "false"},
        {"showRewardAd", "showRewardAd", "showRewardAd(passlevel,5)",
         [tag] { return CorvanSDK::showRewardAd(tag, 5), std::string(); }, nullptr, "", nullptr, "", ""},
        {"trackEvent without value", "trackEvent", "trackEvent(score,default,default)",
         [] { return CorvanSDK::trackEvent("score"), std::string(); }, nullptr, "", nullptr, "", ""},
        {"trackEvent with value", "trackEvent", "trackEvent(dailyChallenge,enter,3)",
         [] { return CorvanSDK::trackEvent("dailyChallenge", "enter,3"), std::string(); }, nullptr, "",
         nullptr, "", ""},
        {"getConfig", "getConfig", "getConfig(5)", [] { return CorvanSDK::getConfig(5); },
         [] { JniHelper::callStaticVoidMethod(kCorvan, "setConfig", 5, "five"); }, "five",
         // A null Java string is "".
         [] { JniHelper::callStaticVoidMethod(kCorvan, "setConfig", 5, static_cast<const char*>(nullptr)); },
         "", ""},
        {"getRemoteConfigInt", "getRemoteConfigInt", "getRemoteConfigInt(storeFreeVideo)",
         [] { return text(CorvanSDK::getRemoteConfigInt("storeFreeVideo", 1800)); },
         [] { JniHelper::callStaticVoidMethod(kCorvan, "setRemoteConfigInt", "storeFreeVideo", -600); },
         "-600",
         // Kept: Java's 0 means "not configured" and gives def.
         [] { JniHelper::callStaticVoidMethod(kCorvan, "setRemoteConfigInt", "storeFreeVideo", 0); }, "1800",
         "1800"},
        {"getRemoteConfigBoolean", "getRemoteConfigBoolean", "getRemoteConfigBoolean(bombVideo)",
         [] { return text(CorvanSDK::getRemoteConfigBoolean("bombVideo", true)); },
         [] { JniHelper::callStaticVoidMethod(kCorvan, "setRemoteConfigBoolean", "bombVideo", true); },
         "true",
         // Kept: def is not used, whatever it says.
         nullptr, "false", "false"},
        {"getRemoteConfigString", "getRemoteConfigString", "getRemoteConfigString(mode_policy)",
         [] { return CorvanSDK::getRemoteConfigString("mode_policy", "def"); },
         [] { answer("setRemoteConfigString", "mode_policy", "{\"start\":800}"); }, "{\"start\":800}",
         [] { answer("setRemoteConfigString", "mode_policy", nullptr); }, "def", "{}"},
        {"getRemoteConfigString without def", "getRemoteConfigString", "getRemoteConfigString(deathMode)",
         [] { return CorvanSDK::getRemoteConfigString("deathMode", ""); },
         [] { answer("setRemoteConfigString", "deathMode", "全球 😀"); }, "全球 😀", nullptr, "", "{}"},
        {"rateUs", "rate", "rate()", [] { return CorvanSDK::rateUs(), std::string(); }, nullptr, "", nullptr,
         "", ""},
        {"share", "share", "share()", [] { return CorvanSDK::share(), std::string(); }, nullptr, "", nullptr,
         "", ""},
        {"showGoogleLeaderBoard", "showGoogleLeaderBoard", "showGoogleLeaderBoard(board_1)",
         [] { return CorvanSDK::showGoogleLeaderBoard("board_1"), std::string(); }, nullptr, "", nullptr, "",
         ""},
        // The score keeps all 64 bits on its way to Java's long.
        {"updateGoogleLeaderBoard", "updateGoogleLeaderBoard", "updateGoogleLeaderBoard(0,,6000000000)",
         [] { return CorvanSDK::updateGoogleLeaderBoard(0, "", 6000000000LL), std::string(); }, nullptr, "",
         nullptr, "", ""},
        {"silentLoginGoogle", "silentLoginGoogle", "silentLoginGoogle(0)",
         [] { return CorvanSDK::silentLoginGoogle(0), std::string(); }, nullptr, "", nullptr, "", ""},
        {"isGoogleLogin", "isGoogleLogin", "isGoogleLogin()", [] { return text(CorvanSDK::isGoogleLogin()); },
         [] { JniHelper::callStaticVoidMethod(kCorvan, "setGoogleLogin", true); }, "true", nullptr, "false",
         "false"},
        {"isNetworkConnected", "isNetworkConnected", "isNetworkConnected()",
         [] { return text(CorvanSDK::isNetworkConnected()); }, nullptr, "true",
         [] { JniHelper::callStaticVoidMethod(kCorvan, "setNetworkConnected", false); }, "false", "false"},
        {"cacheUrl", "cacheUrl", "cacheUrl(http://127.0.0.1/a.png)",
         [] { return CorvanSDK::cacheUrl("http://127.0.0.1/a.png"); },
         [] { JniHelper::callStaticVoidMethod(kCorvan, "setCacheUrlAnswer", "cache/a.png"); }, "cache/a.png",
         nullptr, "", "{}"},
        // --- not reached by the game ---
        {"toast", "toast", "toast(hi)", [] { return CorvanSDK::toast("hi"), std::string(); }, nullptr, "",
         nullptr, "", ""},
        {"getApp", "getApp", "getApp(app.id)", [] { return CorvanSDK::getApp("app.id"), std::string(); },
         nullptr, "", nullptr, "", ""},
        {"getRemoteConfigLong", "getRemoteConfigLong", "getRemoteConfigLong(big)",
         [] { return text(CorvanSDK::getRemoteConfigLong("big", 7)); },
         [] { JniHelper::callStaticVoidMethod(kCorvan, "setRemoteConfigLong", "big", 1LL << 40); },
         "1099511627776", nullptr, "7", "7"},
        {"getRemoteConfigDouble", "getRemoteConfigDouble", "getRemoteConfigDouble(ratio)",
         [] { return text(CorvanSDK::getRemoteConfigDouble("ratio", 2.5)); },
         [] { JniHelper::callStaticVoidMethod(kCorvan, "setRemoteConfigDouble", "ratio", 0.125); }, "0.125",
         nullptr, "2.5", "2.5"},
        {"pushLocalMessage", "pushLocalMessage", "pushLocalMessage(k,title,body,60,0,true,null,act)",
         [] {
             // The null argument must reach Java as a null string and not as an empty one; the
             // record tells them apart, as null would otherwise be missing between its commas.
             return CorvanSDK::pushLocalMessage("k", "title", "body", 60, 0, true, nullptr, "act"),
                    std::string();
         },
         nullptr, "", nullptr, "", ""},
        {"cancelLocalNotification", "cancelLocalMessage", "cancelLocalMessage(k)",
         [] { return CorvanSDK::cancelLocalNotification("k"), std::string(); }, nullptr, "", nullptr, "", ""},
        {"logout", "logout", "logout()", [] { return CorvanSDK::logout(), std::string(); }, nullptr, "",
         nullptr, "", ""},
        {"like", "like", "like()", [] { return CorvanSDK::like(), std::string(); }, nullptr, "", nullptr, "",
         ""},
        {"invite", "invite", "invite()", [] { return CorvanSDK::invite(), std::string(); }, nullptr, "",
         nullptr, "", ""},
        {"checkUpdate", "checkUpdate", "checkUpdate()",
         [] { return CorvanSDK::checkUpdate(), std::string(); }, nullptr, "", nullptr, "", ""},
        {"isLogin", "isLogin", "isLogin()", [] { return text(CorvanSDK::isLogin()); },
         [] { JniHelper::callStaticVoidMethod(kCorvan, "setLogin", true); }, "true", nullptr, "false",
         "false"},
        {"me", "me", "me()", [] { return CorvanSDK::me(); },
         [] { JniHelper::callStaticVoidMethod(kCorvan, "setMe", "{\"id\":1}"); }, "{\"id\":1}",
         [] { JniHelper::callStaticVoidMethod(kCorvan, "setMe", static_cast<const char*>(nullptr)); }, "",
         ""},
        {"friends", "friends", "friends()", [] { return CorvanSDK::friends(); },
         [] { JniHelper::callStaticVoidMethod(kCorvan, "setFriends", "[]"); }, "[]", nullptr, "", ""},
        {"getExtraData", "getExtraData", "getExtraData()", [] { return CorvanSDK::getExtraData(); },
         [] { JniHelper::callStaticVoidMethod(kCorvan, "setExtraData", "x"); }, "x", nullptr, "", ""},
        {"copyToClipboard", "copyText", "copyText(copied)",
         [] { return CorvanSDK::copyToClipboard("copied"), std::string(); }, nullptr, "", nullptr, "", ""},
        {"loginGoogle", "loginGoogle", "loginGoogle(1)",
         [] { return CorvanSDK::loginGoogle(1), std::string(); }, nullptr, "", nullptr, "", ""},
        {"setUserProperty", "setUserProperty", "setUserProperty(level,3)",
         [] { return CorvanSDK::setUserProperty("level", "3"), std::string(); }, nullptr, "", nullptr, "",
         ""},
        // The generic helpers' "missing method" answers, through a throw.
        {"callUTFMethod()", "me", "me()", [] { return CorvanSDK::callUTFMethod("me"); }, nullptr, "", nullptr,
         "", ""},
        {"callUTFMethod(String)", "cacheUrl", "cacheUrl(u)",
         [] { return CorvanSDK::callUTFMethod("cacheUrl", "u"); }, nullptr, "", nullptr, "", "{}"},
    };
}

void resetStandIn() {
    JniHelper::callStaticVoidMethod(kCorvan, "reset");
    // The first flag switches off the automatic reward report. With it on, showRewardAd is
    // followed by a callback from Java, which these tests neither wait for nor expect.
    JniHelper::callStaticVoidMethod(kCorvan, "setAutoReward", false, true);
}

using JavaCallTest = BridgeTest;

// The setters used to prepare an answer leave no trace in the record, so the one expected line
// also proves that the operation made exactly one recorded Java call.
TEST_F(JavaCallTest, EachOperationCallsJavaAndAnswersWithItsAnswer) {
    for (const Operation& op : operations()) {
        SCOPED_TRACE(op.name);
        resetStandIn();
        // Has to follow the reset, which would wipe the answer again.
        if (op.setAnswer) op.setAnswer();
        EXPECT_EQ(op.call(), op.answered);
        EXPECT_EQ(javaCalls(), op.received);
    }
}

// Same rows with the answer taken away. A row without clearAnswer relies on the reset alone, and
// its call must still reach Java before the default is returned.
TEST_F(JavaCallTest, EachOperationAnswersItsDefaultWhenJavaHasNoAnswer) {
    for (const Operation& op : operations()) {
        SCOPED_TRACE(op.name);
        resetStandIn();
        if (op.clearAnswer) op.clearAnswer();
        EXPECT_EQ(op.call(), op.unanswered);
        EXPECT_EQ(javaCalls(), op.received);
    }
}

// A Java exception is logged and cleared by the JNI helper; the operation
// answers its default and the next call works.
TEST_F(JavaCallTest, EachOperationAnswersItsDefaultWhenJavaThrows) {
    // The order inside the loop matters: reset, set the answer, arm the exception, clear the log,
    // call. The answer is set although the first call throws, because the second call has to
    // return it.
    for (const Operation& op : operations()) {
        SCOPED_TRACE(op.name);
        resetStandIn();
        if (op.setAnswer) op.setAnswer();
        // Armed by the Java method name, which can differ from the operation's name:
        // cancelLocalNotification calls cancelLocalMessage, and rateUs calls rate.
        JniHelper::callStaticVoidMethod(kCorvan, "throwOnNextCall", op.method);
        // Drops whatever the preparation logged, so that the count below covers the tested call
        // alone.
        log->clear();
        EXPECT_EQ(op.call(), op.thrown);
        // Read before the second call, which would add another line to the record.
        EXPECT_EQ(javaCalls(), op.received);
        // The opening parenthesis ends the method name, so a longer name with the same beginning
        // does not match.
        EXPECT_EQ(log->find("JniHelper", std::string("Corvan.") + op.method + "(").size(), 1u);
        JNIEnv* env = JniHelper::getEnv();
        // A fatal check, because the next line dereferences the pointer.
        ASSERT_NE(env, nullptr);
        // With an exception still pending, most JNI functions must not be called, so a leftover
        // one would spoil every later operation on this thread.
        EXPECT_FALSE(env->ExceptionCheck());
        // The exception is armed for one call only, so the same operation now returns the answer
        // set earlier in the loop.
        EXPECT_EQ(op.call(), op.answered) << "the call after the exception";
    }
}

// These operations must return an empty or zero value without touching JNI. That is checked from
// both sides: Java recorded no call, and the JNI helper logged no failed lookup.
TEST_F(JavaCallTest, OperationsWithoutAJavaMethodCallNothing) {
    const std::vector<std::pair<const char*, std::function<std::string()>>> cases = {
        {"onCreate", [] { return CorvanSDK::onCreate(), std::string(); }},
        {"cancelAllLocalNotifications",
         [] { return CorvanSDK::cancelAllLocalNotifications(), std::string(); }},
        {"loadRewardAd", [] { return CorvanSDK::loadRewardAd("passlevel"), std::string(); }},
        {"getScreenWidth", [] { return text(CorvanSDK::getScreenWidth()); }},
        {"getScreenHeight", [] { return text(CorvanSDK::getScreenHeight()); }},
        {"getScreenDesignWidth", [] { return text(CorvanSDK::getScreenDesignWidth()); }},
        {"getScreenDesignHeight", [] { return text(CorvanSDK::getScreenDesignHeight()); }},
        {"isIPhoneX", [] { return text(CorvanSDK::isIPhoneX()); }},
        {"hasNotch", [] { return text(CorvanSDK::hasNotch()); }},
        // No main activity class on the host.
        {"postEmail", [] { return CorvanSDK::postEmail("a@b.c", "body"), std::string(); }},
        {"isIPad", [] { return text(CorvanSDK::isIPad()); }},
    };
    // A precondition for the postEmail and isIPad rows: with a class name set they would look up a
    // Java method, as the next test shows. The check is fatal, since the rows would mean nothing
    // without it.
    ASSERT_EQ(CorvanSDK::getMainActivityClassName(), "");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        const std::string result = c.second();
        // One test fits all rows: "" comes from operations that return nothing, "0" from the
        // screen sizes and "false" from the flags.
        EXPECT_TRUE(result == "" || result == "0" || result == "false") << result;
    }
    // Checked once after the loop; since nothing clears the record in between, a call made by any
    // row would show here.
    EXPECT_EQ(javaCalls(), "");
    EXPECT_TRUE(log->all("JniHelper").empty());
}

// A class without the method (here the stand-in, as an old SDK would be): the
// operation is a no-op with its default, and only the JNI helper says so.
TEST_F(JavaCallTest, MissingJavaMethodsGiveTheDefaults) {
    // Naming an existing class gets the lookup past the empty-name case, so that the method itself
    // is what cannot be found.
    CorvanSDK::setMainActivityClassName(kCorvan);
    EXPECT_FALSE(CorvanSDK::isIPad());
    CorvanSDK::postEmail("a@b.c", "body");
    // Put back to empty at once, because the calls below do not need it and the test above
    // requires an empty name.
    CorvanSDK::setMainActivityClassName("");
    // The fallback depends on the argument: a string argument gives "{}", while an int argument or
    // none gives "". Callers that parse the result as JSON see an empty object only in the first
    // case.
    EXPECT_EQ(CorvanSDK::callUTFMethod("absentText", "k"), "{}");
    EXPECT_EQ(CorvanSDK::callUTFMethod("absentText", 3), "");
    EXPECT_EQ(CorvanSDK::callUTFMethod("absentText"), "");
    EXPECT_FALSE(CorvanSDK::callBoolMethod("absentFlag"));
    EXPECT_EQ(CorvanSDK::callIntMethod("absentNumber", "k"), 0);
    CorvanSDK::callVoidMethod("absentAction", "k", 1);
    EXPECT_EQ(javaCalls(), "");
    // The JNI signature is part of the message: ()Z takes nothing and returns a boolean, so a
    // change of parameters or return type shows up here too.
    EXPECT_EQ(log->find("JniHelper", "isPad()Z not found").size(), 1u);
    EXPECT_EQ(log->find("JniHelper", "PostEmail(Ljava/lang/String;Ljava/lang/String;)V not found").size(),
              1u);
    // Eight lookups fail: isPad, PostEmail, three of absentText, and one each of absentFlag,
    // absentNumber and absentAction.
    EXPECT_EQ(log->find("JniHelper", "not found").size(), 8u);
}

// The callback has to be in its holder before Java is asked, or a quick sign-in result could find
// the holder empty and be lost.
TEST_F(JavaCallTest, LoginStoresItsCallbackBeforeAskingJava) {
    bool called = false;
    // The lambda refers to a local of this test, so it must not be called after the test has
    // returned.
    CorvanSDK::login([&called](bool) { called = true; });
    EXPECT_EQ(javaCalls(), "login()");
    // Fatal, because calling an empty std::function throws std::bad_function_call.
    ASSERT_TRUE(static_cast<bool>(CorvanSDK::onLoginCallback));
    CorvanSDK::onLoginCallback(true);
    EXPECT_TRUE(called);
}

}  // namespace
}  // namespace bridgetest
