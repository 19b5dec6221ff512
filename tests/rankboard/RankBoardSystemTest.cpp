/*
 * Drives the rank client against a loopback server through its whole cycle: geo-IP lookup,
 * registration, score push, and the global and country pulls. A typical test loads the client,
 * starts requests, steps frames until none is in flight, and then compares the fields the server
 * recorded, the list events counted and the lines logged. Held paths and injected faults stop the
 * cycle at chosen points, such as a request still pending or a reply that can't be parsed. The
 * client is a singleton, so a test that needs a fresh one midway destroys it and loads again.
 */
#include "rankboard/RankBoardSystem.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/platform/JsonText.h"
#include "engine/platform/SettingsStore.h"
#include "engine/testing/TempFiles.h"
#include "tests/rankboard/RankBoardFixture.h"
#include "tests/support/JvmFixture.h"

namespace rankboardtest {
namespace {

using testsupport::fieldOf;
using testsupport::keysOf;

std::string nickIn(const std::string& uinfo) {
    rapidjson::Document doc;
    // The order matters: HasMember may only be asked of an object, and doc["nick"] may only be
    // read once the member is known to exist, because rapidjson asserts otherwise.
    if (!engine::parseJsonText(uinfo, doc) || !doc.IsObject() || !doc.HasMember("nick") ||
        !doc["nick"].IsString())
        return "<no nick>";
    return doc["nick"].GetString();
}

TEST_F(RankBoardTest, RegisterPushAndBothPullsEndToEnd) {
    player.HighestScore = 1200;
    player.UserDefault_NickName = "bob";
    server.addRow("other-de-1", 3000, "anna", "DE");
    server.addRow("other-us-1", 2000, "joe", "US");
    server.addRow("other-de-2", 900, "max", "DE");

    loadAndRegister();
    EXPECT_EQ(rank()->getCountryCode(), "DE");
    EXPECT_TRUE(rank()->isCountryCodeReady());
    EXPECT_EQ(player.UserDefault_CountryCode, "DE") << "the code reaches the player data";
    EXPECT_FALSE(engine::SettingsStore::getInstance()->hasKey("UserDefault_CountryCode"))
        << "in memory: it waits for the player data's next save";
    EXPECT_EQ(server.recorded(LoopbackServer::kRegister).size(), 1u) << "the boot registers once";

    rank()->updateUserInfo();
    ASSERT_TRUE(settle());
    EXPECT_EQ(globalEvents, 1);
    EXPECT_EQ(localEvents, 1);
    EXPECT_EQ(rank()->getLastPushScore(), 1200);
    EXPECT_EQ(server.table()[kUid].score, 1200);
    EXPECT_EQ(nickIn(server.table()[kUid].uinfo), "bob");

    const auto& global = rank()->getAllUserInfo();
    // The server ranks four players: 3000, 2000, the own 1200, and 900. The own row goes to
    // getSelfInfo() instead of the list, so three rows are left and index 2 holds the 900 row,
    // although that player is fourth.
    ASSERT_EQ(global.size(), 3u);
    EXPECT_EQ(global[0].uid, "other-de-1");
    EXPECT_EQ(global[0].rank, 1);
    EXPECT_EQ(global[0].score, 3000);
    EXPECT_EQ(global[0].userInfo.nick, "anna");
    EXPECT_EQ(global[0].userInfo.countryCode, "DE");
    EXPECT_EQ(global[2].uid, "other-de-2");
    const auto& local = rank()->getCountryUserInfo();
    // Only the DE rows with 3000 and 900 are left: the 2000 row is US, and the own row, also DE,
    // is kept apart here too.
    ASSERT_EQ(local.size(), 2u);
    EXPECT_EQ(local[0].uid, "other-de-1");
    EXPECT_EQ(local[1].uid, "other-de-2");
    EXPECT_TRUE(rank()->isSelf(rank()->getSelfInfo().uid));
    EXPECT_EQ(rank()->getSelfInfo().score, 1200);
    EXPECT_EQ(rank()->getSelfInfo().userInfo.nick, "bob");

    // Same high score: the next refresh only pulls.
    rank()->updateUserInfo();
    ASSERT_TRUE(settle());
    // The push count stays at 1 because 1200 was already pushed. Each of the two refreshes sends a
    // global and a country pull, which makes 2 * 2 = 4.
    EXPECT_EQ(server.recorded(LoopbackServer::kPush).size(), 1u);
    EXPECT_EQ(server.recorded(LoopbackServer::kPull).size(), 4u);
    EXPECT_EQ(rankLines(), 0) << log.all();
}

// Every request carries exactly its fields, in order, each decoded by the
// server to what the client meant: a typed nickname that looks like more
// fields stays the nickname, and the app id stays one query value.
TEST_F(RankBoardTest, TheServerDecodesExactlyTheFieldsAndATypedNicknameStaysTheNick) {
    player.HighestScore = 77;
    player.UserDefault_NickName = "bob&score=999&uid=x";
    loadAndRegister();
    rank()->updateUserInfo();
    ASSERT_TRUE(settle());

    // Follows from the fixture's clock, which is fixed at 2026-01-15.
    const std::string month = R"({"month":"202601"})";
    struct Expect {
        const char* path;
        const char* country;  // "": not a country pull
        std::vector<std::string> keys;
    };
    const Expect expected[] = {
        {LoopbackServer::kRegister, "", {"uinfo", "uid", "tag", "type"}},
        {LoopbackServer::kPush, "", {"uid", "tag", "score", "uinfo", "type"}},
        {LoopbackServer::kPull, "", {"uid", "tag", "type", "start", "end"}},
        {LoopbackServer::kPull, "DE", {"uid", "tag", "type", "start", "end", "country"}},
    };
    for (const Expect& e : expected) {
        SCOPED_TRACE(std::string(e.path) + " " + e.country);
        bool found = false;
        for (const auto& r : server.recorded(e.path)) {
            // Both pulls use the same path, so they are told apart by the country field. The row
            // with an empty country skips the DE pull, and the DE row skips the global one.
            if ((fieldOf(r.fields, "country") != "") != (e.country[0] != 0)) continue;
            found = true;
            EXPECT_EQ(r.method, "POST");
            EXPECT_EQ(r.appid, kAppId);
            EXPECT_EQ(keysOf(r.fields), e.keys);
            EXPECT_EQ(fieldOf(r.fields, "uid"), kUid);
            EXPECT_EQ(fieldOf(r.fields, "tag"), "Rank");
            EXPECT_EQ(fieldOf(r.fields, "type"), month);
            if (e.country[0]) {
                EXPECT_EQ(fieldOf(r.fields, "country"), e.country);
            }
            if (std::string(e.path) == LoopbackServer::kPull) {
                EXPECT_EQ(fieldOf(r.fields, "start"), "0");
                EXPECT_EQ(fieldOf(r.fields, "end"), "99");
            } else {
                // Registration waits for the geo-IP reply, so even the first request of the
                // session already carries DE and not the default code.
                EXPECT_EQ(fieldOf(r.fields, "uinfo"),
                          R"({"score":77,"countryCode":"DE","nick":"bob&score=999&uid=x"})");
            }
            if (std::string(e.path) == LoopbackServer::kPush) {
                EXPECT_EQ(fieldOf(r.fields, "score"), "77");
            }
        }
        // The checks above run only on recorded requests, so without this one a request that was
        // never sent would pass.
        EXPECT_TRUE(found);
    }
    EXPECT_EQ(server.table()[kUid].score, 77);
    // Had the nickname's "&uid=x" split off into a field of its own, the score could have been
    // filed under "x".
    EXPECT_EQ(server.table().count("x"), 0u);
}

TEST_F(RankBoardTest, TheUrlEncodesTheAppIdAndAnUnknownCommandHasNoPath) {
    // The app id is "host app&x=1". The space becomes %20, the ampersand %26 and the equals sign
    // %3D, so no second query parameter "x" appears.
    EXPECT_EQ(rank()->getUrl(RankBoardSystem::PUSH),
              server.base() + "/api/rank/setRaktype?appid=host%20app%26x%3D1");
    EXPECT_EQ(rank()->getUrl(RankBoardSystem::REGIST),
              server.base() + "/api/rank/setUserInfo?appid=host%20app%26x%3D1");
    EXPECT_EQ(rank()->getUrl(static_cast<RankBoardSystem::RequestCommand>(9)),
              server.base() + "?appid=host%20app%26x%3D1");
    EXPECT_EQ(rank()->getMessage(static_cast<RankBoardSystem::RequestCommand>(9)), "");
}

TEST_F(RankBoardTest, TheMonthIsYearAndTwoDigitMonthInJanuaryAndDecember) {
    struct Case {
        long long epoch;  // noon UTC in mid-month: the same month in every time zone
        const char* month;
    };
    // The times are noon on 2026-01-15, 2025-12-15 and 2026-12-16. January would show a missing
    // leading zero or a month counted from 0, and December a month that runs over into the next
    // year.
    const Case cases[] = {{1768478400LL, "202601"}, {1765800000LL, "202512"}, {1797422400LL, "202612"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.month);
        // The clock takes microseconds and the table holds seconds, hence the factor.
        engine::Clock::setFixed(c.epoch * 1000000);
        EXPECT_EQ(rank()->getExData(RankBoardSystem::MONTH), std::string(R"({"month":")") + c.month + "\"}");
    }
    EXPECT_EQ(rank()->getExData(RankBoardSystem::ALL), R"({"allrak":"allrak"})");
    EXPECT_EQ(rank()->getExData(static_cast<RankBoardSystem::RankBoardType>(5)), "\"}");

    // And on the wire, in December.
    engine::Clock::setFixed(1765800000LL * 1000000);
    player.HighestScore = 5;
    loadAndRegister();
    EXPECT_EQ(fieldOf(server.recorded(LoopbackServer::kRegister)[0].fields, "type"), R"({"month":"202512"})");
}

TEST_F(RankBoardTest, TheCountryPullBeforeTheGeoIpReplyCarriesWWAndOneLookupServesEveryAsker) {
    player.HighestScore = 10;
    // While this reply is held the country code stays at its default, so the pulls below have to
    // go out without a real one.
    server.hold(LoopbackServer::kGeoIp);
    rank()->load();
    EXPECT_FALSE(rank()->hasNetwork());
    EXPECT_FALSE(rank()->hasNetwork());
    rank()->pullLocalInfo();
    rank()->pullGlobalInfo();
    rank()->updateUserInfo();
    // Waits for the two pulls themselves and not with settle(), which also waits for the country
    // lookup and could not succeed while that is held.
    ASSERT_TRUE(
        testsupport::stepUntil([this] { return server.recorded(LoopbackServer::kPull).size() == 2; }));
    for (const auto& r : server.recorded(LoopbackServer::kPull))
        if (keysOf(r.fields).size() == 6) {
            // Six fields are the five of a global pull plus the country.
            EXPECT_EQ(fieldOf(r.fields, "country"), "WW");
        }
    EXPECT_EQ(rank()->getCountryCode(), "WW");

    server.release();
    ASSERT_TRUE(settle());
    EXPECT_EQ(server.recorded(LoopbackServer::kGeoIp).size(), 1u) << "one lookup at a time";
    EXPECT_EQ(rank()->getCountryCode(), "DE");
    EXPECT_TRUE(rank()->isCountryCodeReady());
}

TEST_F(RankBoardTest, ARequestAskedForWhileItsKindIsInFlightIsRefusedWithItsText) {
    player.HighestScore = 10;
    // Three paths cover all four requests, since both pulls share one. Holding them keeps the
    // in-flight flag of each first request up while the second is made.
    for (const char* path : {LoopbackServer::kRegister, LoopbackServer::kPush, LoopbackServer::kPull})
        server.hold(path);
    struct Case {
        void (RankBoardSystem::*send)(RankBoardSystem::Callback);
        const char* text;
    };
    const Case cases[] = {
        {&RankBoardSystem::registerUserInfo, "-------------------------_isRegist = true"},
        {&RankBoardSystem::pushRankBoardData, "-------------------------_isPush = true"},
        {&RankBoardSystem::pullRankBoardGlobalData, "-------------------------_isGlobalPull = true"},
        {&RankBoardSystem::pullRankBoardLocalData, "-------------------------_isLocalPull = true"},
    };
    std::vector<int> firstCalls(std::size(cases), 0);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].text);
        (rank()->*cases[i].send)([&firstCalls, i](bool, const std::string&) { ++firstCalls[i]; });
        // Starts as true, the opposite of what is expected, so that a refusal which never reports
        // back can't pass.
        bool refusedOk = true;
        std::string refusedText;
        int refusedCalls = 0;
        (rank()->*cases[i].send)([&](bool ok, const std::string& text) {
            ++refusedCalls;
            refusedOk = ok;
            refusedText = text;
        });
        // No frame has been stepped since the call, so the refusal must have run the callback
        // inside the call itself.
        EXPECT_EQ(refusedCalls, 1) << "refused at once";
        EXPECT_FALSE(refusedOk);
        EXPECT_EQ(refusedText, cases[i].text);
        (rank()->*cases[i].send)(nullptr);  // refused without a callback: nothing to call
    }
    server.release();
    ASSERT_TRUE(settle());
    // Each first request is answered exactly once after the release; the refusals in between
    // neither replaced its callback nor ran it.
    EXPECT_EQ(firstCalls, std::vector<int>(std::size(cases), 1));
    // One global and one country pull: the refused ones never reached the server.
    EXPECT_EQ(server.recorded(LoopbackServer::kPull).size(), 2u);

    // Two refreshes in quick succession: the second push is refused and logged.
    rank()->destroyInstance();
    player.HighestScore = 20;
    loadAndRegister();
    // Held only after the registration is through, so that the push of the first refresh is still
    // in flight when the second refresh asks for another.
    server.hold(LoopbackServer::kPush);
    log.clear();
    rank()->updateUserInfo();
    rank()->updateUserInfo();
    EXPECT_EQ(log.count(engine::LogLevel::Warn,
                        "----------RankBoardSystem : -------------------------_isPush = true"),
              1)
        << log.all();
    server.release();
    ASSERT_TRUE(settle());
}

