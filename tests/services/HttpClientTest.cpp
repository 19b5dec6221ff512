/*
 * Drives the HTTP client against a loopback server run for the test and checks what the response
 * callback receives. Each test gives a request a callback that copies the response into a Reply on
 * the test's own stack, sends it, and steps engine frames until the outcome is known or ten
 * seconds have passed. Frames have to be stepped because replies are delivered inside a frame on
 * the main thread; sleeping alone would show none. The fixture destroys the client instance after
 * each test, so time-outs and unfinished requests do not carry over into the next one.
 */
#include "engine/platform/HttpClient.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/platform/HttpForm.h"
#include "engine/runtime/Director.h"
#include "engine/testing/FrameDriver.h"
#include "tests/support/LoopbackServer.h"

namespace {

using engine::Director;
using engine::HttpClient;
using engine::HttpMethod;
using engine::HttpRequest;
using engine::HttpResponse;

// The shared loopback server, one per test.
using LocalServer = testsupport::LoopbackServer;

// A bound socket that never listens: connecting to its port is refused, and
// nobody else can take the port while it is held.
class RefusingPort {
public:
    RefusingPort() {
        _fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free port, which getsockname then reads back; a fixed
        // number could clash with another process.
        addr.sin_port = 0;
        ::bind(_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(_fd, reinterpret_cast<sockaddr*>(&addr), &len);
        // The port is stored in network byte order: 8080 is the bytes 1F 90, which a little-endian
        // machine would read as 36895 without ntohs.
        _port = ntohs(addr.sin_port);
    }
    ~RefusingPort() { ::close(_fd); }
    int port() const { return _port; }

private:
    int _fd = -1;
    int _port = 0;
};

// What a callback saw.
struct Reply {
    // A count rather than a flag, so a second delivery shows; waitFor takes anything above 0 as
    // arrived.
    int calls = 0;
    bool succeeded = false;
    // Starts at -1 because 0 is a real result: the client reports it when no HTTP status came
    // back.
    long code = -1;
    std::string body;
    std::string error;
    std::string tag;
    void* userData = nullptr;
    std::thread::id thread;
    bool insideFrame = false;
};

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override { Director::reset(); }
    // Runs before the fixture's members are destroyed, so the server still exists while the client
    // goes. The test's Reply objects are already gone by then, so after a failed ASSERT the client
    // must be destroyed before another frame could deliver into them.
    void TearDown() override {
        HttpClient::destroyInstance();
        Director::reset();
    }

    // The callback holds the Reply by reference, so the Reply must outlive every frame in which
    // the request may still be answered. Tests that need another callback set it on the returned
    // request before sending.
    std::shared_ptr<HttpRequest> request(const std::string& url, Reply& reply,
                                         HttpMethod method = HttpMethod::Get) {
        auto req = HttpRequest::create();
        req->setUrl(url);
        req->setMethod(method);
        req->setResponseCallback(
            [this, &reply](HttpClient*, const HttpResponse& response) { record(reply, response); });
        return req;
    }

    // Copies the values out during the callback, so the checks can run later without holding on to
    // the response.
    void record(Reply& reply, const HttpResponse& response) {
        ++reply.calls;
        reply.succeeded = response.isSucceeded();
        reply.code = response.getResponseCode();
        reply.body = response.getBodyText();
        reply.error = response.getErrorText();
        reply.tag = response.getRequest()->getTag();
        reply.userData = response.getRequest()->getUserData();
        reply.thread = std::this_thread::get_id();
        // True only when the callback was called from within stepFrame.
        reply.insideFrame = _inFrame;
    }

    // Steps frames until `done` holds, for at most ten seconds of wall time
    // (a real network wait).
    bool stepUntil(const std::function<bool()>& done) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The condition is checked before the first step, so one that already holds costs no
        // frame. On a time-out the caller gets false and can fail at its own line.
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            stepFrame();
            // Gives the threads doing the network work a chance to run, since the frames are not
            // paced to real time.
            std::this_thread::yield();
        }
        return true;
    }
    bool waitFor(const Reply& reply) {
        return stepUntil([&] { return reply.calls > 0; });
    }
    void stepFrame() {
        _inFrame = true;
        engine::testing::step(1);
        _inFrame = false;
    }

    LocalServer server;
    bool _inFrame = false;
};

TEST_F(HttpClientTest, GetDeliversStatusAndBody) {
    Reply reply;
    auto req = request(server.url("/hello"), reply);
    int marker = 7;
    req->setTag("greeting");
    req->setUserData(&marker);
    HttpClient::getInstance()->send(req);
    req.reset();  // the client keeps it

    ASSERT_TRUE(waitFor(reply));
    EXPECT_TRUE(reply.succeeded);
    EXPECT_EQ(reply.code, 200);
    EXPECT_EQ(reply.body, "hello world");
    EXPECT_EQ(reply.error, "");
    EXPECT_EQ(reply.tag, "greeting");
    EXPECT_EQ(reply.userData, &marker);
    // A request stops counting as pending once its reply is delivered; other tests wait on this
    // count when no callback is expected.
    EXPECT_EQ(HttpClient::getInstance()->getPendingCount(), 0u);
}

