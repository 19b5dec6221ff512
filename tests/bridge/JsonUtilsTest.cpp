/*
 * Checks the JSON helpers from the bottom up: typed reads and writes of single values, named
 * members, whole texts with their error message, number and list parsing from plain strings, and
 * finally records that convert themselves to and from JSON. Most tests are tables of input and
 * expected text, with helpers that turn a value or a read result into a string. A rule tested
 * throughout is that a refused read or write reports false and leaves its output as it was.
 * ERROR_TEXT is shared by all parses, so a test that checks it has to clear it first.
 */
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <climits>
#include <cstdio>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "bridge/JsonUtils.h"
#include "bridge/RemoteConfig.h"

namespace {

using rapidjson::Document;
using rapidjson::Utils;
using rapidjson::Value;

// Parses directly with RapidJSON, so the read tests do not depend on the text functions under
// test. Bad JSON fails the test but does not stop it. The document is returned by move and keeps
// the allocator that owns its values.
Document parse(const std::string& text) {
    Document d;
    d.Parse(text.c_str());
    EXPECT_FALSE(d.HasParseError()) << text;
    return d;
}

// read(value, out) for one type over JSON texts: the result, or "refused"
// when the read fails (then out keeps its sentinel).
template <typename T>
std::string readAs(const std::string& json, T sentinel) {
    // Kept in a local for the whole function, since the value being read lives inside it.
    Document d = parse(json);
    T out = sentinel;
    if (!Utils::read(d, out)) {
        // A refused read must leave the sentinel in place, which lets callers fill out with a
        // default and ignore the result.
        EXPECT_EQ(out, sentinel) << json << " changed out although refused";
        return "refused";
    }
    // Has to be decided at compile time, because std::to_string does not accept a std::string and
    // the last branch would not compile for it.
    if constexpr (std::is_same<T, std::string>::value) {
        return out;
    } else if constexpr (std::is_same<T, bool>::value) {
        return out ? "true" : "false";
    } else if constexpr (std::is_floating_point<T>::value) {
        char buf[64];
        // Nine significant digits are enough to tell any two floats apart, so 3.4028234e38 read as
        // a float shows its nearest value, 3.40282347e+38, while the double keeps 3.4028234e+38.
        std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(out));
        return buf;
    } else {
        // The char types are promoted to int here, so they print as numbers and not as characters.
        return std::to_string(out);
    }
}

struct ReadCase {
    const char* json;
    std::string asBool, asInt, asShort, asUnsigned, asLong, asUnsignedLong, asFloat, asDouble, asString;
};

