// TrueType labels: layout in the node, the quads they draw (null backend:
// the command list is inspected), effects and colours.

#include <gtest/gtest.h>

#include <cmath>

#include "TextFixture.h"
#include "engine/render/FontFreeType.h"
#include "engine/scene/TextMeasure.h"

using namespace engine;
using text_test::kSans;
using text_test::kSansBold;

namespace {

// No scene or drawn frame is needed here: the tests call a setter and read the size, the lines or
// the font straight back, so the getters have to answer for the latest setting.
class LabelLayout : public text_test::TextTest {};

TEST_F(LabelLayout, ContentSizeIsTheLaidOutTextAndMatchesTheMeasurer) {
    Label* label = Label::createWithTTF("Hello, World", kSans, 20);
    ASSERT_NE(label, nullptr);
    // The same text, font and size without a label. Both ways must agree, or space reserved by
    // measuring would not fit the label put into it.
    FreeTypeTextMeasurer measurer;
    TextStyle style;
    style.font = kSans;
    style.size = 20;
    TextMetrics m = measurer.measure("Hello, World", style);
    EXPECT_GT(label->getContentSize().width, 100);
    EXPECT_FLOAT_EQ(label->getContentSize().width, m.width);
    EXPECT_FLOAT_EQ(label->getContentSize().height, m.height);
    // One line is as high as the font's line height, whatever letters it holds.
    EXPECT_FLOAT_EQ(label->getContentSize().height, label->getFont()->getLineHeight());
    EXPECT_EQ(label->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);

    label->setString("Hello, World\nand more");
    EXPECT_EQ(label->getStringNumLines(), 2);
    EXPECT_FLOAT_EQ(label->getContentSize().height, 2 * label->getFont()->getLineHeight());
}

TEST_F(LabelLayout, DimensionsWrapAtTheirWidthAndFixTheContentSize) {
    Label* label = Label::createWithTTF("one two three four five six", kSans, 20, Size(90, 0));
    ASSERT_NE(label, nullptr);
    EXPECT_GE(label->getStringNumLines(), 3);
    // The width is the box's 90 even though the lines are shorter. The height of 0 in the box sets
    // no limit, so no line is lost.
    EXPECT_FLOAT_EQ(label->getContentSize().width, 90);
    for (const auto& line : label->getLayout().lines) EXPECT_LE(line.width, 90);
    // Each wrapped line starts at the left edge with a word.
    Rect second = label->getLetterRect(
        static_cast<int>(label->getLayout().glyphs[label->getLayout().lines[1].first].index));
    // Three numberings meet above: `first` is a place among the laid out glyphs, and that glyph's
    // `index` is the letter number that getLetterRect takes. An x of 0 means that the space at the
    // break was not carried over to the new line.
    EXPECT_FLOAT_EQ(second.origin.x, 0);

    // Zero dimensions turn wrapping off, which clears the way for testing the other way to wrap.
    label->setDimensions(0, 0);
    EXPECT_EQ(label->getStringNumLines(), 1);
    label->setMaxLineWidth(90);
    EXPECT_GE(label->getStringNumLines(), 3);
    // A maximum line width wraps like a box but does not fix the width: the content may be
    // narrower than 90, where the box above gave exactly 90.
    EXPECT_LE(label->getContentSize().width, 90);
}

TEST_F(LabelLayout, ShrinkMakesTheFontSmallerUntilTheTextFits) {
    Label* label = Label::createWithTTF("Shrinking text for a small box", kSans, 40, Size(100, 50));
    ASSERT_NE(label, nullptr);
    // Makes sure that the text does not fit at size 40, otherwise SHRINK would have nothing to do.
    EXPECT_FALSE(label->getLayout().fitsBox);
    label->setOverflow(Label::Overflow::SHRINK);
    EXPECT_LT(label->getRenderingFontSize(), 40);
    EXPECT_TRUE(label->getLayout().fitsBox);
    EXPECT_EQ(label->getContentSize(), Size(100, 50));
    EXPECT_FLOAT_EQ(label->getTTFConfig().fontSize, 40);  // the size asked for stays
    // A short text needs no shrinking: back to the size asked for.
    label->setString("Hi");
    EXPECT_FLOAT_EQ(label->getRenderingFontSize(), 40);
}

TEST_F(LabelLayout, ResizeHeightFollowsTheText) {
    Label* label = Label::createWithTTF("one two three four five six", kSans, 20, Size(90, 10));
    ASSERT_NE(label, nullptr);
    label->setOverflow(Label::Overflow::RESIZE_HEIGHT);
    // The height of 10 passed in is less than one line, so a label that kept it would fail here.
    // The width of 90 still wraps the text.
    EXPECT_FLOAT_EQ(label->getContentSize().height,
                    label->getStringNumLines() * label->getFont()->getLineHeight());
    EXPECT_FLOAT_EQ(label->getContentSize().width, 90);
}

TEST_F(LabelLayout, OutlineGrowsTheContentByTwiceItsSize) {
    Label* label = Label::createWithTTF("Outline", kSans, 24);
    ASSERT_NE(label, nullptr);
    const Size plain = label->getContentSize();
    label->enableOutline(Color4B::BLACK, 3);
    // A border of 3 on both sides adds 2 * 3 = 6 to the width and likewise to the height.
    EXPECT_EQ(label->getContentSize(), Size(plain.width + 6, plain.height + 6));
    EXPECT_EQ(label->getOutlineSize(), 3);
    label->disableEffect(LabelEffect::OUTLINE);
    // Removing the outline gives back exactly the plain size, with no border left over.
    EXPECT_EQ(label->getContentSize(), plain);
}

TEST_F(LabelLayout, SpacingSettersChangeTheSize) {
    Label* label = Label::createWithTTF("abc\ndef", kSans, 20);
    ASSERT_NE(label, nullptr);
    const Size plain = label->getContentSize();
    label->setAdditionalKerning(4);
    // Three letters have two gaps, so 4 adds 8. Counting a gap after the last letter as well would
    // add 12.
    EXPECT_FLOAT_EQ(label->getContentSize().width, plain.width + 8);
    label->setLineSpacing(6);
    // Two lines have one gap between them, so the spacing of 6 is added once.
    EXPECT_FLOAT_EQ(label->getContentSize().height, plain.height + 6);
    label->setLineHeight(40);
    // The line height replaces the font's own and the spacing set before still counts: 2 * 40 + 6
    // = 86.
    EXPECT_FLOAT_EQ(label->getContentSize().height, 86);
    EXPECT_FLOAT_EQ(label->getLineHeight(), 40);
}

TEST_F(LabelLayout, ConfigReflectsTheStylesAndCarriesThemToAnotherFont) {
    Label* label = Label::createWithTTF(TTFConfig(kSans, 18), "Styled");
    ASSERT_NE(label, nullptr);
    label->enableBold();
    label->enableItalics();
    label->enableUnderline();
    label->enableOutline(Color4B(255, 0, 0, 255), 2);
    // A copy: changing its path below does nothing to the label until it is handed to
    // setTTFConfig. The flags in it come from the enable calls, as the label was made from a
    // config with only a file and a size.
    TTFConfig config = label->getTTFConfig();
    EXPECT_TRUE(config.bold && config.italics && config.underline);
    EXPECT_EQ(config.outlineSize, 2);
    // Asked of the font and not of the label, so bold must have reached the loaded font instead of
    // being only a flag on the label.
    EXPECT_TRUE(label->getFont() != nullptr && static_cast<FontFreeType*>(label->getFont())->isBold());

    config.fontFilePath = kSansBold;
    ASSERT_TRUE(label->setTTFConfig(config));
    EXPECT_EQ(static_cast<FontFreeType*>(label->getFont())->getFontFile(), kSansBold);
    EXPECT_TRUE(label->isBoldEnabled() && label->isItalicsEnabled() && label->isUnderlineEnabled());
    // The colour is asked of the label, and must outlast the change of font like the styles do.
    EXPECT_EQ(label->getOutlineColor(), Color4B(255, 0, 0, 255));
}

TEST_F(LabelLayout, BoldIsWider) {
    Label* regular = Label::createWithTTF("Wide words", kSans, 30);
    // Both labels name the same file, so the extra width comes from the bold setting in the config
    // and not from another face.
    Label* bold = Label::createWithTTF(TTFConfig(kSans, 30, 0, false, true), "Wide words");
    ASSERT_TRUE(regular && bold);
    EXPECT_GT(bold->getContentSize().width, regular->getContentSize().width);
}

struct SystemFontCase {
    const char* name;
    // The weight passed beside the name; a name can also ask for bold by itself.
    bool bold;
    // The expected file, relative to GAME_FONT_DIR.
    const char* file;
};

class SystemFontNames : public text_test::TextTest, public ::testing::WithParamInterface<SystemFontCase> {};

TEST_P(SystemFontNames, MapToDejaVu) {
    const SystemFontCase& c = GetParam();
    // The mapping is checked for every row, the label's own font further down only for rows
    // without the flag.
    EXPECT_EQ(Label::systemFontFile(c.name, c.bold), std::string(GAME_FONT_DIR) + "/" + c.file);
    Label* label = Label::createWithSystemFont("Text", c.name, 16);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getLabelType(), Label::LabelType::SYSTEM_FONT);
    if (!c.bold) {  // createWithSystemFont takes the weight from the name alone
        EXPECT_EQ(static_cast<FontFreeType*>(label->getFont())->getFontFile(),
                  std::string(GAME_FONT_DIR) + "/" + c.file);
    }
}