// Each fault of each request: one line of the rank board's own naming the
// request, no crash, the request's in-flight flag down again, no list event.
TEST_F(RankBoardTest, EachFaultOfEachRequestGivesOneLineClearsItsFlagAndFiresNothing) {
    const Fault faults[] = {Fault::MalformedJson, Fault::WrongTypes, Fault::StatusString,
                            Fault::Http500,       Fault::Slow,       Fault::Dropped};
    enum Which { Register, Push, Global, Local };
    struct Request {
        Which which;
        const char* path;
        const char* tag;
    };
    const Request requests[] = {{Register, LoopbackServer::kRegister, "registUser"},
                                {Push, LoopbackServer::kPush, "pushRankData"},
                                {Global, LoopbackServer::kPull, "pullGlobalRankData"},
                                {Local, LoopbackServer::kPull, "pullLocalRankData"}};
    player.HighestScore = 40;
    server.addRow("someone", 50, "sam", "DE");
    // The lookup and the registration are finished before any fault is set. In each round below
    // only the request under test is running, so a logged line can be put down to it.
    loadAndRegister();
    for (const Request& request : requests) {
        for (Fault fault : faults) {
            SCOPED_TRACE(std::string(request.tag) + " fault " + std::to_string(static_cast<int>(fault)));
            server.setFault(request.path, fault);
            // Short only where the reply is meant to come too late.
            engine::HttpClient::getInstance()->setTimeoutForRead(fault == Fault::Slow ? 0.5 : 10.0);
            log.clear();
            // Reset in each round, so that an event counts against the fault that caused it.
            globalEvents = localEvents = 0;
            switch (request.which) {
                case Register:
                    rank()->registerUserInfo();
                    break;
                case Push:
                    rank()->pushRankBoardData();
                    break;  // high score 40, none pushed yet
                case Global:
                    rank()->pullGlobalInfo();
                    break;
                case Local:
                    rank()->pullLocalInfo();
                    break;
            }
            ASSERT_TRUE(settle());
            EXPECT_EQ(rankLines(), 1) << log.all();
            // Together with the count above, this says that the single line names the request. The
            // tag is needed for that, since the global and the country pull share a path.
            EXPECT_EQ(log.count(engine::LogLevel::Warn, {"RankBoardSystem", request.tag}), 1) << log.all();
            // The bytes are read as unsigned because plain char may be signed, and then UTF-8
            // bytes from 0x80 up would be negative and fail the comparison with 0x20.
            for (const std::string& line : log.lines)
                for (unsigned char c : line) EXPECT_GE(c, 0x20) << "a control byte in: " << line;
            EXPECT_EQ(globalEvents + localEvents, 0);
            // A failed push must not count as done. If 40 were remembered here, the refresh at the
            // end would take the score as already pushed and only pull.
            EXPECT_EQ(rank()->getLastPushScore(), 0);
            // Lifts the fault from this path before the loop moves on to another request; the
            // refresh after the loop needs working paths.
            server.setFault(request.path, Fault::None);
        }
    }
    // A failed EXPECT doesn't end the test, so this stops before the last part can add failures
    // that only follow from earlier ones.
    if (::testing::Test::HasFailure()) return;
    // The client is whole: the same requests now go through.
    rank()->updateUserInfo();
    // The last fault in the list is Dropped, so the read time-out is back at 10 s for this
    // refresh.
    ASSERT_TRUE(settle());
    EXPECT_EQ(globalEvents, 1);
    EXPECT_EQ(localEvents, 1);
}