// A JSON value is read only into a matching kind: no number from a string, no bool from 0 or 1.
TEST(JsonUtilsRead, EachTypeTakesOnlyItsJsonKindAndRange) {
    const std::string no = "refused";
    // The short column narrows where the int column accepts: 2147483647 has all its low 16 bits
    // set and comes out as -1, while 2147483648 does not fit an int and is refused. The long
    // columns expect 64 bits, as 4294967296 shows. 1e39 is beyond the largest float and succeeds
    // only as a double, and a string is cut at its first null character.
    const std::vector<ReadCase> cases = {
        {"true", "true", no, no, no, no, no, no, no, no},
        {"0", no, "0", "0", "0", "0", "0", no, no, no},
        {"-7", no, "-7", "-7", no, "-7", no, no, no, no},
        {"2147483647", no, "2147483647", "-1", "2147483647", "2147483647", "2147483647", no, no, no},
        {"2147483648", no, no, no, "2147483648", "2147483648", "2147483648", no, no, no},
        {"-2147483649", no, no, no, no, "-2147483649", no, no, no, no},
        {"4294967296", no, no, no, no, "4294967296", "4294967296", no, no, no},
        {"18446744073709551615", no, no, no, no, no, "18446744073709551615", no, no, no},
        // Kept: float and double reads refuse integers, even where a float would do.
        {"5", no, "5", "5", "5", "5", "5", no, no, no},
        {"5.0", no, no, no, no, no, no, "5", "5", no},
        {"-0.25", no, no, no, no, no, no, "-0.25", "-0.25", no},
        {"1e39", no, no, no, no, no, no, no, "1e+39", no},
        {"3.4028234e38", no, no, no, no, no, no, "3.40282347e+38", "3.4028234e+38", no},
        {"\"600\"", no, no, no, no, no, no, no, no, "600"},
        {"\"a\\u0000b\"", no, no, no, no, no, no, no, no, "a"},
        {"null", no, no, no, no, no, no, no, no, no},
        {"[1]", no, no, no, no, no, no, no, no, no},
        {"{}", no, no, no, no, no, no, no, no, no},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.json);
        // With false as the sentinel, the single boolean row has to be true to show that out was
        // written.
        EXPECT_EQ(readAs<bool>(c.json, false), c.asBool);
        // The sentinel 99 occurs in no row, so a value left behind cannot pass for one that was
        // read.
        EXPECT_EQ(readAs<int>(c.json, 99), c.asInt);
        EXPECT_EQ(readAs<short>(c.json, 99), c.asShort);
        EXPECT_EQ(readAs<unsigned>(c.json, 99u), c.asUnsigned);
        EXPECT_EQ(readAs<long>(c.json, 99L), c.asLong);
        EXPECT_EQ(readAs<unsigned long>(c.json, 99UL), c.asUnsignedLong);
        EXPECT_EQ(readAs<float>(c.json, 99.0f), c.asFloat);
        EXPECT_EQ(readAs<double>(c.json, 99.0), c.asDouble);
        EXPECT_EQ(readAs<std::string>(c.json, std::string("sentinel")), c.asString);
    }
}

// Types smaller than int keep the low bits of what was read: 65537 - 65536 = 1. The sign matters
// first: unsigned char takes -1 and wraps to 255, but unsigned short refuses any negative number.
TEST(JsonUtilsRead, SmallIntegersNarrowAsTheyFit) {
    EXPECT_EQ(readAs<signed char>("300", 0), std::to_string(static_cast<signed char>(300)));
    EXPECT_EQ(readAs<unsigned char>("-1", 0), "255");
    EXPECT_EQ(readAs<unsigned short>("65537", 0), "1");
    EXPECT_EQ(readAs<unsigned short>("-1", 0), "refused");
}

TEST(JsonUtilsRead, MembersByName) {
    Document d = parse("{\"a\":1,\"a\":2,\"b\":\"x\",\"c\":true}");
    int a = 0;
    std::string b;
    bool c = false;
    EXPECT_TRUE(Utils::read(d, "a", a));
    EXPECT_EQ(a, 1);  // the first of two
    EXPECT_TRUE(Utils::read(d, "b", b));
    EXPECT_EQ(b, "x");
    EXPECT_TRUE(Utils::read(d, "c", c));
    EXPECT_TRUE(c);
    // The member exists but holds a string, so the int read is refused. Together with the missing
    // and the null name, these three refusals must leave a at 1, which is checked after them.
    EXPECT_FALSE(Utils::read(d, "b", a));
    EXPECT_FALSE(Utils::read(d, "missing", a));
    EXPECT_FALSE(Utils::read(d, nullptr, a));
    EXPECT_EQ(a, 1);
    Document array = parse("[{\"a\":5}]");
    // An array has no members. The helper has to test the kind itself, because RapidJSON's member
    // lookup asserts that it is given an object.
    EXPECT_FALSE(Utils::read(array, "a", a));
}

// Gives the compact text of a value, the easiest form to compare. A failed write is reported as a
// test failure and not returned to the caller.
std::string json(const Value& v) {
    std::string out;
    EXPECT_TRUE(Utils::write(out, v));
    return out;
}

