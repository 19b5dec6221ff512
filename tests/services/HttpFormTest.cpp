/*
 * Pins down the encoding of form bodies: bytes outside letters, digits and "-._~" become a percent
 * sign with two upper-case hex digits, and the encoded pairs are joined with "=" and "&" in the
 * order given.
 */
#include "engine/platform/HttpForm.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::buildFormBody;
using engine::percentEncode;

TEST(PercentEncode, KeepsOnlyUnreservedCharacters) {
    struct Case {
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"", ""},
        {"AZaz09-._~", "AZaz09-._~"},
        {"a b", "a%20b"},
        {"a+b", "a%2Bb"},
        {"&=?#%/", "%26%3D%3F%23%25%2F"},
        {"{\"nick\":\"x\"}", "%7B%22nick%22%3A%22x%22%7D"},
        {"\xC3\xA9", "%C3%A9"},                       // UTF-8 bytes one by one
        {std::string("\0\x7F\xFF", 3), "%00%7F%FF"},  // the extremes, upper-case hex
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(percentEncode(c.in), c.out);
    }
}

TEST(FormBody, JoinsEncodedPairsInOrder) {
    EXPECT_EQ(buildFormBody({}), "");
    EXPECT_EQ(buildFormBody({{"a", "1"}, {"b", "x"}}), "a=1&b=x");
    // An empty key or value still keeps its "=", so the pair is not lost.
    EXPECT_EQ(buildFormBody({{"empty", ""}, {"", "v"}}), "empty=&=v");
}

TEST(FormBody, AValueCannotInjectAField) {
    std::string body = buildFormBody({{"nick", "bob&score=999"}, {"score", "10"}});
    EXPECT_EQ(body, "nick=bob%26score%3D999&score=10");
    // The only raw "&" is the one between the pairs, so a reader still finds two fields.
    EXPECT_EQ(body.find("&score=999"), std::string::npos);
}

TEST(FormBody, AKeyCannotInjectAField) { EXPECT_EQ(buildFormBody({{"a=1&b", "2"}}), "a%3D1%26b=2"); }

}  // namespace
