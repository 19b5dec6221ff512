/*
 * Checks how a rank row is converted between JSON text and RankBoardUserInfo, and which text
 * UserInfoRemote builds from the player's data. The row cases go through rowFrom, which parses the
 * text and reads it over a row the caller has prepared, so a member that is absent or of the wrong
 * kind shows up as an old value left in place. The last test works on process-wide singletons
 * instead and renews them before and after, so that it neither inherits nor leaves state.
 */
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>

#include "engine/platform/JsonText.h"
#include "rankboard/RankBoardSystem.h"
#include "rankboard/RankBoardUserInfo.h"
#include "tests/support/PlayerDataFixture.h"

namespace {

// The row is taken by value and read over: the caller's copy stays as it was, and values set
// beforehand show through where the JSON gives nothing usable. read() has to return true even for
// a non-object or for members of the wrong kind.
RankBoardUserInfo rowFrom(const std::string& text, RankBoardUserInfo row = RankBoardUserInfo()) {
    rapidjson::Document doc;
    EXPECT_TRUE(engine::parseJsonText(text, doc)) << text;
    EXPECT_TRUE(row.read(doc));
    return row;
}

TEST(RankBoardUserInfoTest, TheUidIsTakenFromTextOrFromAnyIntegerKind) {
    struct Case {
        const char* json;
        const char* uid;  // before: "old"
    };
    // Integers must keep every digit. 18446744073709551615 is 2^64 - 1, past the signed 64-bit
    // range, so it needs an unsigned read. 1.5 is a number but no integer, and leaves "old".
    const Case cases[] = {
        {R"({"u":"abc"})", "abc"},
        {R"({"u":12345})", "12345"},
        {R"({"u":-7})", "-7"},
        {R"({"u":4294967295})", "4294967295"},
        {R"({"u":9223372036854775807})", "9223372036854775807"},
        {R"({"u":-9223372036854775808})", "-9223372036854775808"},
        {R"({"u":18446744073709551615})", "18446744073709551615"},
        {R"({"u":1.5})", "old"},
        {R"({"u":true})", "old"},
        {R"({"u":null})", "old"},
        {R"({"u":["x"]})", "old"},
        {R"({})", "old"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        RankBoardUserInfo before;
        before.uid = "old";
        EXPECT_EQ(rowFrom(c.json, before).uid, c.uid);
    }
}

TEST(RankBoardUserInfoTest, AFullRowIsRead) {
    const RankBoardUserInfo row =
        rowFrom(R"({"r":3,"u":"p1","i":"{\"score\":800,\"countryCode\":\"FR\",\"nick\":\"lea\"}","s":810})");
    EXPECT_EQ(row.rank, 3);
    EXPECT_EQ(row.uid, "p1");
    EXPECT_EQ(row.score, 810);
    EXPECT_EQ(row.userInfo.score, 800);
    EXPECT_EQ(row.userInfo.countryCode, "FR");
    EXPECT_EQ(row.userInfo.nick, "lea");
}

TEST(RankBoardUserInfoTest, MembersOfTheWrongKindKeepTheirValues) {
    struct Case {
        const char* name;
        const char* json;
    };
    // "i" holds JSON inside a string and is parsed a second time, so it can fail at either level.
    // 4294967296 is 2^32: cut to 32 bits it would become 0, which differs from the expected score
    // of 5.
    const Case cases[] = {
        {"no members", R"({})"},
        {"wrong kinds", R"({"r":"1","s":2.5,"i":5})"},
        {"i an object, not text", R"({"i":{"nick":"eve","score":3}})"},
        {"i the text null", R"({"i":"null"})"},
        {"i empty", R"({"i":""})"},
        {"i not JSON", R"({"i":"{\"nick\":"})"},
        {"i a number", R"({"i":"42"})"},
        {"i with wrong kinds", R"({"i":"{\"nick\":7,\"score\":\"9\",\"countryCode\":[]}"})"},
        {"score past 32 bits", R"({"s":4294967296,"r":-4294967296})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RankBoardUserInfo before;
        before.score = 5;
        before.userInfo.nick = "kept";
        before.userInfo.score = 6;
        const RankBoardUserInfo row = rowFrom(c.json, before);
        // No rank is set on the row beforehand, so -1 is what a new row starts with.
        EXPECT_EQ(row.rank, -1);
        EXPECT_EQ(row.score, 5);
        EXPECT_EQ(row.userInfo.nick, "kept");
        EXPECT_EQ(row.userInfo.score, 6);
        EXPECT_EQ(row.userInfo.countryCode, "");
    }
}

TEST(RankBoardUserInfoTest, ANonObjectRowReadsNothing) {
    for (const char* json : {"[1,2]", "7", "\"u\"", "null"}) {
        SCOPED_TRACE(json);
        EXPECT_EQ(rowFrom(json).uid, "");
    }
}

TEST(RankBoardUserInfoTest, WritingGivesRUAndIButNoS) {
    RankBoardUserInfo row;
    row.rank = 2;
    row.uid = "p9";
    row.score = 99;
    row.userInfo.score = 12;
    row.userInfo.countryCode = "IT";
    row.userInfo.nick = "a\"b";
    const std::string text = row.to_string();
    // The quote in the nickname is escaped twice: a"b becomes a\"b in the inner text, and a\\\"b
    // once that text is itself written as a string.
    EXPECT_EQ(text, R"({"r":2,"u":"p9","i":"{\"score\":12,\"countryCode\":\"IT\",\"nick\":\"a\\\"b\"}"})");

    RankBoardUserInfo back;
    back.score = 4;
    ASSERT_TRUE(back.from(text));
    EXPECT_EQ(back.rank, 2);
    EXPECT_EQ(back.uid, "p9");
    EXPECT_EQ(back.userInfo.nick, "a\"b");
    EXPECT_EQ(back.userInfo.countryCode, "IT");
    EXPECT_EQ(back.score, 4) << "\"s\" is not written";
}

TEST(UserInfoRemoteTest, PraseJsonTakesTheCountryNickAndHighScoreInOrder) {
    // A rank board left by another test could hold a looked-up country. A new one gives "WW", even
    // though the player data says "FR".
    RankBoardSystem::destroyInstance();
    testsupport::PlayerDataWorld::freshSingletons();
    uiData* player = testsupport::player();
    player->UserDefault_NickName = "zoé";
    player->HighestScore = 4321;
    player->UserDefault_CountryCode = "FR";  // the rank board's code counts, not this copy
    UserInfoRemote info;
    info.nick = "old";
    EXPECT_EQ(info.praseJson(), R"({"score":4321,"countryCode":"WW","nick":"zoé"})");
    EXPECT_EQ(info.nick, "zoé");
    testsupport::PlayerDataWorld::freshSingletons();
    RankBoardSystem::destroyInstance();
}

}  // namespace
