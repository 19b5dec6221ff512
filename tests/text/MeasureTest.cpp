// The measurement interface layout code sizes texts with.

#include <gtest/gtest.h>

#include "TextFixture.h"
#include "engine/scene/LabelLayout.h"
#include "engine/scene/TextMeasure.h"

using namespace engine;

namespace {

class TextMeasure : public text_test::TextTest {
protected:
    TextStyle style(const std::string& font = text_test::kSans, float size = 20) {
        TextStyle s;
        s.font = font;
        s.size = size;
        return s;
    }
    FreeTypeTextMeasurer measurer;
};

TEST_F(TextMeasure, EmptyTextMeasuresNothing) {
    TextMetrics m = measurer.measure("", style());
    EXPECT_EQ(m.width, 0);
    EXPECT_EQ(m.height, 0);
    EXPECT_EQ(m.glyphCount, 0);
    EXPECT_EQ(m.lineCount, 0);
    TextStyle outlined = style();
    // An outline of 4 would add 8 to real text, but empty text gets none of it.
    outlined.outlineSize = 4;
    EXPECT_EQ(measurer.width("", outlined), 0);
}

// TextMeasure is already a test class, so only the parameter interface is added. TestWithParam
// would bring in a second Test base.
class MeasurePrefixes : public TextMeasure, public ::testing::WithParamInterface<const char*> {};

// Kerned pairs, spaces and characters of several byte lengths: every
// character added keeps or grows the width.
TEST_P(MeasurePrefixes, ALongerPrefixNeverMeasuresNarrower) {
    const std::u32string text = text::decodeUtf8(GetParam());
    for (const char* font : {"", "Arial Bold"})
        for (int kerning : {0, -2}) {
            // The negative kerning is the harder case: it pulls characters together, yet adding
            // one must still not make the text narrower.
            TextStyle s = style(font);
            s.additionalKerning = static_cast<float>(kerning);
            float previous = 0;
            for (size_t n = 1; n <= text.size(); ++n) {
                // The prefix is cut in decoded characters and encoded again, since cutting the
                // bytes could split a character.
                const float w = measurer.width(text::encodeUtf8(text.substr(0, n)), s);
                EXPECT_GE(w, previous) << "prefix of " << n << " characters, font \"" << font << "\"";
                previous = w;
            }
            // Without this a measurer that returned 0 throughout would pass the loop.
            EXPECT_GT(previous, 0);
        }
}

// The last text is written as two literals so that the "b" is not read as part of the hex escape
// before it.
INSTANTIATE_TEST_SUITE_P(Texts, MeasurePrefixes,
                         ::testing::Values("AVAVAV To. Ty", "i  i  i", "h\xC3\xA9llo w\xC3\xB6rld",
                                           "\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97",
                                           "a\xF0\x9F\x98\x80"
                                           "b"));

TEST_F(TextMeasure, CountsCharactersAndLines) {
    TextMetrics m = measurer.measure("ab\n\xE4\xB8\xAD\xE6\x96\x87", style());
    // The line break counts as a character: two letters, the break and two characters of three
    // bytes each.
    EXPECT_EQ(m.glyphCount, 5);
    EXPECT_EQ(m.lineCount, 2);
}

TEST_F(TextMeasure, OutlineAddsTwiceItsSizeEachWay) {
    TextStyle plain = style();
    TextStyle outlined = style();
    outlined.outlineSize = 3;
    TextMetrics a = measurer.measure("Outlined", plain), b = measurer.measure("Outlined", outlined);
    // The outline of 3 lies on both sides, which makes 6 more in width and in height, however long
    // the text is.
    EXPECT_FLOAT_EQ(b.width, a.width + 6);
    EXPECT_FLOAT_EQ(b.height, a.height + 6);
}

TEST_F(TextMeasure, BiggerSizesAndBoldAreWider) {
    EXPECT_GT(measurer.width("Sample", style(text_test::kSans, 30)),
              measurer.width("Sample", style(text_test::kSans, 20)));
    TextStyle bold = style();
    // Font file and size stay the same, so the wider result comes from the flag alone.
    bold.bold = true;
    EXPECT_GT(measurer.width("Sample", bold), measurer.width("Sample", style()));
}

TEST_F(TextMeasure, AgreesWithTheLabelOfTheSameStyle) {
    // The style and the label are set up separately, so font, size, kerning and outline must be
    // changed in both places to stay comparable.
    TextStyle s = style("Verdana", 18);
    s.additionalKerning = 1.5f;
    s.outlineSize = 2;
    Label* label = Label::createWithSystemFont("Measured text", "Verdana", 18);
    ASSERT_NE(label, nullptr);
    label->setAdditionalKerning(1.5f);
    label->enableOutline(Color4B::BLACK, 2);
    TextMetrics m = measurer.measure("Measured text", s);
    EXPECT_FLOAT_EQ(m.width, label->getContentSize().width);
    EXPECT_FLOAT_EQ(m.height, label->getContentSize().height);
}

TEST_F(TextMeasure, AMissingFontFileMeasuresAsTheSystemFontOfThatName) {
    EXPECT_FLOAT_EQ(measurer.width("Fallback", style("fonts/missing.ttf")),
                    measurer.width("Fallback", style("Arial")));
}

TEST_F(TextMeasure, WrapsAtTheMaximumWidth) {
    TextMetrics m = measurer.measure("one two three four", style(), 60);
    // The real font's widths are not pinned down here, so only bounds are checked: at least one
    // break, and no line over 60.
    EXPECT_GE(m.lineCount, 2);
    EXPECT_LE(m.width, 60);
}

// --- the fixed-advance fake ---------------------------------------------------

struct FixedCase {
    const char* name;
    const char* text;
    float kerning;
    int outline;
    float maxWidth;
    float width, height;
    int lines;
};

// The expected width and height are those of the whole block: the widest line, and the sum of the
// lines, each with its outline.
class FixedAdvance : public ::testing::TestWithParam<FixedCase> {};

TEST_P(FixedAdvance, KnowsEveryWidthUpFront) {
    const FixedCase& c = GetParam();
    FixedAdvanceTextMeasurer fake(10, 20);
    TextStyle s;
    s.additionalKerning = c.kerning;
    s.outlineSize = c.outline;
    // The expected numbers come from the 10 x 20 given to the constructor; any effect of the 99
    // would show in them.
    s.size = 99;  // the fake ignores the size
    TextMetrics m = fake.measure(c.text, s, c.maxWidth);
    EXPECT_FLOAT_EQ(m.width, c.width);
    EXPECT_FLOAT_EQ(m.height, c.height);
    EXPECT_EQ(m.lineCount, c.lines);
    EXPECT_EQ(m.glyphCount, TextMeasurer::glyphCount(c.text));
}

// Kerning falls between characters: 30 + 2 x 2 = 34. An outline of 3 gives 30 + 6 by 20 + 6. "aa
// bb" is 50 wide and wraps at 30 into two lines of 20, with the space at the break left out.
INSTANTIATE_TEST_SUITE_P(Cases, FixedAdvance,
                         ::testing::Values(FixedCase{"Empty", "", 0, 0, 0, 0, 0, 0},
                                           FixedCase{"OneLine", "abc", 0, 0, 0, 30, 20, 1},
                                           FixedCase{"Multibyte", "\xE4\xB8\xAD\xE6\x96\x87", 0, 0, 0, 20, 20,
                                                     1},
                                           FixedCase{"TwoLines", "ab\ncde", 0, 0, 0, 30, 40, 2},
                                           FixedCase{"Kerning", "abc", 2, 0, 0, 34, 20, 1},
                                           FixedCase{"Outline", "abc", 0, 3, 0, 36, 26, 1},
                                           FixedCase{"Wrapped", "aa bb", 0, 0, 30, 20, 40, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SharedMeasurer, IsFreeTypeUntilATestInstallsAnother) {
    // The cast gives null for any other type, so this also fails if an earlier test left its own
    // measurer installed.
    EXPECT_NE(dynamic_cast<FreeTypeTextMeasurer*>(&TextMeasurer::shared()), nullptr);
    {
        // Declared before the scoped measurer and so destroyed after it, which keeps the log
        // captured while the measurer is installed and while it is put back.
        text_test::LogCapture quiet;
        ScopedTextMeasurer scoped(std::make_shared<FixedAdvanceTextMeasurer>(7, 9));
        TextStyle s;
        // Three characters of 7 make 21, so the call does reach the installed fake.
        EXPECT_FLOAT_EQ(TextMeasurer::shared().width("abc", s), 21);
        EXPECT_FLOAT_EQ(TextMeasurer::shared().height("abc", s), 9);
    }
    // The scoped object ended with the block, and its destructor has put the earlier measurer
    // back.
    EXPECT_NE(dynamic_cast<FreeTypeTextMeasurer*>(&TextMeasurer::shared()), nullptr);
}

}  // namespace