// Bold in the name counts in either letter case and after a hyphen or a space, and an empty name
// gives the regular face. The last row gets its weight from the flag alone. With no name
// generator, gtest numbers the cases 0 to 4.
INSTANTIATE_TEST_SUITE_P(Cases, SystemFontNames,
                         ::testing::Values(SystemFontCase{"", false, "DejaVuSans.ttf"},
                                           SystemFontCase{"Arial", false, "DejaVuSans.ttf"},
                                           SystemFontCase{"Helvetica-Bold", false, "DejaVuSans-Bold.ttf"},
                                           SystemFontCase{"ARIAL BOLD", false, "DejaVuSans-Bold.ttf"},
                                           SystemFontCase{"Arial", true, "DejaVuSans-Bold.ttf"}));

TEST_F(LabelLayout, SystemFontLabelsSwitchToTheBoldFace) {
    // A label made without arguments already has a usable font, at size 12: setting a string is
    // enough to give it a width.
    Label* label = Label::create();
    label->setString("Plain");
    EXPECT_GT(label->getContentSize().width, 0);
    EXPECT_FLOAT_EQ(label->getSystemFontSize(), 12);
    // Set before bold is turned on, so the switch to the other file has to take the 24 along
    // instead of going back to 12.
    label->setSystemFontSize(24);
    label->enableBold();
    EXPECT_EQ(static_cast<FontFreeType*>(label->getFont())->getFontFile(), kSansBold);
    EXPECT_FLOAT_EQ(label->getRenderingFontSize(), 24);
}