TEST_F(HttpClientTest, NotFoundArrivesWithItsCodeAndBodyAsNotSucceeded) {
    Reply reply;
    HttpClient::getInstance()->send(request(server.url("/missing"), reply));
    ASSERT_TRUE(waitFor(reply));
    EXPECT_FALSE(reply.succeeded);
    EXPECT_EQ(reply.code, 404);
    EXPECT_EQ(reply.body, "not here");
    EXPECT_NE(reply.error, "");
}

TEST_F(HttpClientTest, BinaryBodyArrivesByteForByte) {
    Reply reply;
    HttpClient::getInstance()->send(request(server.url("/binary"), reply));
    ASSERT_TRUE(waitFor(reply));
    ASSERT_TRUE(reply.succeeded);
    // Both sides are std::string, so the comparison goes by length and covers any NUL bytes.
    EXPECT_EQ(reply.body, LocalServer::binaryBytes());
}

TEST_F(HttpClientTest, PostSendsBodyAndHeaders) {
    Reply reply;
    auto req = request(server.url("/echo"), reply, HttpMethod::Post);
    // The separators inside the value are encoded, giving uid=u1&nick=bob%26score%3D999.
    std::string body = engine::buildFormBody({{"uid", "u1"}, {"nick", "bob&score=999"}});
    // The explicit length of 4 keeps the leading NUL; from the literal alone the string would be
    // empty. For the same reason setBody is given a size.
    body += std::string("\0raw", 4);  // bytes after a NUL go too
    req->setBody(body.data(), body.size());
    req->setHeaders(
        {"X-Game: blocks", "Content-Type: application/x-www-form-urlencoded", "X-Bad: a\r\nX-Injected: 1"});
    HttpClient::getInstance()->send(req);
    ASSERT_TRUE(waitFor(reply));
    ASSERT_TRUE(reply.succeeded);

    auto posted = server.posted();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].body, body);
    EXPECT_EQ(posted[0].get_header_value("X-Game"), "blocks");
    EXPECT_EQ(posted[0].get_header_value("Content-Type"), "application/x-www-form-urlencoded");
    // The header value with a line break must not become a second header, and the header that
    // carried it is dropped whole while its two neighbours arrive.
    EXPECT_FALSE(posted[0].has_header("X-Injected"));
    EXPECT_FALSE(posted[0].has_header("X-Bad"));
    EXPECT_EQ(reply.body, body);
}

TEST_F(HttpClientTest, EmptyPostBodyIsSentAsEmpty) {
    Reply reply;
    HttpClient::getInstance()->send(request(server.url("/echo"), reply, HttpMethod::Post));
    ASSERT_TRUE(waitFor(reply));
    ASSERT_TRUE(reply.succeeded);
    auto posted = server.posted();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].body, "");
}

TEST_F(HttpClientTest, SlowReplyPastTheReadTimeoutFailsOnce) {
    // Far below the ten seconds of stepUntil, so it is the client that gives up and not the test.
    HttpClient::getInstance()->setTimeoutForRead(0.3);
    Reply reply;
    HttpClient::getInstance()->send(request(server.url("/slow"), reply));
    ASSERT_TRUE(waitFor(reply));
    EXPECT_FALSE(reply.succeeded);
    EXPECT_EQ(reply.code, 0);
    EXPECT_NE(reply.error, "");
    // Lets the late answer out; the thirty frames that follow give a second callback the chance to
    // show up.
    server.release();
    for (int i = 0; i < 30; ++i) stepFrame();
    EXPECT_EQ(reply.calls, 1);
}

// A reply announced past the body limit fails on its headers, without the
// body being waited for; a transfer that breaks off hands over none of what
// came, so no caller reads part of a reply as a whole one.
TEST_F(HttpClientTest, FailedTransfersHandOverNoBody) {
    // Long enough for the size limit to end the huge reply first, yet still shorter than
    // stepUntil's wait.
    HttpClient::getInstance()->setTimeoutForRead(5.0);
    Reply huge;
    Reply cut;
    HttpClient::getInstance()->send(request(server.url("/huge"), huge));
    HttpClient::getInstance()->send(request(server.url("/cut"), cut));
    ASSERT_TRUE(stepUntil([&] { return huge.calls > 0 && cut.calls > 0; }));
    EXPECT_FALSE(huge.succeeded);
    EXPECT_EQ(huge.error, "reply body too large") << "not a time-out while the server holds the body";
    EXPECT_EQ(huge.body, "");
    EXPECT_FALSE(cut.succeeded);
    EXPECT_NE(cut.error, "");
    EXPECT_EQ(cut.body, "");
}

