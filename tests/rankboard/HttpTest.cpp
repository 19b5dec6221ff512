/*
 * Checks how Http matches replies to a set of pending tags: a reply reaches its callback only if
 * its tag is still in the set, and that check takes a non-empty tag out again. The tests post to a
 * loopback server, step frames until the HTTP client has nothing pending, and then compare the
 * callback counts with what the server received. The tag set and the client outlive a single test,
 * so the fixture clears the one and destroys the other.
 */
#include "rankboard/Http.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/platform/HttpClient.h"
#include "engine/platform/HttpRequest.h"
#include "engine/runtime/Director.h"
#include "tests/support/LoopbackServer.h"

namespace {

using engine::HttpClient;
using engine::HttpResponse;

class HttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::reset();
        Http::_tags.clear();
    }
    void TearDown() override {
        HttpClient::destroyInstance();
        engine::Director::reset();
        Http::_tags.clear();
    }

    // A callback counting its calls and keeping the last body.
    Http::Callback counter(int& calls, std::string* body = nullptr) {
        // Holds the caller's locals by reference, so they must outlive the reply; this is why the
        // tests that send wait for idle() before they end.
        return [&calls, body](HttpClient*, const HttpResponse& response) {
            ++calls;
            if (body) *body = response.getBodyText();
        };
    }
    bool idle() {
        return testsupport::stepUntil([] { return HttpClient::getInstance()->getPendingCount() == 0; });
    }

    testsupport::LoopbackServer server;
};

TEST_F(HttpTest, ASecondSendUnderAPendingTagIsDroppedAndTheFirstReplyConsumesTheTag) {
    int calls = 0;
    std::string body;
    Http::send(server.url("/echo"), "a=1", "pushRankData", counter(calls, &body));
    Http::send(server.url("/echo"), "a=2", "pushRankData", counter(calls, &body));
    EXPECT_EQ(Http::_tags.count("pushRankData"), 1u);
    ASSERT_TRUE(idle());
    engine::testing::step(2);
    EXPECT_EQ(server.posted().size(), 2u) << "both went out";
    EXPECT_EQ(calls, 1);
    // The two replies may come in either order, so either body can be the one kept; the later
    // reply finds the tag gone.
    EXPECT_TRUE(body == "a=1" || body == "a=2") << body;
    EXPECT_FALSE(Http::hasTag("pushRankData"));
}

TEST_F(HttpTest, AnEmptyTagIsAlwaysDeliveredAndStaysInTheSet) {
    int calls = 0;
    Http::send(server.url("/echo"), "x", "", counter(calls));
    Http::send(server.url("/echo"), "y", "", counter(calls));
    ASSERT_TRUE(idle());
    engine::testing::step(2);
    EXPECT_EQ(calls, 2);
    // The tags form a set, so two sends under the empty tag leave one entry, and neither reply
    // takes it out.
    EXPECT_EQ(Http::_tags.count(""), 1u);
}

TEST_F(HttpTest, RemoveTagDropsTheReply) {
    int calls = 0;
    Http::send(server.url("/echo"), "x", "registUser", counter(calls));
    // No frame has been stepped yet, so the tag is gone before the reply can be delivered. The
    // request itself still goes out.
    Http::removeTag("registUser");
    Http::removeTag("never-sent");  // nothing to drop
    ASSERT_TRUE(idle());
    engine::testing::step(2);
    EXPECT_EQ(server.posted().size(), 1u);
    EXPECT_EQ(calls, 0);
}

TEST_F(HttpTest, HasTagIsOneShot) {
    Http::_tags.insert("t");
    EXPECT_TRUE(Http::hasTag("t"));
    EXPECT_FALSE(Http::hasTag("t"));
}

TEST_F(HttpTest, AnEmptyBodyIsAnEmptyPostWithoutHeadersAndTheConnectTimeOutIsFive) {
    // A value other than 5 is set first, so the 5.0 read below can only come from send().
    HttpClient::getInstance()->setTimeoutForConnect(2.0);
    int calls = 0;
    std::string body = "unset";
    Http::send(server.url("/echo"), "", "pullGlobalRankData", counter(calls, &body));
    EXPECT_DOUBLE_EQ(HttpClient::getInstance()->getTimeoutForConnect(), 5.0);
    ASSERT_TRUE(idle());
    engine::testing::step(1);
    ASSERT_EQ(server.posted().size(), 1u);
    EXPECT_EQ(server.posted()[0].method, "POST");
    EXPECT_EQ(server.posted()[0].body, "");
    EXPECT_FALSE(server.posted()[0].has_header("X-Game"));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(body, "");
}

TEST_F(HttpTest, AFailedRequestIsDeliveredAndConsumesItsTag) {
    int calls = 0;
    // Starts as true so that only a callback that really ran with a failed response can turn it
    // false.
    bool succeeded = true;
    Http::send(server.url("/no-such-path"), "x", "pullLocalRankData",
               [&](HttpClient*, const HttpResponse& response) {
                   ++calls;
                   succeeded = response.isSucceeded();
               });
    ASSERT_TRUE(idle());
    engine::testing::step(1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(succeeded);
    EXPECT_FALSE(Http::hasTag("pullLocalRankData"));
}

}  // namespace