TEST(JsonUtilsWrite, ScalarsReplaceAValueAndAppendToAnArray) {
    Document d;
    // Strings copied into v live in this allocator, so d must outlive v.
    Utils::Allocator& a = d.GetAllocator();
    Value v;
    // v is not an array, so each write replaces the previous value whatever its type was.
    Utils::write(v, true, a);
    EXPECT_EQ(json(v), "true");
    Utils::write(v, static_cast<short>(-3), a);
    EXPECT_EQ(json(v), "-3");
    Utils::write(v, static_cast<unsigned short>(65535), a);
    EXPECT_EQ(json(v), "65535");
    Utils::write(v, 4000000000u, a);
    EXPECT_EQ(json(v), "4000000000");
    Utils::write(v, -5000000000L, a);
    EXPECT_EQ(json(v), "-5000000000");
    Utils::write(v, 18446744073709551615UL, a);
    EXPECT_EQ(json(v), "18446744073709551615");
    Utils::write(v, 0.5f, a);
    EXPECT_EQ(json(v), "0.5");
    // JSON values have no float of their own; 0.5f is stored as a double.
    EXPECT_TRUE(v.IsDouble());
    Utils::write(v, 1.25, a);
    EXPECT_EQ(json(v), "1.25");
    std::string copied = "text";
    Utils::write(v, copied, a);
    // Changing the source afterwards proves that the value holds its own copy of the characters.
    copied[0] = 'n';
    EXPECT_EQ(json(v), "\"text\"");
    // A null text is refused and the earlier value stays, rather than becoming JSON null.
    EXPECT_FALSE(Utils::write(v, static_cast<const char*>(nullptr), a));
    EXPECT_EQ(json(v), "\"text\"");

    // On an array the same calls append. The literal "two" must pick the string overload: a
    // pointer also converts to bool and would then end up as true.
    Value list(rapidjson::kArrayType);
    Utils::write(list, 1, a);
    Utils::write(list, "two", a);
    Utils::write(list, false, a);
    EXPECT_EQ(json(list), "[1,\"two\",false]");
}

// Kept: records write into fresh documents, so a second member of the same
// name is added, not merged.
TEST(JsonUtilsWrite, NamedMembersMakeAnObjectAndAddDuplicates) {
    Document d;
    Utils::Allocator& a = d.GetAllocator();
    // Starts as a number on purpose: the first named write has to turn it into an empty object
    // before adding the member, so the 7 is lost.
    Value v(7);
    EXPECT_TRUE(Utils::write(v, "n", 1, a));
    EXPECT_TRUE(Utils::write(v, "n", 2, a));
    EXPECT_TRUE(Utils::write(v, "on", true, a));
    EXPECT_TRUE(Utils::write(v, "s", std::string("x\"y"), a));
    // Without a name nothing is added, as the text below shows.
    EXPECT_FALSE(Utils::write(v, nullptr, 3, a));
    EXPECT_EQ(json(v), "{\"n\":1,\"n\":2,\"on\":true,\"s\":\"x\\\"y\"}");
}

// The message has the form (code:offset) text, with the offset counted in characters from 0. In
// "[1,]" the parser expects a value at offset 3 and finds the closing bracket there.
TEST(JsonUtilsText, ParseErrorsNameCodeOffsetAndMessage) {
    struct Case {
        std::string text;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"", "(1:0) The document is empty."},
        {"{", "(4:1) Missing a name for object member."},
        {"[1,]", "(3:3) Invalid value."},
        {"{} {}", "(2:3) The document root must not be followed by other values."},
        {"\"abc", "(11:4) Missing a closing quotation mark in string."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Cleared so that a message left by the previous case cannot satisfy this one.
        Utils::ERROR_TEXT.clear();
        Document d;
        EXPECT_FALSE(Utils::read(c.text, d));
        EXPECT_EQ(Utils::ERROR_TEXT, c.error);
    }
    // A good parse leaves the last error as it was.
    Document d;
    EXPECT_TRUE(Utils::read("{\"k\":[1,2]}", d));
    // The text therefore says nothing about success; callers must go by the return value.
    EXPECT_EQ(Utils::ERROR_TEXT, cases.back().error);
    std::string out;
    EXPECT_TRUE(Utils::write(out, d));
    EXPECT_EQ(out, "{\"k\":[1,2]}");
}

