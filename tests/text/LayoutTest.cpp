// Line breaking, alignment and clipping of the layout, with a font whose
// every character is 10 wide (lines 20 high, baseline 16 under the top).

#include <gtest/gtest.h>

#include "engine/scene/LabelLayout.h"
#include "engine/scene/TextMeasure.h"

using namespace engine;
using text::LayoutOptions;
using text::layoutText;
using text::TextLayout;

namespace {

// One font is created on first use, shared by the tests and never deleted, so it outlives each
// layout made with it. Ascent 16 in a 20 high line leaves 4 below the baseline, the number behind
// many of the expected baselines.
FixedAdvanceFont& font() {
    static FixedAdvanceFont* f = new FixedAdvanceFont(10, 20, 16);
    return *f;
}

// Text is decoded first, so glyph indices in the result count characters of the decoded text, not
// bytes of the argument.
TextLayout lay(const std::string& utf8, const LayoutOptions& o = LayoutOptions()) {
    return layoutText(text::decodeUtf8(utf8), font(), o);
}

// The lines as text, joined by '|'.
std::string linesOf(const std::string& utf8, const TextLayout& layout) {
    // Must be the same string that was laid out, as the glyph indices are looked up in this second
    // decoding.
    const std::u32string text = text::decodeUtf8(utf8);
    std::string out;
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        // The separator goes before each line but the first, so an empty last line still shows, as
        // in "ab|". No lines and one empty line both give an empty string; only the line count
        // tells them apart.
        if (i) out += '|';
        std::u32string line;
        // A line is a run of glyphs given by its first and count. Each glyph leads back to its
        // character through its index, so glyph positions need not equal text positions.
        for (size_t k = 0; k < layout.lines[i].count; ++k)
            line += text[layout.glyphs[layout.lines[i].first + k].index];
        out += text::encodeUtf8(line);
    }
    return out;
}

// A maxWidth of 0 means no limit. The expected lines are written as linesOf joins them, with the
// spaces that hang at a line's end. The name becomes part of the test's name, so it must be unique
// in the table and hold no spaces.
struct BreakCase {
    const char* name;
    const char* text;
    float maxWidth;
    const char* lines;
    bool brokeWord;
};

class LineBreaking : public ::testing::TestWithParam<BreakCase> {};

TEST_P(LineBreaking, BreaksWhereTheNextWordWouldRunPastTheWidth) {
    const BreakCase& c = GetParam();
    LayoutOptions o;
    o.maxWidth = c.maxWidth;
    TextLayout layout = lay(c.text, o);
    EXPECT_EQ(linesOf(c.text, layout), c.lines);
    EXPECT_EQ(layout.brokeWord, c.brokeWord);
    for (const auto& line : layout.lines)
        if (c.maxWidth > 0 && !c.brokeWord) {
            EXPECT_LE(line.width, c.maxWidth);
        }
}