// --- quads -----------------------------------------------------------------

class LabelQuads : public text_test::NullDrawTest {
protected:
    // Anchors the label at its lower left, so that vertices count from its position, and returns
    // it so that making, adding and placing fit in one expression.
    Label* add(Label* label) {
        label->setAnchorPoint(Vec2::ZERO);
        scene->addChild(label);
        return label;
    }
    // Read at the bottom corner. On an upright quad the top corner has the same x, but italics
    // move it to the right.
    static float left(const V3F_C4B_T2F_Quad& q) { return q.bl.vertices.x; }
    static float top(const V3F_C4B_T2F_Quad& q) { return q.tl.vertices.y; }
};

struct QuadAlignCase {
    TextHAlignment h;
    TextVAlignment v;
};

class LabelQuadAlignment : public LabelQuads, public ::testing::WithParamInterface<QuadAlignCase> {};

// The first glyph's quad moves with the alignment exactly as its advance box does.
TEST_P(LabelQuadAlignment, FirstGlyphQuadFollowsTheAlignmentInTheBox) {
    const QuadAlignCase& c = GetParam();
    // Made without alignment arguments, so the LEFT and TOP row, with both offsets 0, also shows
    // what the defaults are.
    Label* reference = add(Label::createWithTTF("Hi", kSans, 20, Size(120, 100)));
    Label* label = add(Label::createWithTTF("Hi", kSans, 20, Size(120, 100), c.h, c.v));
    ASSERT_TRUE(reference && label);
    label->setPosition(200, 0);  // apart from the reference
    drawFrame();
    std::vector<V3F_C4B_T2F_Quad> quads = frameQuads();
    ASSERT_EQ(quads.size(), 4u);  // "H" and "i" of each label
    // The expected shift comes from the line's advance width. A quad covers the letter's picture,
    // which starts a little off its advance box, but that difference cancels out when the same
    // letter of two labels is compared.
    const float width = label->getLayout().lines[0].width, lineHeight = label->getLayout().lineHeight;
    const float dx = c.h == TextHAlignment::LEFT     ? 0
                     : c.h == TextHAlignment::CENTER ? (120 - width) / 2
                                                     : 120 - width;
    const float dy = c.v == TextVAlignment::TOP      ? 0
                     : c.v == TextVAlignment::CENTER ? (100 - lineHeight) / 2
                                                     : 100 - lineHeight;
    // Quads 0 and 1 belong to the reference, 2 and 3 to the label. Taking off 200 removes the
    // label's position and leaves the shift in the box. The tolerance of half a point allows for
    // glyphs placed on whole points: a shift of 48.3 drawn at 48 still passes.
    EXPECT_NEAR(left(quads[2]) - 200 - left(quads[0]), dx, 0.51f);
    // Heights grow upwards, so text moved down has the smaller top, and the reference comes first
    // in the subtraction.
    EXPECT_NEAR(top(quads[0]) - top(quads[2]), dy, 0.51f);
    // The reference: the H sits at the top left, under the line's top.
    EXPECT_GE(left(quads[0]), 0);
    EXPECT_LT(left(quads[0]), 4);
    EXPECT_LE(top(quads[0]), 100);
    EXPECT_GT(top(quads[0]), 100 - lineHeight / 2);
}

