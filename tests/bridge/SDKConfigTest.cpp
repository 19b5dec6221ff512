/*
 * Checks that SDKConfig::initSDKConfig() fills its static string fields from Java, with one
 * getConfig call for each field it reads. Each test first stages the Java answers, then runs the
 * init, then compares the fields and the captured log. The fields are static and outlive a test,
 * so the fixture gives them known values before every run.
 */
#include <gtest/gtest.h>

#include <string>

#include "BridgeFixture.h"
#include "bridge/SDKConfig.h"

namespace bridgetest {
namespace {

class SDKConfigTest : public BridgeTest {
protected:
    void SetUp() override {
        BridgeTest::SetUp();
        // A field that the init skipped would still read "stale", so an expected empty string
        // proves that the field was really overwritten.
        for (std::string* field : {&SDKConfig::appid, &SDKConfig::uuid, &SDKConfig::api, &SDKConfig::land,
                                   &SDKConfig::language, &SDKConfig::version})
            *field = "stale";
        SDKConfig::serverUrl = "http://127.0.0.1:8080";
    }
    void TearDown() override {
        SDKConfig::serverUrl.clear();
        BridgeTest::TearDown();
    }
};

TEST_F(SDKConfigTest, ReadsTheSdkFieldsInTableOrderAndLeavesTheServerAlone) {
    JniHelper::callStaticVoidMethod(kCorvan, "setConfig", 11, "player-7f3a-secret");
    SDKConfig::initSDKConfig();
    EXPECT_EQ(javaCalls(),
              "getConfig(1)\ngetConfig(11)\ngetConfig(3)\ngetConfig(7)\ngetConfig(6)\ngetConfig(9)");
    EXPECT_EQ(SDKConfig::appid, "host.app");
    EXPECT_EQ(SDKConfig::uuid, "player-7f3a-secret");
    EXPECT_EQ(SDKConfig::api, "31");
    EXPECT_EQ(SDKConfig::land, "US");
    EXPECT_EQ(SDKConfig::language, "en");
    EXPECT_EQ(SDKConfig::version, "1.0.0");
    EXPECT_EQ(SDKConfig::serverUrl, "http://127.0.0.1:8080");
    // The fields are reported, the player's id is not.
    EXPECT_EQ(log->find("SDKConfig", "host.app").size(), 1u);
    EXPECT_TRUE(log->find("", "player-7f3a-secret").empty());
}

TEST_F(SDKConfigTest, NullAnswersAndExceptionsLeaveEmptyFields) {
    JniHelper::callStaticVoidMethod(kCorvan, "setConfig", 9, static_cast<const char*>(nullptr));
    // The exception hits the next getConfig call, which is the read of code 1, so appid is the
    // field lost and the later reads still run.
    JniHelper::callStaticVoidMethod(kCorvan, "throwOnNextCall", "getConfig");
    SDKConfig::initSDKConfig();
    EXPECT_EQ(SDKConfig::appid, "");  // the call that threw
    EXPECT_EQ(SDKConfig::uuid, "00000000-0000-0000-0000-000000000001");
    EXPECT_EQ(SDKConfig::version, "");  // Java's null
    EXPECT_EQ(SDKConfig::language, "en");
    EXPECT_EQ(log->find("JniHelper", "getConfig").size(), 1u);
    EXPECT_TRUE(log->find("", "00000000-0000-0000-0000-000000000001").empty());
}

}  // namespace
}  // namespace bridgetest
