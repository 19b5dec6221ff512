// Bitmap fonts: the text description, hand-written here, and labels drawn
// from it with a tiny page picture written by the test.

#include <gtest/gtest.h>

#include "TextFixture.h"
#include "engine/render/FontFNT.h"
#include "engine/render/Image.h"
#include "engine/testing/TempFiles.h"

using namespace engine;

namespace {

// Two 4 x 4 glyphs side by side on an 8 x 4 page: "A" white, "B" red; a
// space without a picture; "AB" kerned by -1. Baseline 6 under the line's top.
const char* const kTinyFnt =
    "info face=\"Tiny Font\" size=8 bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=0 aa=1 "
    "padding=0,0,0,0 spacing=1,1\r\n"
    "common lineHeight=8 base=6 scaleW=8 scaleH=4 pages=1 packed=0\r\n"
    "page id=0 file=\"tiny page.png\"\r\n"
    "chars count=3\r\n"
    "char id=65   x=0 y=0 width=4 height=4 xoffset=0 yoffset=1 xadvance=5 page=0 chnl=15\r\n"
    "char id=66   x=4 y=0 width=4 height=4 xoffset=1 yoffset=2 xadvance=6 page=0 chnl=15\r\n"
    "char id=32   x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=3 page=0 chnl=15\r\n"
    "kernings count=1\r\n"
    "kerning first=65 second=66 amount=-1\r\n";

// The page for kTinyFnt as PNG bytes. The colours have to follow the glyph rectangles there:
// columns 0 to 3 are "A" and columns 4 to 7 are "B", so changing one means changing the other.
std::vector<unsigned char> tinyPage() {
    std::vector<unsigned char> px(8 * 4 * 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            // Four bytes a pixel, rows from the top: x = 4, y = 1 is pixel 12 and starts at byte
            // 48.
            unsigned char* p = &px[static_cast<size_t>(y * 8 + x) * 4];
            p[0] = 255;
            // Red is full everywhere, so green and blue alone decide between white on the left
            // half and red on the right.
            p[1] = p[2] = x < 4 ? 255 : 0;
            p[3] = 255;
        }
    RefPtr<Image> image(Image::create());
    image->initWithRawData(px.data(), px.size(), 8, 4);
    std::vector<unsigned char> png;
    image->encodePNG(&png);
    return png;
}

// The description has CRLF line ends and a quoted file name with a space in it, so the exact
// values also show that neither the quotes nor the carriage returns end up in a value.
TEST(FntParse, ReadsTheDescription) {
    FntConfig config;
    std::string error;
    ASSERT_TRUE(FntConfig::parse(kTinyFnt, &config, &error)) << error;
    EXPECT_EQ(config.fontSize, 8);
    EXPECT_EQ(config.lineHeight, 8);
    EXPECT_EQ(config.base, 6);
    EXPECT_EQ(config.scaleW, 8);
    ASSERT_EQ(config.pageFiles.size(), 1u);
    EXPECT_EQ(config.pageFiles[0], "tiny page.png");
    ASSERT_EQ(config.chars.size(), 3u);
    const FntChar& b = config.chars.at('B');
    EXPECT_EQ(b.x, 4);
    EXPECT_EQ(b.width, 4);
    EXPECT_EQ(b.xoffset, 1);
    EXPECT_EQ(b.yoffset, 2);
    EXPECT_EQ(b.xadvance, 6);
    // A kerning key holds the first character in the upper 32 bits and the second in the lower, so
    // "AB" and "BA" are different pairs. The cast has to come before the shift, since shifting a
    // 32-bit int by 32 is undefined.
    EXPECT_EQ(config.kernings.at((uint64_t('A') << 32) | 'B'), -1);
}

// The sign of the size is dropped, -12 giving 12, and a missing base takes the line height, 14.
// The text also has an unquoted file name, no page count and no glyphs, none of which makes it
// malformed.
TEST(FntParse, NegativeInfoSizeAndMissingBaseHaveDefaults) {
    FntConfig config;
    std::string error;
    ASSERT_TRUE(
        FntConfig::parse("info size=-12\ncommon lineHeight=14\npage id=0 file=a.png\n", &config, &error))
        << error;
    EXPECT_EQ(config.fontSize, 12);
    EXPECT_EQ(config.base, 14);
    EXPECT_TRUE(config.chars.empty());
}

// The text is a std::string because most cases are joined from kCommon and kPage. The name becomes
// part of the test's name, so it has to be unique and made of letters and digits.
struct MalformedCase {
    const char* name;
    std::string text;
    const char* error;
};

class FntMalformed : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(FntMalformed, IsRefusedWithTheReason) {
    const MalformedCase& c = GetParam();
    FntConfig config;
    std::string error;
    EXPECT_FALSE(FntConfig::parse(c.text, &config, &error));
    // Looks for a fragment, so the rest of the message can be reworded without touching the table.
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
}

const std::string kCommon = "common lineHeight=8 base=6 pages=1\n";
const std::string kPage = "page id=0 file=\"p.png\"\n";

// Each case breaks one thing, so the expected fragment names a single cause. With a count of 1 and
// no page line the complaint is about page 0; with neither count nor page line it is that there is
// no page.
INSTANTIATE_TEST_SUITE_P(
    Cases, FntMalformed,
    ::testing::Values(
        MalformedCase{"Empty", "", "no \"common\" line"},
        MalformedCase{"NoCommon", kPage, "no \"common\" line"},
        MalformedCase{"NoLineHeight", "common base=6\n" + kPage, "has no \"lineHeight\""},
        MalformedCase{"ZeroLineHeight", "common lineHeight=0\n" + kPage, "not positive"},
        MalformedCase{"NotANumber", "common lineHeight=eight\n" + kPage, "line 1: \"lineHeight=eight\""},
        MalformedCase{"NoPage", kCommon, "page 0 has no file"},
        MalformedCase{"NoPageLineNoCount", "common lineHeight=8\n", "no page"},
        MalformedCase{"PageWithoutFile", kCommon + "page id=0\n", "names no file"},
        MalformedCase{"PageBeyondTheCount", kCommon + kPage + "page id=1 file=q.png\n", "beyond the 1"},
        MalformedCase{"GlyphOnAMissingPage", kCommon + kPage + "char id=65 width=2 height=2 page=3\n",
                      "on page 3"},
        MalformedCase{"NegativeGlyphSize", kCommon + kPage + "char id=65 width=-2 height=2\n",
                      "line 3: glyph 65 has a negative"},
        MalformedCase{"GlyphWithoutId", kCommon + kPage + "char x=1\n", "has no \"id\""},
        // A count far beyond the page lines is refused before anything is
        // sized from it (this 58-byte file once asked for 32 GB).
        MalformedCase{"DeclaresABillionPages", "common lineHeight=8 pages=1000000000\npage id=0 file=p.png\n",
                      "page 1 has no file (1000000000 pages declared, 1 listed)"},
        MalformedCase{"DeclaresMorePagesThanItLists", "common lineHeight=8 pages=20000000\n" + kPage,
                      "20000000 pages declared"},
        MalformedCase{"AGapInThePageIds", "common lineHeight=8 pages=3\n" + kPage + "page id=2 file=r.png\n",
                      "page 1 has no file (3 pages declared, 2 listed)"},
        MalformedCase{"UnclosedQuote", kCommon + "page id=0 file=\"p.png\n", "not closed"},
        MalformedCase{"BinaryForm", std::string("BMF\x03\x01\x02", 6), "binary form"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- labels ----------------------------------------------------------------

class FntLabel : public text_test::NullDrawTest {
protected:
    // The page goes into the same folder as the description, because the description names it
    // without a folder and it is looked up beside the .fnt file.
    void SetUp() override {
        NullDrawTest::SetUp();
        root.write("fonts/tiny.fnt", std::string(kTinyFnt));
        root.write("fonts/tiny page.png", tinyPage());
    }
    // A member, so that the files last through the whole test; some tests load the font again
    // after the label is made.
    engine::testing::TempAssetRoot root;
};

TEST_F(FntLabel, LaysOutWithAdvancesAndKerning) {
    Label* label = Label::createWithBMFont("fonts/tiny.fnt", "AB");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getLabelType(), Label::LabelType::BMFONT);
    EXPECT_EQ(label->getContentSize(), Size(10, 8));  // 5 - 1 + 6
    // No pair here is kerned: 5 + 3 + 5 = 13. The space adds its advance although it has no
    // picture.
    label->setString("A A");
    EXPECT_EQ(label->getContentSize(), Size(13, 8));
    // The width is that of the widest line, 10 for "AB" against 5 for "A", and the height is two
    // lines of 8.
    label->setString("AB\nA");
    EXPECT_EQ(label->getContentSize(), Size(10, 16));
}

TEST_F(FntLabel, QuadsSitOnTheBaselineWithThePageUVs) {
    Label* label = Label::createWithBMFont("fonts/tiny.fnt", "AB");
    ASSERT_NE(label, nullptr);
    // Puts the label's lower left corner on the scene's origin, so the vertices below can be read
    // as positions within the label.
    label->setAnchorPoint(Vec2::ZERO);
    scene->addChild(label);
    drawFrame();
    std::vector<V3F_C4B_T2F_Quad> quads = frameQuads();
    ASSERT_EQ(quads.size(), 2u);
    // The line runs from 8 down to 0; the baseline is at 2. "A": 1 under the line's top.
    EXPECT_EQ(quads[0].tl.vertices, Vec3(0, 7, 0));
    EXPECT_EQ(quads[0].br.vertices, Vec3(4, 3, 0));
    EXPECT_EQ(quads[0].tl.texCoords, Tex2F(0, 0));
    // Texture coordinates are page pixels over page size, with v growing downwards: "A" ends at 4
    // / 8 across and 4 / 4 down.
    EXPECT_EQ(quads[0].br.texCoords, Tex2F(0.5f, 1));
    // "B": pen at 4 (kerned), 1 to the right, 2 under the top.
    EXPECT_EQ(quads[1].tl.vertices, Vec3(5, 6, 0));
    // The left edge is 5 - 1 + 1 = 5 and the top 8 - 2 = 6; the 4 x 4 glyph then ends at 9 and 2.
    EXPECT_EQ(quads[1].br.vertices, Vec3(9, 2, 0));
    EXPECT_EQ(quads[1].tl.texCoords, Tex2F(0.5f, 0));
    // The page is drawn with the sprite program and its own blend.
    const RenderCommand* cmd = renderer->getLastFrameCommands().front();
    EXPECT_EQ(cmd->texture->getPixelFormat(), PixelFormat::RGBA8888);
    EXPECT_EQ(cmd->blend, cmd->texture->getDefaultBlendFunc());
}

TEST_F(FntLabel, FontSizeScalesTheGlyphs) {
    Label* label = Label::createWithBMFont("fonts/tiny.fnt", "AB");
    ASSERT_NE(label, nullptr);
    // Twice the font's own size of 8, so advances, kerning and line height all double: 10 x 8
    // becomes 20 x 16.
    label->setBMFontSize(16);
    EXPECT_EQ(label->getContentSize(), Size(20, 16));
    EXPECT_FLOAT_EQ(label->getBMFontSize(), 16);
    EXPECT_FLOAT_EQ(label->getRenderingFontSize(), 16);
    label->setBMFontFilePath("fonts/tiny.fnt", 0.0f);  // the font's own size again
    EXPECT_EQ(label->getContentSize(), Size(10, 8));
}

TEST_F(FntLabel, ShrinksIntoItsBox) {
    Label* label = Label::createWithBMFont("fonts/tiny.fnt", "ABABAB");
    ASSERT_NE(label, nullptr);
    // At full size the text is 30 wide: three times 5 + 6, less 1 for each of the three "AB"
    // pairs. The height already fits, so the width alone forces a scale of about 2 / 3.
    label->setDimensions(20, 8);
    // Without this the text could break into lines instead of staying on one.
    label->enableWrap(false);
    label->setOverflow(Label::Overflow::SHRINK);
    EXPECT_TRUE(label->getLayout().fitsBox);
    EXPECT_LE(label->getLayout().textWidth, 20.01f);
    // Guards against shrinking too far. Rounding the font size down to 5 would give 30 * 5 / 8 =
    // 18.75 and fail here.
    EXPECT_GT(label->getLayout().textWidth, 19);  // as large as fits
    EXPECT_LT(label->getRenderingFontSize(), 8);
}

TEST_F(FntLabel, PremultipliedPagesGetPremultipliedColoursAndAShadowPass) {
    Label* label = Label::createWithBMFont("fonts/tiny.fnt", "A");
    ASSERT_NE(label, nullptr);
    label->setAnchorPoint(Vec2::ZERO);
    label->setOpacity(128);
    label->enableShadow(Color4B(0, 0, 0, 255), Size(1, -1));
    scene->addChild(label);
    drawFrame();
    std::vector<V3F_C4B_T2F_Quad> quads = frameQuads();
    ASSERT_EQ(quads.size(), 2u);
    // The shadow is drawn first, beneath the glyph, and moved by (1, -1): the glyph's top left
    // corner at (0, 7) becomes (1, 6).
    EXPECT_EQ(quads[0].tl.vertices, Vec3(1, 6, 0));
    EXPECT_EQ(quads[0].tl.colors, Color4B(0, 0, 0, 128));
    // White at opacity 128 has its colour channels scaled along with alpha. The black shadow could
    // not show this, since its channels are 0 either way.
    EXPECT_EQ(quads[1].tl.colors, Color4B(128, 128, 128, 128));
}

// "Z" still counts in the string's length but adds neither an advance nor a quad, so the width is
// 5 + 5 = 10.
TEST_F(FntLabel, CharactersTheFontLacksAreSkipped) {
    Label* label = Label::createWithBMFont("fonts/tiny.fnt", "AZA");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getStringLength(), 3);
    EXPECT_EQ(label->getContentSize(), Size(10, 8));
    scene->addChild(label);
    drawFrame();
    EXPECT_EQ(frameQuads().size(), 2u);
}

// An empty fnt means that no description is written at all, which is how the missing file case is
// made.
struct BrokenFontCase {
    const char* name;
    std::string fnt;     // written as fonts/bad.fnt
    bool writePage;      // fonts/tiny page.png
    const char* logged;  // in the error line
};

// NullDrawTest is already a gtest fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class FntBroken : public text_test::NullDrawTest, public ::testing::WithParamInterface<BrokenFontCase> {};

TEST_P(FntBroken, GivesNullAndALogLine) {
    const BrokenFontCase& c = GetParam();
    // A root of its own, because FntLabel's always holds a good page picture and one case needs it
    // absent.
    engine::testing::TempAssetRoot root;
    if (!c.fnt.empty()) root.write("fonts/bad.fnt", c.fnt);
    if (c.writePage) root.write("fonts/tiny page.png", tinyPage());
    text_test::LogCapture log;
    EXPECT_EQ(Label::createWithBMFont("fonts/bad.fnt", "AB"), nullptr);
    EXPECT_GE(log.count(LogLevel::Error, c.logged), 1) << log.all();
    // The cause and the path are counted separately, so they may be in different error lines, but
    // both have to be logged.
    EXPECT_GE(log.count(LogLevel::Error, "fonts/bad.fnt"), 1) << log.all();
}

// The page picture is there in every case but the one about its absence, so it cannot be the cause
// elsewhere. The last glyph spans x = 6 to 10 on a page 8 wide.
INSTANTIATE_TEST_SUITE_P(
    Cases, FntBroken,
    ::testing::Values(BrokenFontCase{"Missing", "", true, "not found"},
                      BrokenFontCase{"Malformed", "common lineHeight=x\n", true, "malformed"},
                      BrokenFontCase{"MissingPageImage", kTinyFnt, false, "page image \"tiny page.png\""},
                      BrokenFontCase{"GlyphOutsideItsPage",
                                     "common lineHeight=8 base=6 pages=1\npage id=0 file=\"tiny page.png\"\n"
                                     "char id=65 x=6 y=0 width=4 height=4\n",
                                     true, "outside its 8x4 page"}),
    [](const auto& info) { return std::string(info.param.name); });

// A failed change returns false and leaves path and layout as they were, so a caller has nothing
// to restore.
TEST_F(FntLabel, AFailedFontChangeKeepsTheFontItHad) {
    Label* label = Label::createWithBMFont("fonts/tiny.fnt", "AB");
    ASSERT_NE(label, nullptr);
    text_test::LogCapture log;
    EXPECT_FALSE(label->setBMFontFilePath("fonts/none.fnt"));
    EXPECT_EQ(label->getBMFontFilePath(), "fonts/tiny.fnt");
    EXPECT_EQ(label->getContentSize(), Size(10, 8));
    EXPECT_GE(log.count(LogLevel::Error, "fonts/none.fnt"), 1);
}

}  // namespace