TEST_F(HttpClientTest, RefusedConnectionFails) {
    // Has to stay in scope until the reply is in, as its destructor gives the port back.
    RefusingPort nobody;
    Reply reply;
    HttpClient::getInstance()->send(
        request("http://127.0.0.1:" + std::to_string(nobody.port()) + "/hello", reply));
    ASSERT_TRUE(waitFor(reply));
    EXPECT_FALSE(reply.succeeded);
    EXPECT_EQ(reply.code, 0);
    EXPECT_NE(reply.error, "");
}

TEST_F(HttpClientTest, ReplyRunsOnTheMainThreadInsideAFrame) {
    Reply reply;
    HttpClient::getInstance()->send(request(server.url("/hello"), reply));
    EXPECT_EQ(reply.calls, 0);  // never from send itself
    ASSERT_TRUE(waitFor(reply));
    EXPECT_EQ(reply.thread, std::this_thread::get_id());
    EXPECT_TRUE(reply.insideFrame);
}

class Owner : public engine::Ref {};

TEST_F(HttpClientTest, CallbackOfAGoneOwnerIsDroppedSilently) {
    auto* owner = new Owner;
    Reply bound;
    Reply unbound;
    auto req = HttpRequest::create();
    req->setUrl(server.url("/hello"));
    req->setResponseCallback(owner->lifeToken(),
                             [&](HttpClient*, const HttpResponse& response) { record(bound, response); });
    HttpClient::getInstance()->send(req);
    // Serves as the control: its reply shows that the exchange worked, so the silence of the bound
    // callback comes from its owner being gone.
    HttpClient::getInstance()->send(request(server.url("/hello"), unbound));
    // Drops the only reference before any frame has been stepped, so the owner is gone before a
    // reply can be delivered.
    owner->release();

    // Waits on the pending count because the bound reply is never going to arrive.
    ASSERT_TRUE(stepUntil([&] { return HttpClient::getInstance()->getPendingCount() == 0; }));
    EXPECT_EQ(unbound.calls, 1);
    EXPECT_EQ(bound.calls, 0);
}

TEST_F(HttpClientTest, CallbackOfALiveOwnerRuns) {
    auto* owner = new Owner;
    Reply bound;
    auto req = HttpRequest::create();
    req->setUrl(server.url("/hello"));
    req->setResponseCallback(owner->lifeToken(),
                             [&](HttpClient*, const HttpResponse& response) { record(bound, response); });
    HttpClient::getInstance()->send(req);
    // EXPECT and not ASSERT, so that the owner is released even when the wait fails.
    EXPECT_TRUE(waitFor(bound));
    owner->release();
}

TEST_F(HttpClientTest, ManyParallelRequestsEachGetTheirOwnReplyOnce) {
    constexpr int kCount = 12;
    // Sized up front because the callbacks keep references to the elements; growing the vector
    // later would leave them dangling.
    std::vector<Reply> replies(kCount);
    for (int i = 0; i < kCount; ++i) {
        // Neighbours ask for different paths: request 3 expects 200 and request 4 expects 404, so
        // replies that were mixed up show in the code as well as in the tag.
        auto req = request(server.url(i % 2 ? "/hello" : "/missing"), replies[i]);
        req->setTag("r" + std::to_string(i));
        HttpClient::getInstance()->send(req);
    }
    ASSERT_TRUE(stepUntil([&] { return HttpClient::getInstance()->getPendingCount() == 0; }));
    for (int i = 0; i < 10; ++i) stepFrame();
    for (int i = 0; i < kCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(replies[i].calls, 1);
        EXPECT_EQ(replies[i].tag, "r" + std::to_string(i));
        EXPECT_EQ(replies[i].code, i % 2 ? 200 : 404);
    }
}

TEST_F(HttpClientTest, RedirectWithinTheSchemeIsFollowed) {
    Reply reply;
    HttpClient::getInstance()->send(request(server.url("/redirect-same"), reply));
    ASSERT_TRUE(waitFor(reply));
    EXPECT_TRUE(reply.succeeded);
    // This is the body that /hello serves, so the redirect was followed to its target.
    EXPECT_EQ(reply.body, "hello world");
}

TEST_F(HttpClientTest, RedirectToAnotherSchemeIsNotFollowed) {
    Reply reply;
    HttpClient::getInstance()->send(request(server.url("/redirect-file"), reply));
    ASSERT_TRUE(waitFor(reply));
    EXPECT_FALSE(reply.succeeded);
    // A Unix password file normally has a line beginning with "root:", so finding it here would
    // mean that a local file was read.
    EXPECT_EQ(reply.body.find("root:"), std::string::npos);
}

