/*
 * Drives static Java methods through JniHelper against a live JVM and checks both halves of each
 * call: the value that comes back to C++, and the arguments as Java wrote them down. Two Java
 * classes keep a numbered record of the calls made to them, which callCount and getCall read back
 * as text. The tests name entries by position, starting at 0, so a test depends on the record
 * being empty when it begins and on its own calls keeping their order. Settings made on the Java
 * side stay until they are reset.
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

// Entry i of the kCorvan class's record, as text like "getConfig(11)". Reading an entry must not
// add one: the table test below reads between its calls and still finds call i at index i.
std::string corvanCall(int i) { return JniHelper::callStaticStringMethod(kCorvan, "getCall", i); }
// The same for the kProbe class. A null string argument is written as null and an empty one as
// nothing, so this text tells apart what a returned std::string cannot.
std::string probeCall(int i) { return JniHelper::callStaticStringMethod(kProbe, "getCall", i); }

using StaticCallTest = JvmTest;

// A process holds one VM, so a second start with another path counts as success but changes
// nothing. The class path is compared before and after it to show that the new path was not taken
// over.
TEST_F(StaticCallTest, HostReportsTheRunningVmAndKeepsIt) {
    EXPECT_TRUE(engine::JavaHost::available());
    EXPECT_NE(engine::JavaHost::getJavaVM(), nullptr);
    EXPECT_EQ(engine::JavaHost::getJavaVM(), JniHelper::getJavaVM());
    EXPECT_EQ(engine::JavaHost::classPath(), engine::JavaHost::defaultClassPath());
    // A second start cannot make another VM; it reports the one there is.
    EXPECT_TRUE(engine::JavaHost::start("/nonexistent"));
    EXPECT_EQ(engine::JavaHost::classPath(), engine::JavaHost::defaultClassPath());
    // The return value of start() is true either way, so the log line is what shows the caller
    // that the VM was already there.
    EXPECT_FALSE(log->find("JavaHost", "already running").empty());
}

// Each return kind comes back with Java's answer; each argument kind arrives
// as Java recorded it.
TEST_F(StaticCallTest, EveryReturnKindCarriesJavasAnswer) {
    // The method called on JniHelper fixes the Java return type, and the C++ argument types fix
    // the rest of the signature. Passing an int where Java declares a long would therefore look
    // for a different method.
    EXPECT_FALSE(JniHelper::callStaticBooleanMethod(kProbe, "negate", true));
    EXPECT_TRUE(JniHelper::callStaticBooleanMethod(kProbe, "negate", false));
    EXPECT_EQ(JniHelper::callStaticIntMethod(kProbe, "add", 40, 2), 42);
    EXPECT_EQ(JniHelper::callStaticIntMethod(kProbe, "add", -7, 3), -4);
    // Both the argument and the sum need more than 32 bits. Cut to an int, the expected value
    // would read -1.
    EXPECT_EQ(JniHelper::callStaticLongMethod(kProbe, "addLong", 1LL << 40, -1LL), (1LL << 40) - 1);
    // The sum is exactly the largest 64-bit value, one step before overflow.
    EXPECT_EQ(JniHelper::callStaticLongMethod(kProbe, "addLong", 9223372036854775806LL, 1LL),
              9223372036854775807LL);
    // Halves such as 1.5 and -0.25 are exact in binary, so plain equality is enough here.
    EXPECT_EQ(JniHelper::callStaticFloatMethod(kProbe, "half", 3.0f), 1.5f);
    EXPECT_EQ(JniHelper::callStaticFloatMethod(kProbe, "half", -0.5f), -0.25f);
    // Doubling changes only the exponent of a binary number, so twice the double nearest 0.1 is
    // exactly the double nearest 0.2.
    EXPECT_EQ(JniHelper::callStaticDoubleMethod(kProbe, "twice", 0.1), 0.2);
    // 1e300 is far beyond the range of a float, so a detour through float anywhere would turn it
    // into infinity.
    EXPECT_EQ(JniHelper::callStaticDoubleMethod(kProbe, "twice", 1e300), 2e300);
    // A C string literal and a std::string both have to arrive as java.lang.String, with the int
    // between them.
    EXPECT_EQ(JniHelper::callStaticStringMethod(kProbe, "join", "a", 7, std::string("b")), "a7b");
    EXPECT_EQ(JniHelper::callStaticStringMethod(kProbe, "echo", std::string("Grüße 😀")), "Grüße 😀");

    // One call carries a string, boolean, int, long, float and double side by side, so an argument
    // put in the wrong slot or given the wrong width shows up in the recorded text. The long is 2
    // to the power 40.
    JniHelper::callStaticVoidMethod(kProbe, "mixed", std::string("Grüße 全球排行 😀"), true, -5,
                                    1099511627776LL, 1.5f, 2.25);
    // Taken after the call to mixed. Asking for the count adds no entry of its own, so mixed is
    // still the last one, at n - 1.
    const int n = JniHelper::callStaticIntMethod(kProbe, "callCount");
    EXPECT_EQ(probeCall(n - 1), "mixed(Grüße 全球排行 😀,true,-5,1099511627776,1.5,2.25)");
    // Entry 0 is this test's first call, which shows that nothing was left over from an earlier
    // test.
    EXPECT_EQ(probeCall(0), "negate(true)");
}

// Null is handled differently in the two directions: Java's null turns into empty text, while a
// null C string stays null on its way to Java.
TEST_F(StaticCallTest, JavaNullStringsBecomeEmptyTextAndNullCStringsPassNull) {
    EXPECT_EQ(JniHelper::callStaticStringMethod(kProbe, "nothing"), "");
    const char* none = nullptr;
    EXPECT_EQ(JniHelper::callStaticStringMethod(kProbe, "echo", none), "");
    // Index 1, because the call to nothing took index 0. The empty answer above would look the
    // same had an empty string been passed; only the record proves it was null.
    EXPECT_EQ(probeCall(1), "echo(null)");
    EXPECT_EQ(JniHelper::jstring2string(nullptr), "");
}

// The stand-in's SDK methods, called with the C++ types the game passes, must
// resolve to the signatures Java declares and record their arguments.
TEST_F(StaticCallTest, SdkMethodsRecordTheirArguments) {
    // Runs before the table yet takes up no entry: index 0 must still belong to trackEvent.
    JniHelper::callStaticVoidMethod(kCorvan, "setAutoReward", false, false);
    // A call and the exact text Java should record for it. The place of a case in the table is
    // also its index in the record.
    struct Case {
        std::function<void()> call;
        std::string recorded;
    };
    const std::vector<Case> cases = {
        {[] { JniHelper::callStaticVoidMethod(kCorvan, "trackEvent", "score", "default,default"); },
         "trackEvent(score,default,default)"},
        {[] { JniHelper::callStaticVoidMethod(kCorvan, "showRewardAd", "passlevel", 5); },
         "showRewardAd(passlevel,5)"},
        {[] { JniHelper::callStaticVoidMethod(kCorvan, "showGoogleLeaderBoard", std::string("全球排行")); },
         "showGoogleLeaderBoard(全球排行)"},
        {[] {
             // The empty std::string is recorded as nothing between two commas, not as null. The
             // last value does not fit in 32 bits and so has to travel as a long.
             JniHelper::callStaticVoidMethod(kCorvan, "updateGoogleLeaderBoard", 0, std::string(),
                                             123456789012LL);
         },
         "updateGoogleLeaderBoard(0,,123456789012)"},
        {[] { JniHelper::callStaticVoidMethod(kCorvan, "silentLoginGoogle", 0); }, "silentLoginGoogle(0)"},
        {[] { JniHelper::callStaticVoidMethod(kCorvan, "onQuit"); }, "onQuit()"},
        {[] {
             // Eight arguments of mixed kinds; the signature built from such a list is spelled out
             // in the JniSignature test.
             JniHelper::callStaticVoidMethod(kCorvan, "pushLocalMessage", "k", "t", "b", 60, 0, true, "e",
                                             "a");
         },
         "pushLocalMessage(k,t,b,60,0,true,e,a)"},
        {[] { JniHelper::callStaticBooleanMethod(kCorvan, "hasRewardAd", "passlevel"); },
         "hasRewardAd(passlevel)"},
        {[] { JniHelper::callStaticStringMethod(kCorvan, "getConfig", 11); }, "getConfig(11)"},
    };
    // Each case is checked straight after its call, so a call that recorded nothing, or twice,
    // fails at its own index and not only in the count at the end.
    for (size_t i = 0; i < cases.size(); ++i) {
        cases[i].call();
        EXPECT_EQ(corvanCall(static_cast<int>(i)), cases[i].recorded);
    }
    // Setters are host equipment, not SDK calls: they are not recorded.
    EXPECT_EQ(JniHelper::callStaticIntMethod(kCorvan, "callCount"), static_cast<int>(cases.size()));
    EXPECT_TRUE(log->find("JniHelper", "").empty());
    // Clearing leaves no entry of its own either, hence 0 and not 1.
    JniHelper::callStaticVoidMethod(kCorvan, "clearCalls");
    EXPECT_EQ(JniHelper::callStaticIntMethod(kCorvan, "callCount"), 0);
}

// The values before any setter runs are checked first, then each setter's value is read back
// through the matching getter. Each typed value uses the getter of its own type.
TEST_F(StaticCallTest, SdkGettersAnswerWhatWasSet) {
    EXPECT_EQ(JniHelper::callStaticStringMethod(kCorvan, "getConfig", 1), "host.app");
    EXPECT_EQ(JniHelper::callStaticIntMethod(kCorvan, "getRemoteConfigInt", "storeFreeVideo"), 0);
    JniHelper::callStaticVoidMethod(kCorvan, "setRemoteConfigInt", "storeFreeVideo", 900);
    JniHelper::callStaticVoidMethod(kCorvan, "setRemoteConfigBoolean", "bombVideo", true);
    JniHelper::callStaticVoidMethod(kCorvan, "setRemoteConfigString", "mode_policy", "{\"start\":800}");
    // Too large for an int, so the value survives only if both setter and getter use long.
    JniHelper::callStaticVoidMethod(kCorvan, "setRemoteConfigLong", "big", 1LL << 50);
    JniHelper::callStaticVoidMethod(kCorvan, "setRemoteConfigDouble", "ratio", 0.75);
    JniHelper::callStaticVoidMethod(kCorvan, "setConfig", 6, "中文");
    // The default is true, as the check after reset shows, so only false can prove that the setter
    // worked.
    JniHelper::callStaticVoidMethod(kCorvan, "setHasRewardAd", false);
    JniHelper::callStaticVoidMethod(kCorvan, "setGoogleLogin", true);
    JniHelper::callStaticVoidMethod(kCorvan, "setNetworkConnected", false);
    JniHelper::callStaticVoidMethod(kCorvan, "setCacheUrlAnswer", "/cache/a.png");

    EXPECT_EQ(JniHelper::callStaticIntMethod(kCorvan, "getRemoteConfigInt", "storeFreeVideo"), 900);
    EXPECT_TRUE(JniHelper::callStaticBooleanMethod(kCorvan, "getRemoteConfigBoolean", "bombVideo"));
    // A key that was never set reads as false, as an unset int reads as 0 and an unset string as
    // empty text.
    EXPECT_FALSE(JniHelper::callStaticBooleanMethod(kCorvan, "getRemoteConfigBoolean", "other"));
    EXPECT_EQ(JniHelper::callStaticStringMethod(kCorvan, "getRemoteConfigString", "mode_policy"),
              "{\"start\":800}");
    EXPECT_EQ(JniHelper::callStaticStringMethod(kCorvan, "getRemoteConfigString", "deathMode"), "");
    EXPECT_EQ(JniHelper::callStaticLongMethod(kCorvan, "getRemoteConfigLong", "big"), 1LL << 50);
    EXPECT_EQ(JniHelper::callStaticDoubleMethod(kCorvan, "getRemoteConfigDouble", "ratio"), 0.75);
    EXPECT_EQ(JniHelper::callStaticStringMethod(kCorvan, "getConfig", 6), "中文");
    EXPECT_FALSE(JniHelper::callStaticBooleanMethod(kCorvan, "hasRewardAd", "passlevel"));
    EXPECT_TRUE(JniHelper::callStaticBooleanMethod(kCorvan, "isGoogleLogin"));
    EXPECT_FALSE(JniHelper::callStaticBooleanMethod(kCorvan, "isNetworkConnected"));
    // The answer set above comes back in place of the address that was passed in.
    EXPECT_EQ(JniHelper::callStaticStringMethod(kCorvan, "cacheUrl", "http://cdn.example/a.png"),
              "/cache/a.png");

    // reset() brings the defaults back for the next user.
    JniHelper::callStaticVoidMethod(kCorvan, "reset");
    // One value whose default is zero and one whose default is true, so a reset that merely
    // cleared everything would fail on the second.
    EXPECT_EQ(JniHelper::callStaticIntMethod(kCorvan, "getRemoteConfigInt", "storeFreeVideo"), 0);
    EXPECT_TRUE(JniHelper::callStaticBooleanMethod(kCorvan, "hasRewardAd", "passlevel"));
}

// JNI itself looks classes up by names with slashes, so a dotted name has to be converted before
// the lookup.
TEST_F(StaticCallTest, ClassNamesMayUseDots) {
    EXPECT_EQ(JniHelper::callStaticStringMethod("com.android.client.Corvan", "getConfig", 1), "host.app");
}

// Text crosses in both directions as code points, not as the VM's modified
// UTF-8: characters outside the BMP, NUL and bad bytes included.
TEST_F(StaticCallTest, TextKeepsItsCodePointsBothWays) {
    // The text to send and the code points Java should see, in hexadecimal with spaces between
    // them.
    struct Case {
        std::string text;
        std::string codePoints;
    };
    // The first case has code points of one, two, three and four bytes. The second gives its
    // length because a C string would end at the NUL. In the third, FF can start nothing and E2 82
    // is a three-byte form cut short, so each becomes one FFFD. That literal is split because the
    // letter a is a hex digit and would otherwise join the escape before it.
    const std::vector<Case> toJava = {
        {"a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "61 E9 20AC 1F600"},
        {std::string("a\0b", 3), "61 0 62"},
        {"\xFF"
         "a\xE2\x82",
         "FFFD 61 FFFD"},
        {"", ""},
    };
    for (const Case& c : toJava) {
        EXPECT_EQ(JniHelper::callStaticStringMethod(kProbe, "codePoints", c.text), c.codePoints)
            << c.codePoints;
    }
    // U+1F600 is one code point but two UTF-16 units, so 2 shows that Java holds a proper
    // surrogate pair.
    EXPECT_EQ(JniHelper::callStaticIntMethod(kProbe, "utf16Length", "\xF0\x9F\x98\x80"), 2);

    // The first text lists UTF-16 units from which Java builds a string. D83D followed by 41 is
    // half a pair: it comes back as the replacement character, and the A after it is kept. The 0
    // must come back as a single zero byte, where modified UTF-8 would give C0 80.
    const std::vector<std::pair<std::string, std::string>> fromJava = {
        {"D83D DE00", "\xF0\x9F\x98\x80"},
        {"D83D 41",
         "\xEF\xBF\xBD"
         "A"},
        {"0 41", std::string("\0A", 2)},
        {"5168 7403", "全球"},
    };
    for (const auto& c : fromJava) {
        EXPECT_EQ(JniHelper::callStaticStringMethod(kProbe, "fromUnits", c.first), c.second) << c.first;
    }
}

}  // namespace
}  // namespace jnitest