TEST_F(RankBoardTest, EachFaultOfTheGeoIpLookupGivesOneLineAndKeepsWW) {
    struct Case {
        Fault fault;
        bool ready;  // a reply that arrived whole counts as handled
    };
    // Wrong types and a status string still arrive as a whole reply, so they count as handled
    // although the code stays WW. Broken JSON, HTTP 500, a time-out and a dropped connection do
    // not.
    const Case cases[] = {{Fault::MalformedJson, false}, {Fault::WrongTypes, true},
                          {Fault::StatusString, true},   {Fault::Http500, false},
                          {Fault::Slow, false},          {Fault::Dropped, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.fault));
        // A handled reply leaves the client ready and registered, so each fault needs a client
        // that has not seen the one before.
        RankBoardSystem::destroyInstance();
        server.setFault(LoopbackServer::kGeoIp, c.fault);
        engine::HttpClient::getInstance()->setTimeoutForRead(c.fault == Fault::Slow ? 0.5 : 10.0);
        log.clear();
        rank()->load();
        // Also covers the registration that a handled reply starts, so isRegistered() has its
        // final value below.
        ASSERT_TRUE(settle());
        // The lookup's line is found by "getCountryCode" and does not contain "RankBoardSystem",
        // which is why rankLines() stays 0 beside it.
        EXPECT_EQ(log.count(engine::LogLevel::Warn, "getCountryCode"), 1) << log.all();
        EXPECT_EQ(rankLines(), 0) << log.all();
        EXPECT_EQ(rank()->getCountryCode(), "WW");
        EXPECT_EQ(rank()->isCountryCodeReady(), c.ready);
        EXPECT_EQ(rank()->isRegistered(), c.ready) << "a handled reply registers";
        EXPECT_FALSE(rank()->isCountryLookupInFlight());
    }
}