// The text is 500000 opening brackets followed by as many closing ones. A parser that called
// itself for each level would run out of stack long before the middle.
TEST(JsonUtilsText, DeepNestingParsesWithoutRecursion) {
    const size_t depth = 500000;
    Document d;
    EXPECT_TRUE(Utils::read(std::string(depth, '[') + std::string(depth, ']'), d));
    EXPECT_TRUE(d.IsArray());
}

TEST(JsonUtilsText, ANanCannotBeWritten) {
    Document d;
    Value v;
    // JSON has no NaN. The value can hold one in memory, and the refusal is expected only when it
    // is turned into text.
    Utils::write(v, std::numeric_limits<double>::quiet_NaN(), d.GetAllocator());
    std::string out = "kept";
    EXPECT_FALSE(Utils::write(out, v));
    // The caller's string must not receive a partial result when writing fails.
    EXPECT_EQ(out, "kept");
}

TEST(JsonUtilsText, DecimalNames) {
    // Every number starts at 1, a value none of the good inputs gives, so each success is visible.
    int i = 1;
    long l = 1;
    long long ll = 1;
    unsigned long ul = 1;
    unsigned long long ull = 1;
    std::string s;
    EXPECT_TRUE(Utils::read_name("-42", i));
    EXPECT_EQ(i, -42);
    // The largest 64-bit value, so this line expects long to have 64 bits.
    EXPECT_TRUE(Utils::read_name("9223372036854775807", l));
    EXPECT_EQ(l, LONG_MAX);
    EXPECT_TRUE(Utils::read_name("-9223372036854775808", ll));
    EXPECT_EQ(ll, LLONG_MIN);
    EXPECT_TRUE(Utils::read_name("18446744073709551615", ull));
    EXPECT_EQ(ull, ULLONG_MAX);
    EXPECT_TRUE(Utils::read_name("7", ul));
    EXPECT_EQ(ul, 7u);
    EXPECT_TRUE(Utils::read_name("any text", s));
    EXPECT_EQ(s, "any text");
    // Not numbers: refused, out unchanged.
    for (const char* bad : {"", "x1", "12abc", "2147483648", "1e3"}) {
        SCOPED_TRACE(bad);
        // Covers an empty text, a leading letter, trailing letters, one more than the largest int,
        // and an exponent. The whole text has to be a decimal number in range.
        EXPECT_FALSE(Utils::read_name(bad, i));
    }
    EXPECT_FALSE(Utils::read_name(nullptr, i));
    // Refused on purpose by the helper: strtoul alone would accept the minus sign and wrap the
    // value around.
    EXPECT_FALSE(Utils::read_name("-1", ul));
    EXPECT_FALSE(Utils::read_name("18446744073709551616", ull));
    EXPECT_FALSE(Utils::read_name(nullptr, s));
    // Both still hold their last good values after all the refusals above.
    EXPECT_EQ(i, -42);
    EXPECT_EQ(ul, 7u);
}