// "hello world" is 110 wide and fits in 110; at 100 "world" moves down and the space stays above.
// "ab abcdefgh" at 50 first moves the long word to a new line, then cuts it after five characters.
// Ideographs at 25 go two to a line, and breaking between them does not count as a broken word.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineBreaking,
    ::testing::Values(BreakCase{"FitsExactly", "hello world", 110, "hello world", false},
                      BreakCase{"SecondWordMoves", "hello world", 100, "hello |world", false},
                      BreakCase{"SeveralLines", "a bb ccc dddd", 50, "a bb |ccc |dddd", false},
                      BreakCase{"NoLimit", "a bb ccc dddd", 0, "a bb ccc dddd", false},
                      BreakCase{"LongWordBrokenBetweenCharacters", "abcdefghij", 30, "abc|def|ghi|j", true},
                      BreakCase{"LongWordFirstMovesToAFreshLine", "ab abcdefgh", 50, "ab |abcde|fgh", true},
                      BreakCase{"IdeographsBreakAnywhere", "中文字符", 25, "中文|字符", false},
                      BreakCase{"NarrowerThanOneCharacterStillProgresses", "abc", 5, "a|b|c", true},
                      BreakCase{"NewLines", "ab\ncd", 0, "ab|cd", false},
                      BreakCase{"CarriageReturnNewLineIsOneBreak", "ab\r\ncd", 0, "ab|cd", false},
                      BreakCase{"TrailingNewLineOpensAnEmptyLine", "ab\n", 0, "ab|", false},
                      BreakCase{"SpacesHangAtTheEndOfTheLine", "ab    cd", 30, "ab    |cd", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextLayoutRules, WrappedLinesLeaveTheirTrailingSpacesOutOfTheirWidth) {
    LayoutOptions o;
    o.maxWidth = 100;
    TextLayout layout = lay("hello world", o);
    ASSERT_EQ(layout.lines.size(), 2u);
    // "hello " holds six characters but measures 50, as the space at the wrap is left out.
    EXPECT_FLOAT_EQ(layout.lines[0].width, 50);
    EXPECT_FLOAT_EQ(layout.contentSize.width, 50);
    // An unwrapped line keeps its trailing spaces: a label of "ab " is wider than one of "ab".
    EXPECT_FLOAT_EQ(lay("ab ").contentSize.width, 30);
    // inkWidth leaves trailing spaces out even on an unwrapped line, where width counts them.
    EXPECT_FLOAT_EQ(lay("ab ").lines[0].inkWidth, 20);
}

TEST(TextLayoutRules, WrapOffKeepsOneLine) {
    LayoutOptions o;
    o.maxWidth = 50;
    // With wrap off the 50 limit is ignored, though the text is 110 wide.
    o.wrap = false;
    EXPECT_EQ(lay("hello world", o).lines.size(), 1u);
}

TEST(TextLayoutRules, EmptyTextHasNoLinesAndNoSize) {
    TextLayout layout = lay("");
    EXPECT_TRUE(layout.lines.empty());
    EXPECT_EQ(layout.contentSize, Size::ZERO);
    LayoutOptions o;
    // Padding is added only around text that exists; otherwise this would measure 6 x 6.
    o.padding = 3;
    EXPECT_EQ(lay("", o).contentSize, Size::ZERO);
}

struct AlignCase {
    TextHAlignment h;
    TextVAlignment v;
    float x, baseline;
};

class BoxAlignment : public ::testing::TestWithParam<AlignCase> {};

// "ab" (20 x 20) in a 100 x 100 box.
TEST_P(BoxAlignment, PlacesTheFirstGlyphInTheBox) {
    const AlignCase& c = GetParam();
    LayoutOptions o;
    o.box = Size(100, 100);
    o.hAlign = c.h;
    o.vAlign = c.v;
    TextLayout layout = lay("ab", o);
    // The box sets the content size, not the 20 x 20 text inside it.
    EXPECT_EQ(layout.contentSize, Size(100, 100));
    ASSERT_EQ(layout.glyphs.size(), 2u);
    EXPECT_FLOAT_EQ(layout.glyphs[0].x, c.x);
    EXPECT_FLOAT_EQ(layout.glyphs[0].baseline, c.baseline);
    EXPECT_FLOAT_EQ(layout.glyphs[1].x, c.x + 10);
}

// Coordinates start at the bottom left. Centred, x is (100 - 20) / 2 = 40 and the text's top is at
// 60, so the baseline is 60 - 16 = 44. At the top it is 100 - 16 = 84, at the bottom 20 - 16 = 4.
INSTANTIATE_TEST_SUITE_P(Cases, BoxAlignment,
                         ::testing::Values(AlignCase{TextHAlignment::LEFT, TextVAlignment::TOP, 0, 84},
                                           AlignCase{TextHAlignment::CENTER, TextVAlignment::TOP, 40, 84},
                                           AlignCase{TextHAlignment::RIGHT, TextVAlignment::TOP, 80, 84},
                                           AlignCase{TextHAlignment::LEFT, TextVAlignment::CENTER, 0, 44},
                                           AlignCase{TextHAlignment::CENTER, TextVAlignment::CENTER, 40, 44},
                                           AlignCase{TextHAlignment::RIGHT, TextVAlignment::CENTER, 80, 44},
                                           AlignCase{TextHAlignment::LEFT, TextVAlignment::BOTTOM, 0, 4},
                                           AlignCase{TextHAlignment::CENTER, TextVAlignment::BOTTOM, 40, 4},
                                           AlignCase{TextHAlignment::RIGHT, TextVAlignment::BOTTOM, 80, 4}));

TEST(TextLayoutRules, LinesOfDifferentWidthsAlignWithinTheWidestWithoutABox) {
    LayoutOptions o;
    o.hAlign = TextHAlignment::CENTER;
    TextLayout layout = lay("abcd\nab", o);
    EXPECT_EQ(layout.contentSize, Size(40, 40));
    // The widest line is 40 and "ab" is 20, so centring leaves 10 on the left and right alignment
    // leaves 20.
    EXPECT_FLOAT_EQ(layout.lines[1].x, 10);
    o.hAlign = TextHAlignment::RIGHT;
    EXPECT_FLOAT_EQ(lay("abcd\nab", o).lines[1].x, 20);
    // Origin at the bottom left: the first line is the top one.
    EXPECT_FLOAT_EQ(layout.lines[0].top, 40);
    EXPECT_FLOAT_EQ(layout.lines[1].baseline, 4);
}

TEST(TextLayoutRules, LinesOutsideTheBoxHeightAreNotDrawn) {
    LayoutOptions o;
    o.box = Size(100, 30);
    TextLayout top = lay("a\nb\nc", o);
    ASSERT_EQ(top.lines.size(), 3u);
    EXPECT_TRUE(top.lines[0].visible);
    // The text's top is at 30, so the second line spans 10 down to -10. Crossing the bottom edge
    // is enough to hide a line whole.
    EXPECT_FALSE(top.lines[1].visible);
    EXPECT_FALSE(top.glyphs[1].visible);
    EXPECT_FALSE(top.fitsBox);

    o.vAlign = TextVAlignment::CENTER;  // the text's top at 45: only the middle line lies inside
    TextLayout centre = lay("a\nb\nc", o);
    EXPECT_FALSE(centre.lines[0].visible);
    EXPECT_TRUE(centre.lines[1].visible);
    EXPECT_FALSE(centre.lines[2].visible);

    // Without line clipping the same overflowing lines keep their glyphs visible.
    o.clipLines = false;
    for (const auto& g : lay("a\nb\nc", o).glyphs) EXPECT_TRUE(g.visible);
}

TEST(TextLayoutRules, ClampedGlyphsPastTheBoxWidthAreNotDrawn) {
    LayoutOptions o;
    // A height of 0 sets no vertical limit, so only the width clips here. The third glyph spans 20
    // to 30 and is hidden whole because it crosses 25.
    o.box = Size(25, 0);
    o.wrap = false;
    o.clipGlyphs = true;
    TextLayout layout = lay("abcd", o);
    ASSERT_EQ(layout.glyphs.size(), 4u);
    EXPECT_TRUE(layout.glyphs[1].visible);
    EXPECT_FALSE(layout.glyphs[2].visible);
    EXPECT_FALSE(layout.glyphs[3].visible);
}

TEST(TextLayoutRules, SpacingOptionsAddUp) {
    LayoutOptions o;
    o.letterSpacing = 3;
    TextLayout kerned = lay("abc", o);
    // Spacing goes between characters and not after the last: 3 x 10 + 2 x 3 = 36.
    EXPECT_FLOAT_EQ(kerned.contentSize.width, 36);
    EXPECT_FLOAT_EQ(kerned.glyphs[2].x, 26);

    o = LayoutOptions();
    o.lineSpacing = 5;
    TextLayout spaced = lay("a\nb", o);
    // Line spacing too is added only between lines: 20 + 5 + 20 = 45. The second line's top is
    // then 20 above the bottom.
    EXPECT_FLOAT_EQ(spaced.contentSize.height, 45);
    EXPECT_FLOAT_EQ(spaced.lines[1].top, 20);

    o = LayoutOptions();
    o.lineHeight = 30;  // the font's 20-high line sits in the middle of the 30
    TextLayout tall = lay("a", o);
    EXPECT_FLOAT_EQ(tall.contentSize.height, 30);
    // Half of the extra 10 goes above the font's line, so the baseline is 5 + 16 = 21 under the
    // top.
    EXPECT_FLOAT_EQ(tall.glyphs[0].baseline, 30 - 21);

    o = LayoutOptions();
    o.padding = 2;  // an outline: two more on every side
    TextLayout padded = lay("ab", o);
    EXPECT_EQ(padded.contentSize, Size(24, 24));
    EXPECT_FLOAT_EQ(padded.glyphs[0].x, 2);
    EXPECT_FLOAT_EQ(padded.glyphs[0].baseline, 24 - 2 - 16);

    o = LayoutOptions();
    o.scale = 2;
    EXPECT_EQ(lay("ab", o).contentSize, Size(40, 40));
}

TEST(TextLayoutRules, TabsAdvanceFourSpacesAndControlCharactersNothing) {
    // The tab takes 40 and the two letters 20.
    EXPECT_FLOAT_EQ(lay("a\tb").contentSize.width, 60);
    // The literal is joined from two parts because "b" is a hex digit and would otherwise be read
    // into the escape.
    EXPECT_FLOAT_EQ(lay(std::string("a\x01") + "b").contentSize.width, 20);
}

class KerningFont : public FixedAdvanceFont {
public:
    // The pair is ordered: "AV" is pulled together by 3, "VA" is not. In "AVA" the second glyph
    // thus starts at 7 and the width is 30 - 3 = 27.
    float getKerning(char32_t l, char32_t r) override { return l == 'A' && r == 'V' ? -3.0f : 0.0f; }
};

TEST(TextLayoutRules, KerningPullsPairsTogether) {
    KerningFont kf;
    TextLayout layout = layoutText(U"AVA", kf, LayoutOptions());
    EXPECT_FLOAT_EQ(layout.glyphs[1].x, 7);
    EXPECT_FLOAT_EQ(layout.contentSize.width, 27);
}

TEST(TextLayoutRules, FitsBoxTellsWhetherShrinkingIsNeeded) {
    LayoutOptions o;
    // No maxWidth is set, so with wrapping on the text breaks at the box's width.
    o.box = Size(50, 40);
    EXPECT_TRUE(lay("ab cd", o).fitsBox);       // two lines of 20
    EXPECT_FALSE(lay("ab cde ef", o).fitsBox);  // three lines: 60 high
    // "abcde" and "fgh" are 40 high and would fit, but a broken word alone makes fitsBox false.
    EXPECT_FALSE(lay("abcdefgh", o).fitsBox);   // a word broken in two
    o.wrap = false;
    EXPECT_TRUE(lay("ab cd", o).fitsBox);    // one line, 50 wide
    EXPECT_FALSE(lay("ab cde", o).fitsBox);  // one line, 60 wide
}

}  // namespace