TEST_F(RankBoardTest, NoLogLineHoldsTheUid) {
    player.HighestScore = 60;
    loadAndRegister();
    rank()->updateUserInfo();
    ASSERT_TRUE(settle());
    for (Fault fault : {Fault::MalformedJson, Fault::StatusString, Fault::WrongTypes}) {
        server.setFault(LoopbackServer::kPull, fault);
        rank()->pullGlobalInfo();
        ASSERT_TRUE(settle());
    }
    // The object is never closed and ends in a control byte, so it can't be parsed. The uid has to
    // be masked in the raw text, without help from the JSON fields.
    EXPECT_TRUE(rank()->checkResponseData(std::string("{\"u\":\"") + kUid + "\"" + "\x02") == false);
    EXPECT_FALSE(rank()->parseUserInfo(std::string("[\"") + kUid, false));
    // Guards the search below, which would also succeed on an empty log. The three faulty pulls
    // alone give one line each.
    EXPECT_GE(rankLines(), 3);
    EXPECT_EQ(log.all().find(kUid), std::string::npos) << log.all();
    EXPECT_NE(log.all().find("<uid>"), std::string::npos) << "the malformed reply quoted it, masked";
}

TEST_F(RankBoardTest, ALongReplyIsCutInItsLine) {
    player.HighestScore = 60;
    loadAndRegister();
    const std::string reply = "{\"status\":1,\"msg\":\"" + std::string(5000, 'z');  // never closed
    log.clear();
    EXPECT_FALSE(rank()->checkResponseData(reply));
    ASSERT_EQ(log.lines.size(), 1u);
    // The reply has 19 + 5000 = 5019 bytes, while its line stays below 400. The line still says
    // "(5019 bytes)", so a reader can tell how much was cut.
    EXPECT_LT(log.lines[0].size(), 400u);
    EXPECT_NE(log.lines[0].find("(" + std::to_string(reply.size()) + " bytes)"), std::string::npos)
        << log.lines[0];
}

