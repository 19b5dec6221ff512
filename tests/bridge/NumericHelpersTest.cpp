/*
 * Pins a seeded random generator to known values and checks big-integer helpers that hold a number
 * as a vector of 15-bit elements, lowest element first. The ranged random draws are compared with
 * a prediction made in 64-bit arithmetic. The text cases go in through str2bigInt and come out
 * through bigInt2str, so a failure there can lie in either one, while the element cases compare
 * raw vectors.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "bridge/BigIntTools.h"
#include "bridge/RandomObject.h"
#include "tests/support/LogCapture.h"

namespace {

TEST(RandomObject, SequenceFromSeedZero) {
    std::shared_ptr<RandomObject> r = RandomObject::create();
    EXPECT_EQ(r->seed, 0u);
    r->randSeed(0);
    EXPECT_EQ(r->rand(), 38);
    EXPECT_EQ(r->rand(), 7719);
    // The seed is held unsigned, so -1 wraps to the largest 32-bit value.
    r->randSeed(-1);
    EXPECT_EQ(r->seed, 0xFFFFFFFFu);
}

TEST(RandomObject, RangesSpanIn64Bits) {
    struct Case {
        int a, b;
    };
    const std::vector<Case> cases = {{5, 1},
                                     {1, 5},
                                     {3, 3},
                                     {-10, 10},
                                     {INT_MIN, INT_MAX},
                                     {INT_MAX, INT_MIN},
                                     {INT_MIN, INT_MIN + 1},
                                     {-1, INT_MAX}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + ".." + std::to_string(c.b));
        RandomObject r;
        // Seeded alike, this twin supplies the raw draw behind each ranged one. The two stay in
        // step only while rand(a, b) uses exactly one raw draw per call.
        RandomObject same;
        r.randSeed(12345);
        same.randSeed(12345);
        const long long lo = std::min(c.a, c.b);
        // Widened before subtracting: INT_MIN..INT_MAX spans 4294967296 values, which no 32-bit
        // int holds. For {5, 1}, lo is 1 and span is 5.
        const long long span = static_cast<long long>(std::max(c.a, c.b)) - lo + 1;
        for (int i = 0; i < 200; ++i) {
            const int v = r.rand(c.a, c.b);
            EXPECT_GE(v, std::min(c.a, c.b));
            EXPECT_LE(v, std::max(c.a, c.b));
            EXPECT_EQ(v, lo + same.rand() % span);
        }
    }
}

// The statics are usable before anything calls init, and init derives the
// same values (15 bits per element from the width of int, no overflow).
// Nothing else in this suite calls init.
TEST(BigIntTools, StaticsAreValidBeforeInitAndInitKeepsThem) {
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "before init" : "after init");
        EXPECT_EQ(BigIntTools::bpe, 15);
        EXPECT_EQ(BigIntTools::radix, 32768);
        EXPECT_EQ(BigIntTools::mask, 32767);
        EXPECT_EQ(BigIntTools::digitsStr,
                  "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_=!@#$%^&*()[]{}|;:,.<>/?`~ "
                  "\\'\"+-");
        EXPECT_EQ(BigIntTools::digitsStr.size(), 95u);
        // Called at the end of the pass, so the first pass sees the untouched statics and the
        // second sees what init left.
        BigIntTools::init();
    }
}

TEST(BigIntTools, TextInAndOut) {
    struct Case {
        std::string text;
        int from, to;
        std::string out;
    };
    // Up to base 36 both letter cases mean the same digit, so "zz" is 35 * 36 + 35 = 1295. In base
    // 62 a lower-case z is 61, giving 61 * 62 + 61 = 3843. In base 95 the space is itself a digit
    // and no longer ends the number.
    const std::vector<Case> cases = {
        {"ff", 16, 10, "255"},
        {"FF", 16, 10, "255"},
        {"1z", 10, 10, "1"},  // stops at the first non-digit
        {"0", 10, 10, "0"},
        {"", 10, 10, "0"},
        {"zz", 36, 10, "1295"},
        {"zz", 62, 10, "3843"},  // case counts above base 36
        {"101", 2, 16, "5"},
        {"12345678901234567890123456789", 10, 10, "12345678901234567890123456789"},
        {"12345678901234567890123456789", 10, 16, "27E41B3246BEC9B16E398115"},
        {"-+", 95, 10, std::to_string(94 * 95 + 93)},
        {"1 2", 95, 95, "1 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " base " + std::to_string(c.from));
        const std::vector<int> x = BigIntTools::str2bigInt(c.text, c.from, 0);
        EXPECT_EQ(BigIntTools::bigInt2str(x, c.to), c.out);
    }
}

// The third argument is a minimum element count. Zero trims to an empty vector, and padding adds
// zeros at the high end; 32768 is 0 + 1 * 32768, hence {0, 1}.
TEST(BigIntTools, ReadingTrimsThenPads) {
    EXPECT_EQ(BigIntTools::str2bigInt("1", 10, 0), std::vector<int>{1});
    EXPECT_EQ(BigIntTools::str2bigInt("0", 10, 0), std::vector<int>{});
    EXPECT_EQ(BigIntTools::str2bigInt("1", 10, 3), (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(BigIntTools::str2bigInt("32768", 10, 0), (std::vector<int>{0, 1}));
}

TEST(BigIntTools, ElementArithmetic) {
    // The second argument is a bit count: 30 bits need two elements, and one spare zero element
    // follows.
    EXPECT_EQ(BigIntTools::int2bigInt(40000, 30, 0), (std::vector<int>{40000 - 32768, 1, 0}));
    EXPECT_EQ(BigIntTools::int2bigInt(5, 1, 4), (std::vector<int>{5, 0, 0, 0}));
    EXPECT_EQ(BigIntTools::int2bigInt(5, -100, 0), std::vector<int>{});

    // 45 bits give three elements and a spare, so the carry from 32767 + 1 has room to move into
    // the second element.
    std::vector<int> x = BigIntTools::int2bigInt(32767, 45, 0);
    BigIntTools::addIntArray(x, 1);
    EXPECT_EQ(x, (std::vector<int>{0, 1, 0, 0}));
    BigIntTools::multIntArray(x, 95);
    EXPECT_EQ(BigIntTools::bigInt2str(x, 10), std::to_string(32768 * 95));
    // Divides x in place and returns the remainder: 3112960 / 7 leaves 444708 in x and returns 4.
    EXPECT_EQ(BigIntTools::divIntArray(x, 7), 32768 * 95 % 7);
    EXPECT_EQ(BigIntTools::bigInt2str(x, 10), std::to_string(32768 * 95 / 7));
    // Overwrites the whole value but keeps the vector's length, so the upper elements must read
    // zero.
    BigIntTools::copyIntToArray(x, 70000);
    EXPECT_EQ(x, (std::vector<int>{70000 - 65536, 2, 0, 0}));
    EXPECT_FALSE(BigIntTools::isZeroArray(x));
    EXPECT_TRUE(BigIntTools::isZeroArray({0, 0}));
    EXPECT_TRUE(BigIntTools::isZeroArray({}));
}

// Division by 0 and bases that would loop forever, divide by zero or index
// past the 95 digits are refused.
TEST(BigIntTools, DivisionByZeroAndBadBasesAreRefused) {
    testsupport::LogCapture log;
    std::vector<int> x = BigIntTools::str2bigInt("12345", 10, 0);
    const std::vector<int> before = x;
    EXPECT_EQ(BigIntTools::divIntArray(x, 0), 0);
    EXPECT_EQ(x, before);
    for (int base : {INT_MIN, -10, 0, 1, 96, 1000}) {
        SCOPED_TRACE(base);
        EXPECT_EQ(BigIntTools::bigInt2str(x, base), "");
        // A refused base still honours the minimum size, so the caller gets a zero of two
        // elements.
        EXPECT_EQ(BigIntTools::str2bigInt("12", base, 2), (std::vector<int>{0, 0}));
    }
    EXPECT_EQ(BigIntTools::bigInt2str(x, 10), "12345");
    EXPECT_EQ(BigIntTools::bigInt2str({-1}, 10), "");
    EXPECT_EQ(log.count(engine::LogLevel::Warn, "division by 0"), 1);
    // Six bases times two calls; the negative element above yields an empty text without adding a
    // base warning.
    EXPECT_EQ(log.count(engine::LogLevel::Warn, "outside 2..95"), 12);
}

}  // namespace
