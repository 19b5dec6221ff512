/*
 * Sets answers on the Java side through JNI, then reads them back through the RemoteConfig
 * getters. The record getters start from defaults and replace just those members whose JSON kind
 * and range fit, while text that is not read leaves the defaults in place. The Java side also
 * records the getter calls it receives, which lets the tests check what was asked and in which
 * order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BridgeFixture.h"
#include "bridge/RemoteConfig.h"

namespace bridgetest {
namespace {

using rapidjson::Utils;
using RemoteConfigTest = BridgeTest;

// Flattens the record so that one string comparison covers it whole and a failure prints all its
// values; the defaults read "500,200,5000".
std::string modePolicy(const RemoteConfig::ModePolicyConfig& c) {
    return std::to_string(c.start) + "," + std::to_string(c.step) + "," + std::to_string(c.end);
}

std::string deathMode(const RemoteConfig::DeathModeConfig& c) {
    return std::string(c.open ? "true" : "false") + "," + std::to_string(c.low) + "," +
           std::to_string(c.high) + "," + std::to_string(c.stageScore);
}

// Builds arrays inside arrays: nested(2, true) is "[[]]" and nested(2, false) is "[[".
std::string nested(int depth, bool closed) {
    return std::string(static_cast<size_t>(depth), '[') +
           (closed ? std::string(static_cast<size_t>(depth), ']') : "");
}

// Sets what the Java side answers when the string for this key is next asked for; the answer stays
// until it is replaced.
void remote(const char* key, const std::string& text) {
    JniHelper::callStaticVoidMethod(kCorvan, "setRemoteConfigString", key, text);
}

// One row serves both records: the same text is stored under both keys, and each getter picks out
// its own members and ignores the rest. In the range row 4294967296 and -2147483649 do not fit an
// int and keep their defaults, while -2147483648 just fits and is taken.
struct RemoteCase {
    const char* name;
    std::string text;   // the SDK's answer
    std::string mode;   // the mode policy read from it
    std::string death;  // the death mode read from it
    bool warned;        // a line says the text was not read
};

// Every member is checked for its JSON kind and range on its own.
const std::vector<RemoteCase> kRemoteCases = {
    {"one member", "{\"start\":800}", "800,200,5000", "true,1,3,5000", false},
    {"some members", "{\"open\":false,\"high\":5}", "500,200,5000", "false,1,5,5000", false},
    {"every member",
     "{\"start\":1,\"step\":2,\"end\":3,\"open\":false,\"low\":4,\"high\":5,\"stageScore\":6}", "1,2,3",
     "false,4,5,6", false},
    {"nothing configured", "", "500,200,5000", "true,1,3,5000", false},
    {"empty object", "{}", "500,200,5000", "true,1,3,5000", false},
    {"empty array", "[]", "500,200,5000", "true,1,3,5000", false},
    {"null", "null", "500,200,5000", "true,1,3,5000", false},
    {"wrong kinds", "{\"start\":\"600\",\"step\":250.0,\"end\":true,\"open\":1,\"low\":null,\"high\":[3]}",
     "500,200,5000", "true,1,3,5000", false},
    {"out of int range", "{\"start\":4294967296,\"end\":-2147483649,\"low\":-2147483648}", "500,200,5000",
     "true,-2147483648,3,5000", false},
    {"first of two members", "{\"start\":700,\"start\":900}", "700,200,5000", "true,1,3,5000", false},
    {"a nested object is not searched", "{\"x\":{\"start\":1}}", "500,200,5000", "true,1,3,5000", false},
    {"unclosed brace", "{", "500,200,5000", "true,1,3,5000", true},
    {"a number", "5", "500,200,5000", "true,1,3,5000", true},
    {"trailing text", "{\"start\":800} x", "500,200,5000", "true,1,3,5000", true},
    // Deep nesting neither overflows the stack nor is read.
    {"deep array", nested(200000, true), "500,200,5000", "true,1,3,5000", false},
    {"deep and unclosed", nested(200000, false), "500,200,5000", "true,1,3,5000", true},
};

TEST_F(RemoteConfigTest, RecordsTakeEachWellTypedMember) {
    for (const RemoteCase& c : kRemoteCases) {
        SCOPED_TRACE(c.name);
        remote("mode_policy", c.text);
        remote("deathMode", c.text);
        // Drops lines left by the previous row, so the count below belongs to this row alone.
        log->clear();
        EXPECT_EQ(modePolicy(RemoteConfig::getModePolicyConfig()), c.mode);
        EXPECT_EQ(deathMode(RemoteConfig::getDeathModeConfig()), c.death);
        // Both getters parse the text separately, so a text that cannot be read warns twice.
        EXPECT_EQ(log->find("RemoteConfig", "defaults kept").size(), c.warned ? 2u : 0u);
    }
    // Calls 0 and 1 come from the first row, as nothing clears the record between rows. The
    // setters used by remote do not appear in it.
    EXPECT_EQ(JniHelper::callStaticStringMethod(kCorvan, "getCall", 0), "getRemoteConfigString(mode_policy)");
    EXPECT_EQ(JniHelper::callStaticStringMethod(kCorvan, "getCall", 1), "getRemoteConfigString(deathMode)");
}

TEST_F(RemoteConfigTest, AParseErrorIsKeptInTheErrorText) {
    // The error text is shared static state, so it is emptied first; otherwise a message from an
    // earlier parse could satisfy the check.
    Utils::ERROR_TEXT.clear();
    remote("mode_policy", "{");
    RemoteConfig::getModePolicyConfig();
    EXPECT_EQ(Utils::ERROR_TEXT, "(4:1) Missing a name for object member.");
}

// A throwing SDK answers "{}", which keeps the defaults without a warning.
TEST_F(RemoteConfigTest, AThrowingSdkKeepsTheDefaults) {
    remote("mode_policy", "{\"start\":800}");
    // Arms a single failure: the first read below gets the defaults, and the second reaches the
    // stored text again and returns 800.
    JniHelper::callStaticVoidMethod(kCorvan, "throwOnNextCall", "getRemoteConfigString");
    EXPECT_EQ(modePolicy(RemoteConfig::getModePolicyConfig()), "500,200,5000");
    EXPECT_EQ(modePolicy(RemoteConfig::getModePolicyConfig()), "800,200,5000");
    EXPECT_TRUE(log->find("RemoteConfig", "").empty());
}

TEST_F(RemoteConfigTest, VideoSwitchesFollowTheSdk) {
    // With nothing set on the Java side, the switch reads false and the interval reads 1800.
    EXPECT_FALSE(RemoteConfig::isBombVideoOpen());
    EXPECT_EQ(RemoteConfig::getShopVideoInterval(), 1800);
    JniHelper::callStaticVoidMethod(kCorvan, "setRemoteConfigBoolean", "bombVideo", true);
    JniHelper::callStaticVoidMethod(kCorvan, "setRemoteConfigInt", "storeFreeVideo", 600);
    EXPECT_TRUE(RemoteConfig::isBombVideoOpen());
    EXPECT_EQ(RemoteConfig::getShopVideoInterval(), 600);
    // A failed read falls back to 1800 and not to the 600 read just before, so the last good value
    // is not reused.
    JniHelper::callStaticVoidMethod(kCorvan, "throwOnNextCall", "getRemoteConfigInt");
    EXPECT_EQ(RemoteConfig::getShopVideoInterval(), 1800);
    // Each getter call asks Java anew, with no caching in between, and the call that threw is
    // recorded too.
    EXPECT_EQ(javaCalls(),
              "getRemoteConfigBoolean(bombVideo)\ngetRemoteConfigInt(storeFreeVideo)\n"
              "getRemoteConfigBoolean(bombVideo)\ngetRemoteConfigInt(storeFreeVideo)\n"
              "getRemoteConfigInt(storeFreeVideo)");
}

}  // namespace
}  // namespace bridgetest