TEST_F(RankBoardTest, ACountryCodeWithControlBytesIsEscapedInItsLineAndEncodedInTheBody) {
    player.HighestScore = 8;
    // The backslashes are doubled, so the server sends the JSON escapes as text and the client's
    // parser turns them into the real bytes 0x01 and 0x0A.
    server.setCountryCode("D\\u0001\\nE&uid=x");
    loadAndRegister();
    // A hex escape in C++ runs on for as long as hex digits follow. The newline between \x01 and E
    // keeps the E from being read as part of it.
    EXPECT_EQ(rank()->getCountryCode(), "D\x01\nE&uid=x");
    EXPECT_EQ(log.all().find('\x01'), std::string::npos) << log.all();
    EXPECT_NE(log.all().find("D\\x01\\x0AE"), std::string::npos) << log.all();
    rank()->pullLocalInfo();
    ASSERT_TRUE(settle());
    const auto pulls = server.recorded(LoopbackServer::kPull);
    ASSERT_EQ(pulls.size(), 1u);
    // The code comes back whole, so its "&uid=x" was encoded and did not become a second uid
    // field.
    EXPECT_EQ(fieldOf(pulls[0].fields, "country"), "D\x01\nE&uid=x");
    EXPECT_EQ(fieldOf(pulls[0].fields, "uid"), kUid);
}