// Only an empty piece at the very end is dropped: "a,,b," gives a, an empty piece and b, and ","
// gives one empty piece. An empty text succeeds with no pieces, but the bracketed form refuses
// "[]".
TEST(JsonUtilsText, SplitKeepsInnerEmptyPieces) {
    struct Case {
        std::string text;
        bool bracketed;
        bool ok;
        std::vector<std::string> pieces;
    };
    const std::vector<Case> cases = {
        {"a,,b,", false, true, {"a", "", "b"}},
        {"a,b", false, true, {"a", "b"}},
        {",", false, true, {""}},
        {"", false, true, {}},
        {"[a,b]", true, true, {"a", "b"}},
        {"[x]", true, true, {"x"}},
        {"a,b", true, false, {}},
        {"[]", true, false, {}},
        {"[a,b", true, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The entry already present shows that pieces are appended, and that a refused text leaves
        // the list untouched.
        std::vector<std::string> out = {"before"};
        const bool ok = c.bracketed ? Utils::split_name(c.text, out) : Utils::split(c.text, out);
        EXPECT_EQ(ok, c.ok);
        std::vector<std::string> expected = {"before"};
        expected.insert(expected.end(), c.pieces.begin(), c.pieces.end());
        EXPECT_EQ(out, expected);
    }
}

// A record of the array kind: its text starts from an empty array.
struct Scores : Utils::Serialize {
    std::vector<int> values;
    // Elements that are not ints are skipped without failing the read, so [3,"x",4] gives 3 and 4.
    // The list is not cleared first, so values add to those already held.
    bool read(const Value& value) override {
        if (!value.IsArray()) return false;
        for (const Value& v : value.GetArray()) {
            int n = 0;
            if (Utils::read(v, n)) values.push_back(n);
        }
        return true;
    }
    bool write(Value& value, Utils::Allocator& allocator) const override {
        // Relies on value being an array already, which getSerializeType asks for. On any other
        // value each write would replace the one before, and only the last number would remain.
        for (int n : values) Utils::write(value, n, allocator);
        return true;
    }
    rapidjson::Type getSerializeType() const override { return rapidjson::kArrayType; }
};

// null and an empty array count as "nothing configured": they succeed and keep the defaults. Other
// scalars and broken or empty text fail, also with the defaults intact.
TEST(JsonRecords, FromAcceptsObjectsArraysAndNull) {
    struct Case {
        std::string text;
        bool ok;
        std::string mode;  // ModePolicyConfig afterwards
    };
    const std::vector<Case> cases = {
        {"", false, "500,200,5000"},         {"null", true, "500,200,5000"},
        {"[]", true, "500,200,5000"},        {"{\"step\":50}", true, "500,50,5000"},
        {"\"text\"", false, "500,200,5000"}, {"12", false, "500,200,5000"},
        {"{", false, "500,200,5000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new record for each case, so the fields start from their defaults; {"step":50} then
        // changes the middle number alone.
        RemoteConfig::ModePolicyConfig mode;
        EXPECT_EQ(mode.from(c.text), c.ok);
        EXPECT_EQ(
            std::to_string(mode.start) + "," + std::to_string(mode.step) + "," + std::to_string(mode.end),
            c.mode);
    }
}

TEST(JsonRecords, ToStringWritesCompactMembersInOrder) {
    RemoteConfig::ModePolicyConfig mode;
    EXPECT_EQ(mode.to_string(), "{\"start\":500,\"step\":200,\"end\":5000}");
    RemoteConfig::DeathModeConfig death;
    EXPECT_EQ(static_cast<std::string>(death), "{\"open\":true,\"low\":1,\"high\":3,\"stageScore\":5000}");
    // What a record writes, it reads back.
    death.open = false;
    death.stageScore = -1;
    // Starts with open true and stageScore 5000, so false and -1 can only have come from the text.
    RemoteConfig::DeathModeConfig back;
    EXPECT_TRUE(back.from(death.to_string()));
    EXPECT_FALSE(back.open);
    EXPECT_EQ(back.stageScore, -1);

    Scores scores;
    EXPECT_EQ(scores.to_string(), "[]");
    // The read succeeds although one element is skipped, so the text written back is shorter than
    // the one read.
    EXPECT_TRUE(scores.from("[3,\"x\",4]"));
    EXPECT_EQ(scores.to_string(), "[3,4]");
    // Scores overrides neither simplified() nor empty(), so both answers come from Serialize.
    EXPECT_FALSE(scores.simplified());
    EXPECT_FALSE(scores.empty());
}

}  // namespace