// Each horizontal and each vertical value occurs at least once, and the two mixed rows would catch
// the axes being swapped.
INSTANTIATE_TEST_SUITE_P(Cases, LabelQuadAlignment,
                         ::testing::Values(QuadAlignCase{TextHAlignment::LEFT, TextVAlignment::TOP},
                                           QuadAlignCase{TextHAlignment::CENTER, TextVAlignment::CENTER},
                                           QuadAlignCase{TextHAlignment::RIGHT, TextVAlignment::BOTTOM},
                                           QuadAlignCase{TextHAlignment::CENTER, TextVAlignment::TOP},
                                           QuadAlignCase{TextHAlignment::RIGHT, TextVAlignment::CENTER}));

TEST_F(LabelQuads, SpacesMakeNoQuadsAndClippedLinesNone) {
    // At size 20 a line is about 23 high, so "c d" would begin inside the 30-high box. It is still
    // dropped whole, as a line that fits only in part is not drawn.
    add(Label::createWithTTF("a b\nc d\ne f", kSans, 20, Size(200, 30)));
    drawFrame();
    EXPECT_EQ(frameQuads().size(), 2u);  // only "a" and "b": the other lines fall outside the box
}

TEST_F(LabelQuads, EachEffectIsAPassUnderTheText) {
    Label* label = add(Label::createWithTTF("AB", kSans, 24));
    ASSERT_NE(label, nullptr);
    drawFrame();
    const std::vector<V3F_C4B_T2F_Quad> plain = frameQuads();
    ASSERT_EQ(plain.size(), 2u);

    label->enableShadow(Color4B(0, 0, 0, 255), Size(3, -4), 0);
    drawFrame();
    std::vector<V3F_C4B_T2F_Quad> shadowed = frameQuads();
    ASSERT_EQ(shadowed.size(), 4u);
    // The shadow is the same picture moved by the offset, drawn first.
    EXPECT_FLOAT_EQ(shadowed[0].bl.vertices.x, shadowed[2].bl.vertices.x + 3);
    EXPECT_FLOAT_EQ(shadowed[0].bl.vertices.y, shadowed[2].bl.vertices.y - 4);
    EXPECT_EQ(shadowed[0].bl.colors, Color4B(0, 0, 0, 255));

    label->enableOutline(Color4B(0, 0, 255, 255), 2);
    label->enableGlow(Color4B(255, 255, 0, 255));
    label->enableUnderline();
    label->enableStrikethrough();
    drawFrame();
    std::vector<V3F_C4B_T2F_Quad> all = frameQuads();
    // shadow, glow, outline, fill: two quads each; then the two lines.
    ASSERT_EQ(all.size(), 10u);
    // Passes start at 0 for the shadow, 2 for the glow, 4 for the outline and 6 for the fill; 8 is
    // the underline and 9 the strikethrough. The glow comes before the outline although it was
    // enabled after it, so the order belongs to the passes and not to the calls.
    EXPECT_EQ(all[2].bl.colors, Color4B(255, 255, 0, 255));
    EXPECT_EQ(all[4].bl.colors, Color4B(0, 0, 255, 255));
    EXPECT_EQ(all[6].bl.colors, Color4B::WHITE);
    // The outline's picture is larger than the fill's by the border.
    EXPECT_NEAR((all[4].tr.vertices.x - all[4].tl.vertices.x) - (all[6].tr.vertices.x - all[6].tl.vertices.x),
                4, 1);
    // The underline runs below the baseline, the strikethrough above it.
    const float baseline = label->getLayout().lines[0].baseline;
    EXPECT_LT(all[8].tl.vertices.y, baseline + 0.5f);
    EXPECT_GT(all[9].bl.vertices.y, baseline);

    label->disableEffect();
    drawFrame();
    // Without an argument, disableEffect() clears everything at once, underline and strikethrough
    // included; only the two letters remain.
    EXPECT_EQ(frameQuads().size(), 2u);
}

