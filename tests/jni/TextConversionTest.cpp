/*
 * Checks the parts of JniHelper that work without a running JVM: converting text between UTF-8 and
 * UTF-16, and building JNI method signatures from C++ types. Each direction of the conversion has
 * a table of cases and one test body that runs once per row. Ill-formed input is never an error
 * here; it is replaced by U+FFFD, and the tables fix how many replacements each input gives.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/platform/JniHelper.h"

using engine::JniHelper;

namespace {

// Byte sequences written out by hand from the UTF-8 and UTF-16 encoding rules.
struct Utf8Case {
    // Becomes part of the test's name, so it must be unique in its table and use only letters,
    // digits and underscores.
    const char* name;
    std::string utf8;
    std::u16string utf16;
};

// GoogleTest finds this through the argument's namespace and prints the case by name; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const Utf8Case& c, std::ostream* os) { *os << c.name; }

class Utf8ToUtf16 : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8ToUtf16, DecodesWellFormedTextAndReplacesEachIllFormedPart) {
    const Utf8Case& c = GetParam();
    EXPECT_EQ(JniHelper::utf8ToUtf16(c.utf8), c.utf16);
}

// One replacement character. Expected texts use it once per ill-formed part, so R + R means two
// separate parts.
const std::u16string R(1, u'\xFFFD');

// A sequence that starts correctly and then breaks off counts as one part: F0 9F before an a gives
// a single R, and the a is kept. A second byte not allowed after its lead ends the part at the
// lead: F4 allows only 80 to 8F next, so F4 90 80 80 gives four. The largest code point, 10FFFF,
// less 10000 is FFFFF; its upper and lower ten bits are all ones, which gives DBFF DFFF.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8ToUtf16,
    ::testing::Values(Utf8Case{"empty", "", u""}, Utf8Case{"ascii", "score", u"score"},
                      Utf8Case{"two_byte", "\xC3\xA9", u"\x00E9"},
                      Utf8Case{"three_byte", "\xE2\x82\xAC", u"\x20AC"},
                      Utf8Case{"cjk", "\xE5\x85\xA8\xE7\x90\x83", u"\x5168\x7403"},
                      // U+1F600 becomes the surrogate pair D83D DE00.
                      Utf8Case{"outside_bmp", "\xF0\x9F\x98\x80", std::u16string{0xD83D, 0xDE00}},
                      Utf8Case{"largest_code_point", "\xF4\x8F\xBF\xBF", std::u16string{0xDBFF, 0xDFFF}},
                      Utf8Case{"embedded_nul", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
                      Utf8Case{"lone_continuation",
                               "\x80"
                               "a",
                               R + u"a"},
                      Utf8Case{"truncated_at_end", "a\xE2\x82", u"a" + R},
                      Utf8Case{"truncated_before_ascii",
                               "\xF0\x9F"
                               "a",
                               R + u"a"},
                      // C0/C1 leads only make overlong forms; each byte is its own bad part.
                      Utf8Case{"overlong_slash", "\xC0\xAF", R + R},
                      Utf8Case{"overlong_three_byte", "\xE0\x80\xAF", R + R + R},
                      // Surrogates have no UTF-8 form of their own.
                      Utf8Case{"encoded_surrogate", "\xED\xA0\x80", R + R + R},
                      Utf8Case{"above_max", "\xF4\x90\x80\x80", R + R + R + R},
                      Utf8Case{"invalid_lead", "\xF5\xFF", R + R}),
    [](const ::testing::TestParamInfo<Utf8Case>& info) { return std::string(info.param.name); });

struct Utf16Case {
    const char* name;
    std::u16string utf16;
    std::string utf8;
};

void PrintTo(const Utf16Case& c, std::ostream* os) { *os << c.name; }

class Utf16ToUtf8 : public ::testing::TestWithParam<Utf16Case> {};

TEST_P(Utf16ToUtf8, EncodesPairsAndReplacesUnpairedSurrogates) {
    const Utf16Case& c = GetParam();
    // The length is passed along with the pointer, so a zero unit is converted like any other and
    // does not end the text.
    EXPECT_EQ(JniHelper::utf16ToUtf8(c.utf16.data(), c.utf16.size()), c.utf8);
}

// A high surrogate counts only if a low one follows directly. In D83D D83D DE00 the first is
// replaced and the second still pairs up, so the converter must not skip the unit that failed to
// complete a pair. EF BF BD is U+FFFD in UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf16ToUtf8,
    ::testing::Values(Utf16Case{"ascii", u"ok", "ok"}, Utf16Case{"two_byte", u"\x00FC", "\xC3\xBC"},
                      Utf16Case{"three_byte", u"\x6392", "\xE6\x8E\x92"},
                      Utf16Case{"pair", std::u16string{0xD83D, 0xDE00}, "\xF0\x9F\x98\x80"},
                      Utf16Case{"nul", std::u16string(1, u'\0'), std::string(1, '\0')},
                      Utf16Case{"high_then_ascii", std::u16string{0xD83D, u'A'},
                                "\xEF\xBF\xBD"
                                "A"},
                      Utf16Case{"high_at_end", std::u16string{u'A', 0xD83D}, "A\xEF\xBF\xBD"},
                      Utf16Case{"low_alone", std::u16string{0xDE00, u'A'},
                                "\xEF\xBF\xBD"
                                "A"},
                      Utf16Case{"two_highs_then_low", std::u16string{0xD83D, 0xD83D, 0xDE00},
                                "\xEF\xBF\xBD\xF0\x9F\x98\x80"}),
    [](const ::testing::TestParamInfo<Utf16Case>& info) { return std::string(info.param.name); });

// Signatures are what Java matches methods by: a wrong letter is a missing method.
TEST(JniSignature, IsBuiltFromTheArgumentAndReturnTypes) {
    // The extra parentheses keep the commas between template arguments from being read as macro
    // arguments.
    EXPECT_EQ((JniHelper::signatureOf<void>()), "()V");
    EXPECT_EQ((JniHelper::signatureOf<void, std::string, int>()), "(Ljava/lang/String;I)V");
    EXPECT_EQ((JniHelper::signatureOf<void, int, std::string, long long>()), "(ILjava/lang/String;J)V");
    EXPECT_EQ((JniHelper::signatureOf<std::string, int>()), "(I)Ljava/lang/String;");
    // A C string and a std::string give the same Java type, and bool gives Z.
    EXPECT_EQ((JniHelper::signatureOf<bool, const char*>()), "(Ljava/lang/String;)Z");
    // Both long and long long stand for Java's 64-bit J, whatever width long has on the platform.
    EXPECT_EQ((JniHelper::signatureOf<long long, long>()), "(J)J");
    EXPECT_EQ((JniHelper::signatureOf<float, float, double, bool>()), "(FDZ)F");
    // A string literal's own type is an array, here one of three characters and the final zero; it
    // too must count as a string.
    EXPECT_EQ((JniHelper::signatureOf<double, char[4]>()), "(Ljava/lang/String;)D");
    EXPECT_EQ(
        (JniHelper::signatureOf<void, std::string, std::string, std::string, int, int, bool, std::string,
                                std::string>()),
        "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;IIZLjava/lang/String;Ljava/lang/String;)V");
}

}  // namespace