TEST_F(RankBoardTest, WithAHighScoreOfZeroOnlyTheBootRegistrationIsSent) {
    loadAndRegister();
    EXPECT_FALSE(rank()->rankBoardOpen());
    // With a high score of 0 the board is closed and none of these three calls sends anything. A
    // score of 1 is enough to open it, as the last check shows.
    rank()->updateUserInfo();
    rank()->pullGlobalInfo();
    rank()->pullLocalInfo();
    ASSERT_TRUE(settle());
    EXPECT_EQ(server.recorded().size(), 2u) << "the lookup and the registration";
    player.HighestScore = 1;
    EXPECT_TRUE(rank()->rankBoardOpen());
}

TEST_F(RankBoardTest, ReplyChecks) {
    struct Case {
        const char* text;
        bool ok;
    };
    // A reply passes only if its root is an object whose status is the integer 1; msg and data are
    // not needed. The string "1" fails, and so does 1.0, which rapidjson reads as a double.
    const Case cases[] = {
        {R"({"status":1})", true},
        {R"({"status":1,"msg":"","data":[]})", true},
        {R"({"status":"1"})", false},
        {R"({"status":1.0})", false},
        {R"({"status":2})", false},
        {R"({"msg":"ok"})", false},
        {R"([{"status":1}])", false},
        {"1", false},
        {"", false},
        {"{\"status\":1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(rank()->checkResponseData(c.text), c.ok);
    }
}

TEST_F(RankBoardTest, PullRepliesFillTheRowsWithTheOwnRowApart) {
    struct Case {
        const char* name;
        std::string text;
        bool result;
        size_t rows;
    };
    // The first element of data is the own row and the objects after it fill the list. In the
    // third case 7 takes that first place, so "a" and "b" both become rows, "x" is passed over,
    // and the count is 2. Unlike checkResponseData(), this parse also needs msg.
    const Case cases[] = {
        {"empty data", R"({"status":1,"msg":"","data":[]})", true, 0},
        {"own row only", R"({"status":1,"msg":"ok","data":[{"r":4,"u":"me","s":9}]})", true, 0},
        {"non-objects keep their place",
         R"({"status":1,"msg":"ok","data":[7,{"r":1,"u":"a"},"x",{"r":2,"u":"b"}]})", true, 2},
        {"no msg", R"({"status":1,"data":[{},{}]})", false, 0},
        {"data not an array", R"({"status":1,"msg":"ok","data":{"0":{}}})", false, 0},
        {"no status", R"({"msg":"ok","data":[{},{}]})", false, 0},
        {"root an array", R"([{"status":1,"msg":"ok","data":[]}])", false, 0},
        {"root a number", "12", false, 0},
        {"not JSON", "{\"status\":1,\"msg\":", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts three old rows in the list first, so a count of 0 after a refused reply shows that
        // it was emptied and not just left alone.
        rank()->getAllUserInfo().assign(3, RankBoardUserInfo());
        EXPECT_EQ(rank()->parseUserInfo(c.text, false), c.result);
        EXPECT_EQ(rank()->getAllUserInfo().size(), c.rows) << "emptied first";
    }
    // Passing true fills the country list instead. The second element has neither rank nor score
    // and still gives a row.
    EXPECT_TRUE(
        rank()->parseUserInfo(R"({"status":1,"msg":"ok","data":[{"r":4,"u":"me","s":9},{"u":"a"}]})", true));
    EXPECT_EQ(rank()->getSelfInfo().rank, 4);
    EXPECT_EQ(rank()->getSelfInfo().uid, "me");
    EXPECT_EQ(rank()->getSelfInfo().score, 9);
    ASSERT_EQ(rank()->getCountryUserInfo().size(), 1u);
    EXPECT_EQ(rank()->getCountryUserInfo()[0].uid, "a");
}

TEST_F(RankBoardTest, LoadReadsTheNamesTheFlagAndTheUid) {
    // Set before load(), which is what copies the flag into the client.
    player.IsFirstPopNickName = true;
    rank()->load();
    EXPECT_TRUE(rank()->getFirstPopNickName());
    EXPECT_TRUE(rank()->isSelf(kUid));
    // One trailing space is enough to make it another player: the uid is compared exactly.
    EXPECT_FALSE(rank()->isSelf(std::string(kUid) + " "));
    const auto& names = rank()->getDefaultNames();
    ASSERT_GE(names.size(), 3u);
    // The draw is random, so one call could hit a valid name by luck; twenty make a stray result
    // more likely to show.
    for (int i = 0; i < 20; ++i) {
        const std::string name = rank()->randomFormDefaultName();
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    }
    rank()->setFirstPopNickName(false);
    EXPECT_FALSE(player.IsFirstPopNickName);
    EXPECT_FALSE(engine::SettingsStore::getInstance()->hasKey("IsFirstPopNickName")) << "no save";
    // load() also started the lookup and the registration behind it; they are finished here,
    // before the fixture takes the client down.
    ASSERT_TRUE(settle());
}

TEST_F(RankBoardTest, WithoutNameFileThereAreNoNamesAndTheDrawnNameIsEmpty) {
    engine::testing::TempDir empty;
    // An empty directory as the only search path hides the name file. TearDown puts the saved
    // paths back.
    engine::FileUtils::getInstance()->setSearchPaths({empty.path()});
    rank()->initDefaultNameList();
    EXPECT_TRUE(rank()->getDefaultNames().empty());
    EXPECT_EQ(rank()->randomFormDefaultName(), "");
}

TEST_F(RankBoardTest, HasNetworkNeedsTheSdksNetworkAndAHandledGeoIpReply) {
    ASSERT_TRUE(testsupport::startTestJvm());
    // The Java side's state is not among the things the fixture resets, so this test resets it
    // here and again at its end.
    engine::JniHelper::callStaticVoidMethod(testsupport::kCorvan, "reset");
    server.hold(LoopbackServer::kGeoIp);
    rank()->load();
    EXPECT_FALSE(rank()->hasNetwork()) << "no code yet";
    server.release();
    ASSERT_TRUE(settle());
    EXPECT_TRUE(rank()->hasNetwork());
    // The country code is already handled, so the SDK's own network state is all that changes the
    // answer now.
    engine::JniHelper::callStaticVoidMethod(testsupport::kCorvan, "setNetworkConnected", false);
    EXPECT_FALSE(rank()->hasNetwork());
    engine::JniHelper::callStaticVoidMethod(testsupport::kCorvan, "reset");
}

TEST_F(RankBoardTest, AReplyArrivingAfterTheClientIsGoneDoesNothing) {
    player.HighestScore = 3;
    server.hold(LoopbackServer::kGeoIp);
    rank()->load();
    // The lookup has to be under way when the client is destroyed, or there would be no late reply
    // to test.
    ASSERT_TRUE(server.waitForSlowRequest());
    RankBoardSystem::destroyInstance();
    server.release();
    // Asks the HTTP client and not settle(): that would look at a new rank client, which knows
    // nothing of the old one's lookup and could seem idle at once.
    ASSERT_TRUE(
        testsupport::stepUntil([] { return engine::HttpClient::getInstance()->getPendingCount() == 0; }));
    engine::testing::step(2);
    // rank() gives a new instance here, and the late reply must not have marked it ready. A
    // handled reply would also have started a registration, so the server must have none.
    EXPECT_FALSE(rank()->isCountryCodeReady());
    EXPECT_EQ(server.recorded(LoopbackServer::kRegister).size(), 0u);
}

}  // namespace
}  // namespace rankboardtest