TEST_F(LabelQuads, ItalicsSlantTheTopsToTheRight) {
    Label* label = add(Label::createWithTTF("l", kSans, 40));
    label->enableItalics();
    drawFrame();
    std::vector<V3F_C4B_T2F_Quad> quads = frameQuads();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_GT(quads[0].tl.vertices.x, quads[0].bl.vertices.x + 3);
    // Both sides lean by the same amount, so the glyph is slanted without becoming wider.
    EXPECT_FLOAT_EQ(quads[0].tl.vertices.x - quads[0].bl.vertices.x,
                    quads[0].tr.vertices.x - quads[0].br.vertices.x);
}

TEST_F(LabelQuads, TextColourTimesTheDisplayedColourAndOpacity) {
    Node* parent = Node::create();
    // The two cascade flags are what hands the parent's colour and opacity down to the label.
    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    scene->addChild(parent);
    Label* label = Label::createWithTTF("X", kSans, 20);
    label->enableOutline(Color4B(0, 255, 0, 200), 1);
    parent->addChild(label);
    label->setTextColor(Color4B(255, 128, 0, 255));
    parent->setColor(Color3B(128, 128, 128));
    parent->setOpacity(128);
    drawFrame();
    std::vector<V3F_C4B_T2F_Quad> quads = frameQuads();
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].tl.colors,
              Color4B(0, 255, 0, 100));  // effects keep their colour, fade with the parent
    // Each channel is scaled by 128 / 255: 255 gives 128, and 128 gives 64.25, stored as 64. The
    // outline's alpha above goes the same way, 200 * 128 / 255 = 100.4, stored as 100.
    EXPECT_EQ(quads[1].tl.colors, Color4B(128, 64, 0, 128));
    // Alpha-only glyph pages, straight alpha.
    const RenderCommand* cmd = renderer->getLastFrameCommands().back();
    ASSERT_TRUE(cmd->texture);
    EXPECT_EQ(cmd->texture->getPixelFormat(), PixelFormat::A8);
    // The page holds coverage only and the colour comes from the vertices, where alpha has not
    // been multiplied in: the outline keeps green 255 beside alpha 100. Premultiplied blending
    // would draw it too bright.
    EXPECT_EQ(cmd->blend, BlendFunc::ALPHA_NON_PREMULTIPLIED);
}

TEST_F(LabelQuads, LabelsOfOneFontShareAnAtlasPage) {
    add(Label::createWithTTF("first", kSans, 20));
    add(Label::createWithTTF("second", kSans, 20))->setPosition(0, 40);
    drawFrame();
    const auto& commands = renderer->getLastFrameCommands();
    ASSERT_EQ(commands.size(), 2u);
    // The same texture object, not just an equal one: this is what lets the two commands below go
    // out as one batch.
    EXPECT_EQ(commands[0]->texture.get(), commands[1]->texture.get());
    EXPECT_EQ(renderer->getLastFrameBatches().size(), 1u);
}

TEST_F(LabelQuads, UVsPointAtTheGlyphInItsPage) {
    Label* label = add(Label::createWithTTF("I", kSans, 30));
    drawFrame();
    std::vector<V3F_C4B_T2F_Quad> quads = frameQuads();
    ASSERT_EQ(quads.size(), 1u);
    const RenderCommand* cmd = renderer->getLastFrameCommands().front();
    // Texture coordinates are fractions of the page, so they have to be multiplied by its size in
    // pixels before they can be compared with the quad's size in points.
    const float pw = static_cast<float>(cmd->texture->getPixelsWide());
    const float ph = static_cast<float>(cmd->texture->getPixelsHigh());
    // One texel per point: the quad is as large as its texture rectangle.
    EXPECT_NEAR((quads[0].tr.texCoords.u - quads[0].tl.texCoords.u) * pw,
                quads[0].tr.vertices.x - quads[0].tl.vertices.x, 1e-3);
    EXPECT_NEAR((quads[0].bl.texCoords.v - quads[0].tl.texCoords.v) * ph,
                quads[0].tl.vertices.y - quads[0].bl.vertices.y, 1e-3);
    EXPECT_LT(quads[0].tl.texCoords.v, quads[0].bl.texCoords.v);  // row 0 of the page is the glyph's top
    (void)label;
}

}  // namespace