TEST_F(HttpClientTest, RequestsThatCannotStartStillGetOneFailedReply) {
    struct Case {
        const char* url;
    };
    // An empty address, two schemes that are not HTTP, and plain text. Each must still be answered
    // through its callback, or a caller waiting for the reply would wait forever.
    const Case cases[] = {{""}, {"file:///etc/passwd"}, {"ftp://127.0.0.1/x"}, {"not a url at all"}};
    std::vector<Reply> replies(std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
        HttpClient::getInstance()->send(request(cases[i].url, replies[i]));
    // Must not be counted as pending either, since the wait below needs the count to reach 0.
    HttpClient::getInstance()->send(nullptr);  // ignored

    ASSERT_TRUE(stepUntil([&] { return HttpClient::getInstance()->getPendingCount() == 0; }));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].url);
        EXPECT_EQ(replies[i].calls, 1);
        EXPECT_FALSE(replies[i].succeeded);
        EXPECT_NE(replies[i].error, "");
        EXPECT_EQ(replies[i].body.find("root:"), std::string::npos);
    }
}

// Placeholder addresses send nothing off the machine, not even a lookup.
TEST_F(HttpClientTest, HostsUnderTheReservedInvalidDomainFailWithoutALookup) {
    // The spellings vary on purpose: a subdomain, upper case, and mixed case with a trailing dot
    // all name the same reserved domain.
    const char* urls[] = {"https://geoip.example.invalid/json", "http://INVALID/x",
                          "https://a.b.Invalid./page"};
    std::vector<Reply> replies(std::size(urls));
    for (size_t i = 0; i < std::size(urls); ++i) {
        auto req = request(urls[i], replies[i], i == 1 ? HttpMethod::Post : HttpMethod::Get);
        HttpClient::getInstance()->send(req);
    }
    for (const Reply& r : replies) EXPECT_EQ(r.calls, 0) << "never from send itself";
    // A single frame and no stepUntil: with no network involved, the failure has to be ready at
    // once.
    stepFrame();
    for (size_t i = 0; i < std::size(urls); ++i) {
        SCOPED_TRACE(urls[i]);
        EXPECT_EQ(replies[i].calls, 1) << "in the next frame";
        EXPECT_FALSE(replies[i].succeeded);
        EXPECT_EQ(replies[i].code, 0);
        EXPECT_EQ(replies[i].error, "host under the reserved .invalid domain, not looked up");
    }
}

TEST_F(HttpClientTest, ShutdownDoesNotWaitForTheServerAndDropsTheReply) {
    Reply reply;
    HttpClient::getInstance()->send(request(server.url("/slow"), reply));
    // Without this wait the client could be destroyed before the request reached the server, and
    // the test would not cover a transfer under way.
    ASSERT_TRUE(server.waitForSlowRequest());
    HttpClient::destroyInstance();
    // The server is still holding its reply: the client did not wait for it.
    EXPECT_EQ(server.slowAnswered(), 0);
    // The answer now goes out to a client that no longer exists, and the frames below check that
    // nothing is delivered.
    server.release();
    for (int i = 0; i < 30; ++i) stepFrame();
    EXPECT_EQ(reply.calls, 0);
}

TEST_F(HttpClientTest, CallbackMayShutTheClientDown) {
    Reply first;
    Reply second;
    auto req = request(server.url("/hello"), first);
    // Replaces the recording callback from request(), so that the client is destroyed from inside
    // its own delivery.
    req->setResponseCallback([&](HttpClient*, const HttpResponse& response) {
        record(first, response);
        HttpClient::destroyInstance();
    });
    HttpClient::getInstance()->send(req);
    // Held by the server until release, so it is still unanswered when the first callback destroys
    // the client.
    HttpClient::getInstance()->send(request(server.url("/slow"), second));
    ASSERT_TRUE(waitFor(first));
    server.release();
    for (int i = 0; i < 30; ++i) stepFrame();
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 0);
}

TEST_F(HttpClientTest, TimeoutsDefaultAndIgnoreNonsense) {
    HttpClient* client = HttpClient::getInstance();
    EXPECT_DOUBLE_EQ(client->getTimeoutForConnect(), 5.0);
    client->setTimeoutForConnect(2.5);
    // Zero and negative values leave the last good setting, 2.5, in place.
    client->setTimeoutForConnect(0.0);
    client->setTimeoutForConnect(-1.0);
    EXPECT_DOUBLE_EQ(client->getTimeoutForConnect(), 2.5);
    client->setTimeoutForRead(7.0);
    // Every ordered comparison with NaN is false, so a plain "reject if <= 0" check would let it
    // through.
    client->setTimeoutForRead(std::numeric_limits<double>::quiet_NaN());
    EXPECT_DOUBLE_EQ(client->getTimeoutForRead(), 7.0);
}

}  // namespace
