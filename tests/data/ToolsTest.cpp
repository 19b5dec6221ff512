/*
 * Checks two helper classes that are both called Tools, one in namespace kx and one global, whose
 * rules differ. The kx split keeps empty pieces where the global one drops them, so one cannot
 * stand in for the other. The kx tests go on to numbers read from and written to text, the global
 * ones to lists of integers, flags, pairs and names and to time formatting.
 */
#include <gtest/gtest.h>

#include "qorCore/data/Tools.h"
#include "rundata/Tools.h"

namespace {

using Pieces = std::vector<std::string>;

TEST(KxToolsTest, SplitKeepsEmptyPiecesAndTheRestAfterTheLastSeparator) {
    // Each character of the separator text separates by itself, and n separators give n + 1
    // pieces: the three commas of "a,,b," make four. With no separators the whole text is one
    // piece.
    struct {
        const char* text;
        const char* separators;
        Pieces expected;
    } cases[] = {
        {"a,,b,", ",", {"a", "", "b", ""}}, {"", ",", {""}},      {"abc", ",", {"abc"}},
        {"a|b\\c", "|\\", {"a", "b", "c"}}, {",", ",", {"", ""}}, {"a,b", "", {"a,b"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kx::Tools::split(c.text, c.separators), c.expected) << c.text;
        // The "x" already in the list must survive, which shows that this form appends and does
        // not replace.
        Pieces appended{"x"};
        kx::Tools::split(std::string(c.text), c.separators, appended);
        ASSERT_EQ(appended.size(), c.expected.size() + 1) << c.text;
        EXPECT_EQ(appended[0], "x");
        std::string modifiable = c.text;
        Pieces fromModifiable;
        kx::Tools::split(modifiable, c.separators, fromModifiable);
        EXPECT_EQ(fromModifiable, c.expected);
    }
}

TEST(KxToolsTest, NumbersReadFromTheFrontOfTheText) {
    EXPECT_EQ(kx::Tools::toInt("12ab"), 12);
    EXPECT_EQ(kx::Tools::toInt("ab"), 0);
    EXPECT_EQ(kx::Tools::toInt(""), 0);
    EXPECT_EQ(kx::Tools::toInt(" -7"), -7);
    // The largest 32-bit int is 2147483647; a bigger number gives 0 and is not clamped to that
    // limit.
    EXPECT_EQ(kx::Tools::toInt("99999999999"), 0);  // does not fit: nothing read
    EXPECT_EQ(kx::Tools::toUInt("4000000000"), 4000000000u);
    EXPECT_EQ(kx::Tools::toUInt64("18446744073709551615"), 18446744073709551615ull);
    EXPECT_FLOAT_EQ(kx::Tools::toFloat("2.5x"), 2.5f);
    EXPECT_FLOAT_EQ(kx::Tools::toFloat("x"), 0.0f);
}

TEST(KxToolsTest, ToStringUsesTheDefaultStreamFormat) {
    EXPECT_EQ(kx::Tools::toString<int>(-3), "-3");
    EXPECT_EQ(kx::Tools::toString<unsigned int>(7u), "7");
    EXPECT_EQ(kx::Tools::toString<float>(1.5f), "1.5");
    // This value needs an unsigned long of 64 bits.
    EXPECT_EQ(kx::Tools::toString<unsigned long>(18446744073709551615ul), "18446744073709551615");
    EXPECT_EQ(kx::Tools::toString<unsigned short>(65535), "65535");
}

TEST(GameToolsTest, SplitDropsEmptyPiecesAndStopsAtAZeroByte) {
    EXPECT_EQ(Tools::split("a;;b;", ";"), (Pieces{"a", "b"}));
    EXPECT_EQ(Tools::split("", ";"), Pieces{});
    EXPECT_EQ(Tools::split("a b,c", " ,"), (Pieces{"a", "b", "c"}));
    // The explicit length of 6 keeps the zero byte and the ";c" behind it in the string; without
    // it the literal would already end at the zero and prove nothing.
    EXPECT_EQ(Tools::split(std::string("a;b\0;c", 6), ";"), (Pieces{"a", "b"}));
}

TEST(GameToolsTest, IntegerListsRoundTripThroughTheirText) {
    // A comma follows the last number too, and the parser below accepts that form.
    EXPECT_EQ(Tools::toString(std::vector<int>{3, 0, 12}), "3,0,12,");
    EXPECT_EQ(Tools::toString(std::vector<int>{}), "");
    EXPECT_EQ(Tools::toString(std::vector<bool>{true, false}), "1,0,");

    std::vector<int> ints;
    Tools::praseString("3,0,12,", ints);
    EXPECT_EQ(ints, (std::vector<int>{3, 0, 12}));
    // Appends, and a stray comma adds no 0.
    Tools::praseString(",-1,,x,", ints);
    // The closing 0 comes from "x", which is a piece without digits; empty pieces add nothing.
    EXPECT_EQ(ints, (std::vector<int>{3, 0, 12, -1, 0}));

    std::vector<bool> flags;
    Tools::praseString("1,0,5,", flags);
    // A number other than 0 counts as true, as the 5 does.
    EXPECT_EQ(flags, (std::vector<bool>{true, false, true}));
}

TEST(GameToolsTest, PairAndNameListsSkipWhatIsNotInTheirForm) {
    std::vector<std::pair<int, int>> pairs;
    Tools::praseString("1_2,3_4", pairs);
    EXPECT_EQ(pairs, (std::vector<std::pair<int, int>>{{1, 2}, {3, 4}}));
    pairs.clear();
    Tools::praseString("9,5_,_6,7_8_9,-1_-2,,", pairs);
    // "9" has no underscore, "5_" and "_6" lack one side and "7_8_9" has a part too many, so one
    // pair remains.
    EXPECT_EQ(pairs, (std::vector<std::pair<int, int>>{{-1, -2}}));

    std::vector<std::string> names{"first"};
    Tools::praseString("or1,,bt2", names);
    EXPECT_EQ(names, (Pieces{"first", "or1", "bt2"}));
}

TEST(GameToolsTest, FormatTime) {
    // 3725 s is 1 h 2 min 5 s. Without the hours flag it shows hours and minutes, "01:02", while
    // 125 s shows minutes and seconds. Hours do not wrap at 24, as 90061 s gives 25, and a
    // negative time is shown as zero.
    struct {
        int seconds;
        bool withHours, emptyWhenZero, noColons;
        const char* expected;
    } cases[] = {
        {3725, false, false, false, "01:02"},  {3725, true, false, false, "01:02:05"},
        {59, false, false, false, "00:59"},    {0, false, true, false, ""},
        {0, false, false, false, "00:00"},     {-5, true, false, true, "000000"},
        {125, false, false, true, "0205"},     {90061, true, false, false, "25:01:01"},
        {3600, true, true, false, "01:00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Tools::formatTime(c.seconds, c.withHours, c.emptyWhenZero, c.noColons), c.expected)
            << c.seconds;
}

}  // namespace
