// Decoding UTF-8 the way labels count and draw characters.

#include <gtest/gtest.h>

#include "TextFixture.h"
#include "engine/scene/LabelLayout.h"
#include "engine/scene/TextMeasure.h"

using namespace engine;

namespace {

struct DecodeCase {
    const char* name;
    std::string bytes;
    std::u32string codes;
};

class Utf8Decode : public ::testing::TestWithParam<DecodeCase> {};

// The count is checked beside the decoding because both must treat malformed bytes alike;
// otherwise character indices would drift from the decoded text.
TEST_P(Utf8Decode, GivesCodePointsAndOneReplacementPerBadSequence) {
    const DecodeCase& c = GetParam();
    EXPECT_EQ(text::decodeUtf8(c.bytes), c.codes);
    EXPECT_EQ(text::glyphCount(c.bytes), c.codes.size());
}

// The Unicode replacement character, which stands in the expected results for bytes that cannot be
// decoded.
constexpr char32_t R = 0xFFFD;

// A sequence that starts correctly but is cut short gives one replacement for all its bytes, and
// the character that ended it is kept: E4 B8 z gives R, z. Where the second byte is not allowed
// after the lead, each byte is replaced alone, so E0 80 80 gives three. The same holds for
// surrogates and for values past the last code point.
INSTANTIATE_TEST_SUITE_P(Cases, Utf8Decode,
                         ::testing::Values(DecodeCase{"Empty", "", U""}, DecodeCase{"Ascii", "abc", U"abc"},
                                           DecodeCase{"TwoBytes", "\xC3\xA9", U"\u00E9"},
                                           DecodeCase{"ThreeBytes", "\xE4\xB8\xAD", U"\u4E2D"},
                                           DecodeCase{"FourBytes", "\xF0\x9F\x98\x80", U"\U0001F600"},
                                           DecodeCase{"Mixed", "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80z",
                                                      U"a\u00E9\u4E2D\U0001F600z"},
                                           DecodeCase{"StrayContinuation", "a\x80z", {'a', R, 'z'}},
                                           DecodeCase{"CutShortBeforeAscii", "\xE4\xB8z", {R, 'z'}},
                                           DecodeCase{"CutShortAtTheEnd", "a\xF0\x9F\x98", {'a', R}},
                                           DecodeCase{"OverlongTwoBytes", "\xC0\xAF", {R, R}},
                                           DecodeCase{"OverlongThreeBytes", "\xE0\x80\x80", {R, R, R}},
                                           DecodeCase{"Surrogate", "\xED\xA0\x80", {R, R, R}},
                                           DecodeCase{
                                               "PastTheLastCodePoint", "\xF4\x90\x80\x80", {R, R, R, R}},
                                           DecodeCase{"InvalidLead",
                                                      "\xFF"
                                                      "a",
                                                      {R, 'a'}}),
                         [](const auto& info) { return std::string(info.param.name); });

// This holds for valid text only: a malformed byte decodes to the replacement character and cannot
// be restored by encoding.
TEST(Utf8Text, EncodingRoundTripsValidText) {
    const std::string s = "h\xC3\xA9llo \xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x98\x80";
    EXPECT_EQ(text::encodeUtf8(text::decodeUtf8(s)), s);
}

// Creating a label loads a font, so the base's TearDown is needed, but nothing is drawn and no
// director is started.
class LabelGlyphCount : public text_test::TextTest {};

TEST_F(LabelGlyphCount, CountsCharactersNotBytes) {
    const std::string s = "h\xC3\xA9llo \xE4\xB8\xAD\xE6\x96\x87\xF0\x9F\x98\x80";  // 9 characters, 16 bytes
    Label* label = Label::createWithTTF(s, text_test::kSans, 20);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getStringLength(), 9);
    // The label gives back the bytes it was given, although it counts in characters.
    EXPECT_EQ(label->getString(), s);
    EXPECT_EQ(TextMeasurer::glyphCount(s), 9);
    // The layout keeps a glyph entry for the space too, even though a space draws nothing.
    EXPECT_EQ(label->getLayout().glyphs.size(), 9u);
}

}  // namespace
