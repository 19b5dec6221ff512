/*
 * Checks the service addresses, static strings the whole process shares: loading the pack must
 * fill all five with https placeholders, and unusable text must leave the server address as it
 * was. The fixture clears the strings before and after each test and points file lookup at the
 * assets, so neither an address nor a search path leaks into the next test.
 */
#include "app/ServiceAddresses.h"

#include <gtest/gtest.h>

#include <string>

#include "bridge/SDKConfig.h"
#include "engine/platform/FileUtils.h"
#include "tests/support/LogCapture.h"

namespace {

class ServiceAddressesTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved = engine::FileUtils::getInstance()->getSearchPaths();
        engine::FileUtils::getInstance()->setSearchPaths({GAME_ASSETS_DIR});
        clear();
    }
    void TearDown() override {
        clear();
        engine::FileUtils::getInstance()->setSearchPaths(saved);
    }
    static void clear() {
        for (std::string* s : all()) s->clear();
        SDKConfig::serverUrl.clear();
    }
    // The addresses by pointer, so that one loop can clear or check the real static strings rather
    // than copies.
    static std::vector<std::string*> all() {
        return {&ServiceAddresses::server, &ServiceAddresses::geoIp, &ServiceAddresses::cachedPicture,
                &ServiceAddresses::privacyPolicy, &ServiceAddresses::termsOfUse};
    }
    std::vector<std::string> saved;
};

// The shipped pack sends nothing off the machine: every address is https
// under the reserved ".invalid" domain.
TEST_F(ServiceAddressesTest, ThePackHoldsHttpsPlaceholdersUnderInvalid) {
    testsupport::LogCapture log;
    ServiceAddresses::load();
    EXPECT_EQ(log.lines, std::vector<std::string>());
    for (std::string* address : all()) {
        SCOPED_TRACE(*address);
        EXPECT_EQ(address->rfind("https://", 0), 0u);
        // The scheme takes 8 characters, so the host runs from index 8 to the next slash. Without
        // a slash the count is still huge after subtracting 8, and substr takes the rest.
        const std::string host = address->substr(8, address->find('/', 8) - 8);
        ASSERT_GE(host.size(), 8u);
        EXPECT_EQ(host.substr(host.size() - 8), ".invalid");
    }
    EXPECT_EQ(SDKConfig::serverUrl, ServiceAddresses::server);
    EXPECT_NE(ServiceAddresses::server.back(), '/');
}

TEST_F(ServiceAddressesTest, BadTextOrMembersKeepTheAddressesWithALineEach) {
    struct Case {
        const char* name;
        const char* text;
        int lines;
        const char* server;  // before: "https://kept.invalid"
    };
    const Case cases[] = {
        {"not JSON", "{\"server\":", 1, "https://kept.invalid"},
        {"an array", R"(["https://x.invalid"])", 1, "https://kept.invalid"},
        {"a number for the server",
         R"({"server":5,"geoIp":"g","cachedPicture":"c","privacyPolicy":"p","termsOfUse":"t"})", 1,
         "https://kept.invalid"},
        {"members missing", R"({"server":"https://new.invalid"})", 4, "https://new.invalid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The strings are static and the last case replaces this one, so each case starts from the
        // known value again.
        ServiceAddresses::server = "https://kept.invalid";
        testsupport::LogCapture log;
        // Each missing member costs one line of its own: with only "server" given, the other four
        // make 4.
        ServiceAddresses::applyText(c.text);
        EXPECT_EQ(static_cast<int>(log.lines.size()), c.lines);
        EXPECT_EQ(ServiceAddresses::server, c.server);
    }
}

}  // namespace
